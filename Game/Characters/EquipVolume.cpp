/*
 * On entry, finds the visitor's equipment manager and passes it the equipment, registering held
 * items with a switcher first if there is one.
 */
#include "Game/Characters/EquipVolume.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Physics/Collider.h"
#include "Game/Characters/EquipmentManager.h"
#include "Game/Characters/EquipmentSwitcher.h"
#include "Z_External/QuorvelFramework/Audio/AudioManager.h"

ENGINE_REGISTER_TYPE(EquipVolume, Engine::Behaviour, "EquipVolume")

void EquipVolume::OnTriggerEnter(Engine::Collider& other) {
    Engine::GameObject& entering = other.gameObject();
    auto* manager = entering.GetComponent<EquipmentManager>();
    // A volume whose equipment is gone has nothing to hand, nor a sound to play.
    if (!manager || !toEquip) return;
    // Ownership comes before equipping. Armor fails the cast and goes straight to the manager, as
    // does anything for a visitor without a switcher.
    if (auto* switcher = entering.GetComponent<EquipmentSwitcher>())
        if (auto* held = dynamic_cast<HeldEquipment*>(toEquip.get())) switcher->AddEquipment(held);
    manager->Equip(toEquip.get());
    Quorvel::Audio::AudioManager::PlayAudioEvent(EquipSound, Engine::Vector3::zero(), &gameObject());
}
