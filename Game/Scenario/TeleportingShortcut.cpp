/*
 * Walks a hero into a gate while its timeline plays, then moves him on the Teleport signal. Entry
 * changes his gravity and layer, and the base class's EndTeleportSequence puts both back, so the
 * timeline has to reach that signal.
 */
#include "Game/Scenario/TeleportingShortcut.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Layers.h"
#include "Engine/Core/TypeRegistry.h"
#include "Game/Characters/PlayerCharacter.h"
#include "Game/Characters/PlayerController.h"

ENGINE_REGISTER_TYPE(TeleportingShortcut, TeleportPad, "TeleportingShortcut")

bool TeleportingShortcut::CanTeleport() const {
    const TeleportingShortcut* pair = otherTeleporter.get();
    return !pair || !pair->Player();
}

void TeleportingShortcut::OnTriggerEnter(Engine::Collider& other) {
    PlayerCharacter* hero = AcceptHero(other);
    // PlayTimeline is tested last, so a busy hero does not start it. Without a timeline no end
    // signal would come to restore gravity and layer, hence the return before either is touched.
    if (!hero || !IsFree(*hero) || !PlayTimeline()) return;
    hero->SetApplyGravity(false);
    if (const int layer = Engine::Layers::NameToLayer("PlayerOnly"); layer >= 0)
        hero->gameObject().SetLayer(layer);
    PlayerController* controller = hero->Controller();
    if (const Engine::Transform* entry = moveToDestination.get(); controller && entry)
        controller->MoveToward(entry->position(), kWalkSpeed, true, false);
}

void TeleportingShortcut::Teleport() {
    PlayerCharacter* hero = SignalledHero();
    if (!hero) return;
    if (const Engine::Transform* target = teleportationDestination.get()) hero->Teleport(target->position());
}
