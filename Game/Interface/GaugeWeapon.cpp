/*
 * Update hides the gauge without a weapon and otherwise copies the weapon's cooldown fraction into
 * it. Death takes another path: the whole object goes inactive, and only the OnRespawn
 * subscription made in Awake brings it back.
 */
#include "Game/Interface/GaugeWeapon.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"
#include "Game/Characters/PlayerCharacter.h"
#include "Game/Characters/Weapon.h"

ENGINE_REGISTER_TYPE(GaugeWeapon, Gauge, "GaugeWeapon")

void GaugeWeapon::Awake() {
    Gauge::Awake();
    // The gauge's own object is off while the hero is dead, so its frame can't notice the respawn.
    if (Game::Character* owner = character.get()) {
        owner->OnRespawn.Add(this, &GaugeWeapon::OnCharacterRespawn);
        // Remembers who was subscribed to, so OnDestroy unsubscribes from that same character even
        // if the public character reference has changed since.
        listened = owner;
    }
}

void GaugeWeapon::OnDestroy() {
    if (Game::Character* owner = listened.get())
        owner->OnRespawn.Remove(this, &GaugeWeapon::OnCharacterRespawn);
}

void GaugeWeapon::OnCharacterRespawn() {
    gameObject().SetActive(true);
}

void GaugeWeapon::Update() {
    Game::Character* owner = character.get();
    if (owner && owner->IsDead()) {
        gameObject().SetActive(false);
        return;
    }
    // A null owner or a character that is not a PlayerCharacter gives null here, which ends as a
    // hidden gauge.
    const auto* hero = dynamic_cast<const PlayerCharacter*>(owner);
    const Weapon* weapon = hero ? hero->CurrentWeapon() : nullptr;
    SetDisplay(weapon != nullptr, false);
    if (weapon && IsDisplayed()) SetValue(weapon->AttackCooldown().NormalizedElapsed());
}
