/*
 * Swaps the visible body of a figure and drives its helmet and ragdoll. Awake records which body
 * is showing and looks up the rig, and the other methods build on that: SetArmor hides the
 * recorded body before it shows the next, and the ragdoll methods do nothing without a rig.
 */
#include "Game/Scenario/CinematicsPlayerCharacter.h"

#include <algorithm>

#include "Engine/Animation/HumanBodyBones.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/Physics.h"
#include "Z_External/QuorvelFramework/Character/RiggedBodyPart.h"

ENGINE_REGISTER_TYPE(CinematicsPlayerCharacter, Engine::Behaviour, "CinematicsPlayerCharacter")

void CinematicsPlayerCharacter::Awake() {
    // The last active body in the list is the one recorded. SetArmor later hides only that one, so
    // the figure should start with a single body active.
    for (const BodyType& body : bodyType)
        if (Engine::SkinnedMeshRenderer* renderer = body.renderer.get();
            renderer && renderer->gameObject().activeSelf())
            currentActive = renderer;
    riggedCharacter = gameObject().GetComponentInChildren<Quorvel::Character::RiggedCharacter>(true);
}

void CinematicsPlayerCharacter::SetArmor(ArmorType type) {
    auto found = std::find_if(bodyType.begin(), bodyType.end(),
                              [type](const BodyType& body) { return body.type == type; });
    // A type with no entry, or below an entry with no renderer, keeps the present body instead of
    // leaving the figure with none.
    if (found == bodyType.end()) return;
    Engine::SkinnedMeshRenderer* shown = found->renderer.get();
    if (!shown || shown == currentActive.get()) return;
    if (Engine::SkinnedMeshRenderer* previous = currentActive.get()) previous->gameObject().SetActive(false);
    shown->gameObject().SetActive(true);
    currentActive = shown;
}

void CinematicsPlayerCharacter::SetHelmetEnabled(bool enabled) {
    if (Engine::SkinnedMeshRenderer* helmet = helmetRenderer.get()) helmet->gameObject().SetActive(enabled);
}

void CinematicsPlayerCharacter::SetRagdoll(bool ragdoll) {
    if (Quorvel::Character::RiggedCharacter* rig = riggedCharacter.get()) rig->SetRagdoll(ragdoll);
}

void CinematicsPlayerCharacter::TeleportRagdoll(const Engine::Vector3& target) {
    Quorvel::Character::RiggedCharacter* rig = riggedCharacter.get();
    if (!rig || !rig->IsRagdoll()) return;
    if (Quorvel::Character::RiggedBodyPart* hips = rig->GetBodyPart(Engine::HumanBodyBones::Hips)) {
        hips->transform().SetPosition(target);
        // Hands the moved transform to the physics scene at once, so the bodies do not stay at the
        // old place until a later sync.
        Engine::Physics::SyncTransforms();
    }
}

void CinematicsPlayerCharacter::TriggerRagdollWithForce() {
    Quorvel::Character::RiggedCharacter* rig = riggedCharacter.get();
    if (!rig) return;
    rig->SetRagdoll(true);
    // Each part gets the whole impulse, not a share of it: ten parts would receive 125 up and 300
    // back in total.
    for (const Engine::Ref<Quorvel::Character::RiggedBodyPart>& part : rig->BodyParts())
        if (part) part->RagdollAddForce(kRagdollImpulse, Engine::ForceMode::Impulse);
}
