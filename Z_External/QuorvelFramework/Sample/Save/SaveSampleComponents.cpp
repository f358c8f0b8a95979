/*
 * Behaviours of a save demonstration scene copy their state into a shared PersistentLevelData and
 * take it back from there, physics objects being matched to their entries by objectId. Awake
 * captures the starting pose and the camera, so it has to run before ResetComponent can restore a
 * pose or a touch can fire a projectile. SaveGameManager reaches the same components through
 * IGameplayComponent and resets them in memory, leaving save files alone.
 */
#include "Z_External/QuorvelFramework/Sample/Save/SaveSampleComponents.h"

#include <string>

#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Ray.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Rendering/Debug.h"
#include "Z_External/QuorvelFramework/ComponentUtils.h"
#include "Z_External/QuorvelFramework/Mobile/MobileInput.h"
#include "Z_External/QuorvelFramework/Sample/Save/PersistentLevelData.h"
#include "Z_External/QuorvelFramework/Utils/UniqueIdentifierGenerator.h"

ENGINE_REGISTER_TYPE(Quorvel::Sample::Save::PersistentPhysicsObject, Engine::Behaviour,
                     "Quorvel.Sample.Save.PersistentPhysicsObject")
ENGINE_REGISTER_TYPE(Quorvel::Sample::Save::PlayerController, Engine::Behaviour,
                     "Quorvel.Sample.Save.PlayerController")
ENGINE_REGISTER_TYPE(Quorvel::Sample::Save::SaveGameManager, Engine::Behaviour,
                     "Quorvel.Sample.Save.SaveGameManager")

namespace Quorvel::Sample::Save {

// A generated number only fills the field at construction. Load finds a pose by id, so matching
// across runs needs an objectId that stays the same, hence the authored field.
PersistentPhysicsObject::PersistentPhysicsObject()
    : objectId(Utils::UniqueIdentifierGenerator::GenerateInt()) {}

void PersistentPhysicsObject::Awake() {
    defaultPosition = transform().position();
    defaultRotation = transform().rotation();
}

void PersistentPhysicsObject::Save(std::shared_ptr<Quorvel::Save::PersistentData>& data) {
    // A null record and a record of another type both end as a null level, and the object is then
    // left out of the save.
    auto* level = data ? data->Get<PersistentLevelData>() : nullptr;
    if (!level) return;
    level->PushPhysicObjectData({transform().position(), transform().rotation(), objectId});
}

void PersistentPhysicsObject::Load(Quorvel::Save::PersistentData& data) {
    const auto* level = data.Get<PersistentLevelData>();
    // An id of 0 counts as no identity, so such an object keeps its current pose.
    if (!level || objectId == 0) return;
    // Found or not is told apart from the pose itself: an object saved at the origin comes back there.
    if (const auto entry = level->RetrievePhysicObjectData(objectId)) {
        transform().SetPosition(entry->position);
        transform().SetRotation(entry->rotation);
    }
}

void PersistentPhysicsObject::ResetComponent() {
    transform().SetPosition(defaultPosition);
    transform().SetRotation(defaultRotation);
}

// Acts on the whole scene, not just on this object. Poses saved under the old ids no longer match
// afterwards.
void PersistentPhysicsObject::RegenerateUniqueId() {
    for (auto* object : Engine::FindObjectsOfType<PersistentPhysicsObject>())
        if (object->isActiveAndEnabled()) object->objectId = Utils::UniqueIdentifierGenerator::GenerateInt();
}

void PlayerController::Awake() {
    camera = GetComponent<Engine::Camera>();
}

void PlayerController::Update() {
    // The label is written before the touch is handled: a shot that raises the count from 4 to 5
    // shows as 5 on the next update.
    if (interfaceShotFired) interfaceShotFired->text = "Shot Count : " + std::to_string(shotFired);
    if (!Mobile::MobileInput::IsFingerFramePressed(0) || !camera) return;
    const Engine::Vector2 touch = Mobile::MobileInput::GetTouchPosition(0);
    const Engine::Ray ray = camera->ScreenPointToRay({touch.x, touch.y, 0.f});
    if (!projectilePrefab) return;
    Engine::GameObject& projectile =
        Engine::Instantiate(*projectilePrefab, ray.origin, Engine::Quaternion::identity());
    // Remembered so that ResetComponent can destroy it later.
    projectileInstances.emplace_back(&projectile);
    Engine::Debug::DrawLine(ray.origin, ray.origin + ray.direction * 100.f, Engine::Color::red(), 5.f);
    // A prefab without a Rigidbody gets one here, so there is a body to push.
    auto& body = ::ComponentUtils::GetOrAddComponent<Engine::Rigidbody>(projectile);
    // VelocityChange ignores mass: with a shootForce of 100 and a unit direction, light and heavy
    // projectiles both gain 100 units per second.
    body.AddForce(ray.direction * shootForce, Engine::ForceMode::VelocityChange);
    ++shotFired;
}

void PlayerController::Save(std::shared_ptr<Quorvel::Save::PersistentData>& data) {
    if (auto* level = data ? data->Get<PersistentLevelData>() : nullptr) level->shotFired = shotFired;
}

// Restores the count alone; projectiles already in the scene are neither recorded nor removed.
void PlayerController::Load(Quorvel::Save::PersistentData& data) {
    if (const auto* level = data.Get<PersistentLevelData>()) shotFired = level->shotFired;
}

void PlayerController::ResetComponent() {
    shotFired = 0;
    // A projectile destroyed in the meantime leaves an empty reference, which is skipped.
    for (const auto& projectile : projectileInstances)
        if (projectile) Engine::Destroy(projectile.get());
    projectileInstances.clear();
}

void SaveGameManager::ResetGame() {
    for (auto* behaviour : Engine::FindObjectsOfType<Engine::Behaviour>()) {
        if (!behaviour->isActiveAndEnabled()) continue;
        // IGameplayComponent is unrelated to Behaviour, so this is a sideways cast that gives null
        // for components without a reset.
        if (auto* component = dynamic_cast<IGameplayComponent*>(behaviour)) component->ResetComponent();
    }
}

}  // namespace Quorvel::Sample::Save
