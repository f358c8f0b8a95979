#pragma once
// The record of one level slot: everything a level keeps from one run to the next. Persistent components
// write their entries into it at every save and find them again at load; entries of scene objects are
// keyed by the objects' names. Enumerations are written as integers; every member is written, empty lists
// and absent snapshots (null) included.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Math/Vector2Int.h"
#include "Game/City/Inventory.h"
#include "Game/City/ResourceValue.h"
#include "Game/City/ResourcesContainerData.h"
#include "Z_External/QuorvelFramework/Save/SaveData.h"

namespace Engine {
class GameObject;
}
class Battle;
class Building;
class Chest;
class ShortcutCharacter;
class ConstructionData;
class ConstructionSite;
class ResourcesContainer;

class PersistentLevelData : public Quorvel::Save::PersistentData {
public:
    class BuildingData {
    public:
        int32_t buildingConstructionKey = -1;
        Engine::Vector2Int cell;

        BuildingData() = default;
        BuildingData(int32_t key, Engine::Vector2Int at) : buildingConstructionKey(key), cell(at) {}

        int32_t BuildingConstructionKey() const { return buildingConstructionKey; }
        Engine::Vector2Int Cell() const { return cell; }

        BOOST_DESCRIBE_CLASS(BuildingData, (), (buildingConstructionKey, cell), (), ())
    };

    class ConstructionStateData {
    public:
        int32_t constructionKey = -1;
        Engine::Vector2Int cell;
        ResourcesContainerData container;

        int32_t ConstructionKey() const { return constructionKey; }
        Engine::Vector2Int Cell() const { return cell; }
        // Every slot of the payment snapshot paid (also when it has none).
        bool Completed() const { return container.IsFull(); }
        std::vector<ResourceValue> GetCurrentPaymentState() const { return container.GetResourceValues(); }

        BOOST_DESCRIBE_CLASS(ConstructionStateData, (), (constructionKey, cell, container), (), ())
    };

    class BattleData {
    public:
        enum class BattleState { None = 0, Finished = 64 };

        BattleState state = BattleState::None;

        BattleData() = default;
        BattleData(BattleState battleState) : state(battleState) {}  // NOLINT: built from a bare state
        BattleState State() const { return state; }

        BOOST_DESCRIBE_CLASS(BattleData, (), (state), (), ())
    };

    struct OpponentState {
        enum class CharacterState { Unknown = 0, Dead = 1, Alive = 2 };

        CharacterState state = CharacterState::Unknown;
        std::string keyId;

        CharacterState State() const { return state; }
        const std::string& KeyId() const { return keyId; }

        BOOST_DESCRIBE_CLASS(OpponentState, (), (state, keyId), (), ())
    };

    struct DoorState {
        enum class State { Closed = 0, Opened = 1 };

        State state = State::Closed;
        std::string doorId;
        std::string unlockId;

        State CurrentState() const { return state; }
        const std::string& DoorId() const { return doorId; }
        const std::string& UnlockId() const { return unlockId; }
        // The entry of the door of that object name and unlock name.
        bool CheckId(const std::string& doorName, const std::string& unlockName) const {
            return doorId == doorName && unlockId == unlockName;
        }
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

    struct ShortcutState {
        enum class State { Closed = 0, Opened = 1 };

        // The payment snapshot of a shortcut character; none for a shortcut button.
        std::optional<ResourcesContainerData> container;
        State currentState = State::Closed;
        std::string keyId;

        State CurrentState() const { return currentState; }
        const std::string& KeyId() const { return keyId; }
        std::vector<ResourceValue> GetCurrentPaymentState() const {
            return container ? container->GetResourceValues() : std::vector<ResourceValue>{};
        }

        BOOST_DESCRIBE_CLASS(ShortcutState, (), (container, currentState, keyId), (), ())
    };

    std::vector<BuildingData> constructedBuildings;
    std::vector<ConstructionStateData> currentConstruction;
    std::optional<ResourcesContainerData> playerInventory;
    std::vector<BattleData> battlesData;
    std::optional<InventorySaveData> levelInventory;
    std::vector<OpponentState> mortalOpponentsState;
    int32_t currentIntroductionState = 0;
    std::vector<DoorState> doorsState;
    std::vector<ChestState> chestsState;
    std::vector<ShortcutState> shortcutsState;

    // ---- Writers ----
    // The building's construction key (0 when its name matches no template) and cell.
    void AddBuildingData(const Building& building);
    void AddBuildingData(int32_t constructionKey, Engine::Vector2Int cell) {
        constructedBuildings.emplace_back(constructionKey, cell);
    }
    void AddConstructionSite(const ConstructionSite& site, Engine::Vector2Int cell);
    void AddBattleData(BattleData::BattleState state) { battlesData.emplace_back(state); }
    // Finished when the battle is won; entries are matched to battles by index.
    void AddBattleData(const Battle& battle);
    void AddShortcutState(const ShortcutCharacter& shortcut);
    // Refused, with an error, when an entry of that door name and unlock name was already written.
    void AddDoorData(const std::string& doorName, const std::string& unlockName, bool opened);
    // Refused, with an error, when a chest of the same name was already written: the first one wins.
    void AddChestData(const Chest& chest);
    void AddChestData(const std::string& chestName, bool opened);
    // A shortcut character (with its payment snapshot) or a shortcut button (without); refused, with an
    // error, when an entry of that name was already written.
    void AddShortcutState(const std::string& name, const ResourcesContainer& payment, bool paid);
    void AddShortcutState(const std::string& name, bool opened);
    // An opponent that respawns (`Unknown`) is never stored; a name written twice is refused.
    void AddMortalCharacterState(const std::string& name, OpponentState::CharacterState state);
    void SavePlayerInventory(const ResourcesContainer& container);
    // "levelInventory" becomes the inventory's save form.
    void SaveLevelInventory(const Inventory& inventory) { levelInventory = inventory.GenerateSaveData(); }
    void SetTutorialState(int32_t index) { currentIntroductionState = index; }

    // ---- Readers ----
    const std::vector<BuildingData>& ConstructedBuildings() const { return constructedBuildings; }
    const std::vector<ConstructionStateData>& CurrentConstructions() const { return currentConstruction; }
    const std::vector<BattleData>& BattlesData() const { return battlesData; }
    // Empty when nothing was written.
    const ResourcesContainerData& PlayerInventory() const;
    const InventorySaveData& LevelInventory() const;
    int32_t CurrentIntroductionState() const { return currentIntroductionState; }

    // The first entry of that door; the empty entry (closed, no ids, not valid) when there is none.
    DoorState GetDoorData(const std::string& doorName, const std::string& unlockName) const;
    // Every door entry whose unlock id is `unlockName`.
    std::vector<DoorState> GetDoorsData(const std::string& unlockName) const;
    // The first entry of that id; the empty entry (closed, no id) when there is none.
    ChestState GetChestData(const std::string& saveKey) const;
    ShortcutState RetrieveShortcutState(const std::string& saveKey) const;
    // The empty entry (`Unknown`) when the opponent was not written.
    OpponentState RetrieveMortalOpponentState(const std::string& opponentName) const;
    // The building template of the entry's key; none, with the error "Invalid Key <key>", when no
    // construction data has it.
    const Engine::GameObject* RetrieveBuildingPrefab(const BuildingData& buildingData) const;
    const ConstructionData* RetrieveConstructionData(
        const ConstructionStateData& constructionStateData) const;

    std::unique_ptr<Quorvel::Save::SaveData> CloneRecord() const override {
        return std::make_unique<PersistentLevelData>(*this);
    }
    // Entries a file gave with a state outside its enumeration are dropped, each with an error naming it.
    void OnRead() override;

    BOOST_DESCRIBE_CLASS(PersistentLevelData, (Quorvel::Save::PersistentData),
                         (constructedBuildings, currentConstruction, playerInventory, battlesData,
                          levelInventory, mortalOpponentsState, currentIntroductionState, doorsState,
                          chestsState, shortcutsState),
                         (), ())
};
BOOST_DESCRIBE_ENUM(PersistentLevelData::BattleData::BattleState, None, Finished)
BOOST_DESCRIBE_ENUM(PersistentLevelData::OpponentState::CharacterState, Unknown, Dead, Alive)
BOOST_DESCRIBE_ENUM(PersistentLevelData::DoorState::State, Closed, Opened)
BOOST_DESCRIBE_ENUM(PersistentLevelData::ChestState::State, Closed, Opened)
BOOST_DESCRIBE_ENUM(PersistentLevelData::ShortcutState::State, Closed, Opened)
