#pragma once
// Developer testers: equipment cycled onto its sockets one piece after another, a keyboard-driven inventory,
// and a construction site started from authored data.
#include <memory>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/Transform.h"
#include "Game/Characters/Equipment.h"
#include "Game/City/ConstructionData.h"
#include "Game/City/Inventory.h"
#include "Game/City/InventoryItem.h"

class DebugAttachScript : public Engine::Behaviour {
public:
    struct EquipmentTester {
        bool enabled = true;
        Engine::Ref<Equipment> equipment;

        BOOST_DESCRIBE_CLASS(EquipmentTester, (), (enabled, equipment), (), ())
    };
    struct Socket {
        std::string name;
        Engine::Ref<Engine::Transform> transform;

        BOOST_DESCRIBE_CLASS(Socket, (), (name, transform), (), ())
    };

    // Authored.
    std::vector<EquipmentTester> prefabEquipments;
    std::vector<Socket> socketsAttachment;
    float waitDuration = 1.f;
    int currentIndex = 0;

    // From the tester after `current` on, wrapping, the first enabled one; the current one, whatever its
    // switch, when no other is. -1 without testers.
    static int NextIndex(const std::vector<EquipmentTester>& testers, int current);
    // The piece on show, or none.
    Engine::GameObject* Shown() const { return shown.get(); }

protected:
    void Start() override;

private:
    Engine::Routine Cycle();
    void Attach(const Equipment& equipment);

    Engine::Ref<Engine::GameObject> shown;

    BOOST_DESCRIBE_CLASS(DebugAttachScript, (Engine::Behaviour),
                         (prefabEquipments, socketsAttachment, waitDuration, currentIndex), (), ())
};

class InventoryDebug : public Engine::Behaviour {
public:
    static constexpr const char* SaveFile = "SaveInventoryTest";

    // Authored templates.
    std::vector<std::unique_ptr<InventoryItem>> items;

    Inventory& TestedInventory() { return inventory; }
    // Key A: a random template goes in. Key Z: a random held item is consumed (one off a stack, a unique
    // item removed). Key C: the inventory is emptied.
    void AddRandomItem();
    void ConsumeRandomItem();

protected:
    void Start() override;
    void Update() override;

private:
    Inventory inventory;

    BOOST_DESCRIBE_CLASS(InventoryDebug, (Engine::Behaviour), (items), (), ())
};

namespace Dev {

class ConstructionSiteDebug : public Engine::Behaviour {
public:
    ConstructionData data;  // authored

protected:
    void Start() override;

private:
    BOOST_DESCRIBE_CLASS(ConstructionSiteDebug, (Engine::Behaviour), (data), (), ())
};

}  // namespace Dev
