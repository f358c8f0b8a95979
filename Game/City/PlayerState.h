#pragma once
// What the player owns beyond the wallet. The level state holds the keys of the current level and is
// saved in the level's slot; the global state holds a second inventory and the hero's stats and is not
// saved; the player state searches both inventories, the level one first.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Ref.h"
#include "Game/City/CharacterStat.h"
#include "Game/City/Inventory.h"
#include "Z_External/QuorvelFramework/Save/IPersistent.h"
#include "Z_External/QuorvelFramework/Save/SaveData.h"
#include "Z_External/QuorvelFramework/SingletonBehaviour.h"

class IPlayerCharacter;

// The player state's own saved record: nothing of its own.
class PlayerStateData : public Quorvel::Save::SaveData {
public:
    std::unique_ptr<Quorvel::Save::SaveData> CloneRecord() const override {
        return std::make_unique<PlayerStateData>(*this);
    }

    BOOST_DESCRIBE_CLASS(PlayerStateData, (Quorvel::Save::SaveData), (), (), ())
};

class PlayerLevelState : public Quorvel::SingletonBehaviour<PlayerLevelState>,
                         public Quorvel::Save::IPersistent {
public:
    bool ShouldDontDestroyOnLoad() const override { return false; }

    Inventory& GetInventory() { return levelInventory; }
    const Inventory& GetInventory() const { return levelInventory; }

    // A biome key for the door of `unlockName`, given only when no key of that id is held. True when given.
    bool AddBiomeKey(const std::string& unlockName, ItemKey::KeyColor color);

    // Writes the level inventory into a level record.
    void Save(std::shared_ptr<Quorvel::Save::PersistentData>& data) override;
    // Restores the level inventory from a level record: into an empty inventory as saved, into one already
    // holding items by adding the saved items it lacks. A record of format version 1 also gives back the
    // keys of the scene's key chests whose doors are still closed.
    void Load(Quorvel::Save::PersistentData& data) override;

private:
    Inventory levelInventory;

    BOOST_DESCRIBE_CLASS(PlayerLevelState, (Quorvel::SingletonBehaviour<PlayerLevelState>), (), (), ())
};

class PlayerGlobalState : public Quorvel::SingletonBehaviour<PlayerGlobalState> {
public:
    bool ShouldDontDestroyOnLoad() const override { return false; }
    void Start() override { Initialize(); }

    Inventory& PlayerInventory() { return inventory; }
    // None until the manager has started.
    StatsList* GetStatsList() const { return statsList.get(); }
    // The hero, found in the scene on first use.
    IPlayerCharacter* Character();
    // Creates the stat list for the hero.
    void Initialize();
    // The global state saves nothing.
    std::unique_ptr<PlayerStateData> GenerateSaveData() const { return nullptr; }

private:
    Inventory inventory;
    std::unique_ptr<StatsList> statsList;
    Engine::Ref<Engine::Behaviour> character;

    BOOST_DESCRIBE_CLASS(PlayerGlobalState, (Quorvel::SingletonBehaviour<PlayerGlobalState>), (), (), ())
};

class PlayerState : public Quorvel::SingletonBehaviour<PlayerState> {
public:
    template <class T>
    using InventoryQuery = std::function<T*(const Inventory&)>;
    template <class T>
    using InventoryQueryArray = std::function<std::vector<T*>(const Inventory&)>;

    bool ShouldDontDestroyOnLoad() const override { return false; }

    PlayerLevelState* LevelState();
    PlayerGlobalState* GlobalState();

    // The level inventory, then the global one, each when its manager exists.
    std::vector<Inventory*> RetrieveInventories();

    std::vector<InventoryItem*> FindAllItemsByType(const std::string& typeName);
    template <class T>
    std::vector<T*> FindAllItemsByType() {
        return RetrieveFromInventory<T>(RetrieveInventories(),
                                        InventoryQueryArray<T>([](const Inventory& inventory) {
                                            return inventory.FindAllItemsByType<T>();
                                        }));
    }
    InventoryItem* FindItemsById(const std::string& id);
    InventoryItem* FindItem(const std::function<bool(const InventoryItem&)>& predicate);

    // The first answer of `query` over the inventories in order.
    template <class T>
    static T* RetrieveFromInventory(const std::vector<Inventory*>& inventories,
                                    const InventoryQuery<T>& query) {
        for (const Inventory* inventory : inventories)
            if (T* found = query(*inventory)) return found;
        return nullptr;
    }
    // Every answer of `query`, inventory after inventory.
    template <class T>
    static std::vector<T*> RetrieveFromInventory(const std::vector<Inventory*>& inventories,
                                                 const InventoryQueryArray<T>& query) {
        std::vector<T*> found;
        for (const Inventory* inventory : inventories) {
            std::vector<T*> answer = query(*inventory);
            found.insert(found.end(), answer.begin(), answer.end());
        }
        return found;
    }

private:
    Engine::Ref<PlayerLevelState> levelState;
    Engine::Ref<PlayerGlobalState> globalState;

    BOOST_DESCRIBE_CLASS(PlayerState, (Quorvel::SingletonBehaviour<PlayerState>), (), (), ())
};
