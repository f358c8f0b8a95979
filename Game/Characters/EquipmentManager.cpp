/*
 * Puts equipment into a character's named sockets and takes it out again, with one list of socket
 * name and item pairs as the record of what is worn. Equip swaps a template for its kept copy,
 * clears what is in the way, finds the socket, then notifies the item, records it, parents it and
 * raises the event. Unequip drops the record and deactivates the item rather than destroying it,
 * so it can be used again. Awake has to find the character first, since Equip does nothing without
 * an owner.
 */
#include "Game/Characters/EquipmentManager.h"

#include <algorithm>

#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Instantiate.h"
#include "Engine/Core/TypeRegistry.h"
#include "Game/Characters/Character.h"
#include "Game/Characters/Weapon.h"

ENGINE_REGISTER_TYPE(EquipmentManager, Engine::Behaviour, "EquipmentManager")

void EquipmentManager::Awake() {
    character = GetComponent<Game::Character>();
}

void EquipmentManager::Start() {
    // Copied: equipping may not touch the authored list, but stay safe if a handler does.
    const std::vector<Engine::Ref<Equipment>> defaults = defaultEquipments;
    for (const auto& equipment : defaults) Equip(equipment.get());
}

// Scene objects are used as they are, while a template is replaced by its copy. The object name is
// the key, so two templates need different names to get separate copies.
Equipment* EquipmentManager::InstanceOf(Equipment& equipment) {
    if (!equipment.gameObject().isTemplate()) return &equipment;
    const std::string& name = equipment.gameObject().name();
    for (const auto& kept : instancedEquipment) {
        if (Equipment* copy = kept.get(); copy && copy->gameObject().name() == name) {
            copy->gameObject().SetActive(true);
            return copy;
        }
    }
    Equipment& copy = Engine::Instantiate(equipment);
    // The copy takes the template's exact name because the lookup above compares names; without a
    // match, each Equip would create another copy.
    copy.gameObject().SetName(name);
    instancedEquipment.emplace_back(copy);
    return &copy;
}

const EquipmentSocket* EquipmentManager::FindSocket(std::string_view identifier) const {
    for (const EquipmentSocket& socket : equipmentSockets)
        if (socket.identifier == identifier) return &socket;
    return nullptr;
}

void EquipmentManager::Equip(Equipment* requested) {
    Game::Character* owner = character.get();
    if (!requested || !owner) return;
    Equipment* equipment = InstanceOf(*requested);
    // A held item displaces the current held item whichever socket that one is in, so a tool for
    // one hand also clears a weapon in the other. Other equipment clears only its own socket.
    if (dynamic_cast<HeldEquipment*>(equipment))
        UnequipCurrentHeld();
    else
        Unequip(equipment->SocketName());
    const EquipmentSocket* socket = FindSocket(equipment->SocketName());
    if (!socket || !socket->IsValid()) {
        Engine::Console::LogError("There is no socket for the current equipment " +
                                      equipment->gameObject().name() + " (" + equipment->SocketName() + ")",
                                  this);
        Engine::Console::LogError("There is no socket " + equipment->SocketName() + " for the equipment " +
                                      equipment->gameObject().name(),
                                  this);
        return;
    }
    // Runs before the item is recorded, so GetEquipment does not return it yet inside this hook.
    equipment->OnEquip(*owner);
    currentEquipped.emplace_back(equipment->SocketName(), *equipment);
    Attach(*equipment, *socket->socket);
    equipment->gameObject().SetActive(true);
    OnEquipped.Raise(*equipment);
}

void EquipmentManager::Attach(Equipment& equipment, Engine::Transform& socket) {
    Engine::Transform& item = equipment.transform();
    item.SetParent(&socket, false);
    const Engine::Transform* handle = equipment.HandleSlot();
    // An item without a handle sits at the socket's origin, unrotated.
    const Engine::Vector3 handlePosition = handle ? handle->localPosition() : Engine::Vector3::zero();
    item.SetLocalPosition(socket.InverseTransformVector(handlePosition));
    item.SetLocalRotation(handle ? handle->localRotation() : Engine::Quaternion::identity());
    item.SetLocalScale(Engine::Vector3::one());
}

void EquipmentManager::Unequip(Equipment& equipment) {
    auto found = std::find_if(currentEquipped.begin(), currentEquipped.end(),
                              [&](const auto& entry) { return entry.second.get() == &equipment; });
    if (found == currentEquipped.end()) return;
    // Erased before the callbacks, so a handler that asks the manager no longer finds the item,
    // and a nested Unequip of it returns early.
    currentEquipped.erase(found);
    if (Game::Character* owner = character.get()) equipment.OnUnequip(*owner);
    OnUnequipped.Raise(equipment);
    equipment.gameObject().SetActive(false);
}

void EquipmentManager::Unequip(std::string_view socket) {
    if (Equipment* equipment = GetEquipment(socket)) Unequip(*equipment);
}

void EquipmentManager::UnequipCurrentHeld() {
    if (HeldEquipment* held = CurrentHeld()) Unequip(*held);
}

Equipment* EquipmentManager::GetEquipment(std::string_view socket) const {
    for (const auto& [name, item] : currentEquipped)
        if (name == socket) return item.get();
    return nullptr;
}

bool EquipmentManager::IsEquipped(const Equipment& equipment) const {
    // Compares addresses, so a template is not reported as equipped while its copy is; pass the
    // instance.
    return GetEquipment(equipment.SocketName()) == &equipment;
}

Weapon* EquipmentManager::CurrentWeapon() const {
    return GetEquipment<Weapon>();
}
