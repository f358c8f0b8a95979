#pragma once
// The record of one level slot: everything a level keeps from one run to the next. Persistent components
// write their entries into it at every save and find them again at load; entries of scene objects are
// keyed by the objects' names. Enumerations are written as integers.
#include <memory>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Game/City/Inventory.h"
#include "Z_External/QuorvelFramework/Save/SaveData.h"

class Chest;

class PersistentLevelData : public Quorvel::Save::PersistentData {
public:
    struct DoorState {
        enum class State { Closed = 0, Opened = 1 };

        State state = State::Closed;
        std::string doorId;
        std::string unlockId;

        State CurrentState() const { return state; }
        const std::string& DoorId() const { return doorId; }
        const std::string& UnlockId() const { return unlockId; }
        bool IsValid() const { return !doorId.empty() && !unlockId.empty(); }

        BOOST_DESCRIBE_CLASS(DoorState, (), (state, doorId, unlockId), (), ())
    };

    struct ChestState {
        enum class State { Closed = 0, Opened = 1 };

        State state = State::Closed;
        std::string chestId;

        State CurrentState() const { return state; }
        const std::string& ChestId() const { return chestId; }

        BOOST_DESCRIBE_CLASS(ChestState, (), (state, chestId), (), ())
    };

    InventorySaveData levelInventory;
    std::vector<DoorState> doorsState;
    std::vector<ChestState> chestsState;

    // "levelInventory" becomes the inventory's save form.
    void SaveLevelInventory(const Inventory& inventory) { levelInventory = inventory.GenerateSaveData(); }
    const InventorySaveData& LevelInventory() const { return levelInventory; }

    // Refused, with an error, when a chest of the same name was already written: the first one wins.
    void AddChestData(const Chest& chest);
    // The first entry of that id; the empty entry (closed, no id) when there is none.
    ChestState GetChestData(const std::string& saveKey) const;
    // Every door entry whose unlock id is `unlockName`.
    std::vector<DoorState> GetDoorsData(const std::string& unlockName) const;

    std::unique_ptr<Quorvel::Save::SaveData> CloneRecord() const override {
        return std::make_unique<PersistentLevelData>(*this);
    }

    BOOST_DESCRIBE_CLASS(PersistentLevelData, (Quorvel::Save::PersistentData),
                         (levelInventory, doorsState, chestsState), (), ())
};
BOOST_DESCRIBE_ENUM(PersistentLevelData::DoorState::State, Closed, Opened)
BOOST_DESCRIBE_ENUM(PersistentLevelData::ChestState::State, Closed, Opened)
