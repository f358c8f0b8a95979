#pragma once
// Attaches equipment to a character's named sockets: one item per socket and at most one held item.
// Copies made from equipment templates are kept and reused.
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Transform.h"
#include "Game/Characters/Equipment.h"

class Weapon;

struct EquipmentSocket {
    std::string identifier;
    Engine::Ref<Engine::Transform> socket;

    bool IsValid() const { return static_cast<bool>(socket); }

    BOOST_DESCRIBE_CLASS(EquipmentSocket, (), (identifier, socket), (), ())
};

class EquipmentManager : public Engine::Behaviour {
public:
    using EquipmentManagerEvent = Engine::Event<Equipment&>;

    EquipmentManagerEvent OnEquipped;
    EquipmentManagerEvent OnUnequipped;

    // Authored.
    std::vector<EquipmentSocket> equipmentSockets;
    std::vector<Engine::Ref<Equipment>> defaultEquipments;  // templates or scene objects, equipped at start

    // A template is equipped through its kept copy (made on first use).
    void Equip(Equipment* equipment);
    void Unequip(std::string_view socket);
    void Unequip(Equipment& equipment);
    void UnequipCurrentHeld();

    Equipment* GetEquipment(std::string_view socket) const;
    bool IsEquipped(const Equipment& equipment) const;
    template <class T>
    T* GetEquipment() const {
        for (const auto& [socket, item] : currentEquipped)
            if (auto* found = dynamic_cast<T*>(item.get())) return found;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetAllEquipments() const {
        std::vector<T*> found;
        for (const auto& [socket, item] : currentEquipped)
            if (auto* t = dynamic_cast<T*>(item.get())) found.push_back(t);
        return found;
    }
    template <class T>
    void UnequipAll() {
        for (T* item : GetAllEquipments<T>()) Unequip(*item);
    }

    HeldEquipment* CurrentHeld() const { return GetEquipment<HeldEquipment>(); }
    Weapon* CurrentWeapon() const;
    const std::vector<Engine::Ref<Equipment>>& DefaultEquipments() const { return defaultEquipments; }

protected:
    void Awake() override;
    void Start() override;

private:
    Equipment* InstanceOf(Equipment& equipment);
    const EquipmentSocket* FindSocket(std::string_view identifier) const;
    void Attach(Equipment& equipment, Engine::Transform& socket);

    // Small: a character has a handful of sockets. Keyed in equip order for stable lookups by class.
    std::vector<std::pair<std::string, Engine::Ref<Equipment>>> currentEquipped;
    std::vector<Engine::Ref<Equipment>> instancedEquipment;
    Engine::Ref<Game::Character> character;

    BOOST_DESCRIBE_CLASS(EquipmentManager, (Engine::Behaviour), (equipmentSockets, defaultEquipments), (), ())
};
