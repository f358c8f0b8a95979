/*
 * Keeps a level's keys in its save record and answers item searches over two inventories. A search
 * on PlayerState looks up the two state objects, gathers the inventories that exist and passes
 * them with a query to RetrieveFromInventory. Loading merges saved keys into those already held
 * and, for records of version 1, rebuilds keys from chests and door states. The hero and both
 * states are found in the scene on demand and then kept in references.
 */
#include "Game/City/PlayerState.h"

#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/TypeRegistry.h"
#include "Game/City/Chest.h"
#include "Game/City/IPlayerCharacter.h"
#include "Game/World/PersistentLevelData.h"

ENGINE_REGISTER_TYPE(PlayerLevelState, Engine::Behaviour, "PlayerLevelState")
ENGINE_REGISTER_TYPE(PlayerGlobalState, Engine::Behaviour, "PlayerGlobalState")
ENGINE_REGISTER_TYPE(PlayerState, Engine::Behaviour, "PlayerState")
ENGINE_REGISTER_TYPE(PlayerStateData, void, "PlayerStateData")

// ---- Level state ---------------------------------------------------------------------------------------

bool PlayerLevelState::AddBiomeKey(const std::string& unlockName, ItemKey::KeyColor color) {
    // The key is built before the check because the duplicate test goes through its own Equals.
    const std::unique_ptr<ItemKey> key = ItemKey::CreateItemKey(unlockName, color);
    if (levelInventory.FindItem([&](const InventoryItem& item) { return key->Equals(item); })) return false;
    levelInventory.AddItem(*key);
    return true;
}

void PlayerLevelState::Save(std::shared_ptr<Quorvel::Save::PersistentData>& data) {
    if (!data) return;
    // A record without a level part is left as it is, with no error.
    if (auto* level = data->Get<PersistentLevelData>()) level->SaveLevelInventory(levelInventory);
}

void PlayerLevelState::Load(Quorvel::Save::PersistentData& data) {
    const auto* level = data.Get<PersistentLevelData>();
    if (!level) return;
    // Keys given before the load (a chest of the scene) stay; the saved ones join them.
    if (levelInventory.ItemCount() == 0)
        levelInventory.Load(level->LevelInventory());
    else
        levelInventory.LoadMissing(level->LevelInventory());
    // This has to follow the merge above, so that AddBiomeKey tests against the saved keys as
    // well.
    if (level->Version() != 1) return;
    // Saves of the first format did not keep keys: every key chest whose door is still closed gives its
    // key back.
    for (const Chest* chest : Engine::FindObjectsOfType<Chest>(true)) {
        const auto* key = dynamic_cast<const ChestContentKey*>(chest->Content());
        if (!key) continue;
        // One closed entry is enough to return the key; a second closed entry for the same name
        // adds nothing, because AddBiomeKey refuses a key already held.
        for (const PersistentLevelData::DoorState& door : level->GetDoorsData(key->UnlockName()))
            if (door.CurrentState() == PersistentLevelData::DoorState::State::Closed)
                AddBiomeKey(key->UnlockName(), key->KeyColor());
    }
}

// ---- Global state --------------------------------------------------------------------------------------

IPlayerCharacter* PlayerGlobalState::Character() {
    // The cast gives null for an empty reference, so the scan runs on first use and again whenever
    // the reference has nothing to return.
    if (auto* found = dynamic_cast<IPlayerCharacter*>(character.get())) return found;
    for (Engine::Behaviour* behaviour : Engine::FindObjectsOfType<Engine::Behaviour>())
        if (auto* hero = dynamic_cast<IPlayerCharacter*>(behaviour)) {
            character = behaviour;
            return hero;
        }
    return nullptr;
}

void PlayerGlobalState::Initialize() {
    // Calling this again replaces the list, which invalidates pointers handed out by GetStatsList.
    statsList = std::make_unique<StatsList>(Character());
}

// ---- Facade --------------------------------------------------------------------------------------------

PlayerLevelState* PlayerState::LevelState() {
    // A failed lookup is not remembered: the next call searches again, so a state that appears
    // later is still found.
    if (!levelState) levelState = Engine::FindObjectOfType<PlayerLevelState>();
    return levelState.get();
}

PlayerGlobalState* PlayerState::GlobalState() {
    if (!globalState) globalState = Engine::FindObjectOfType<PlayerGlobalState>();
    return globalState.get();
}

std::vector<Inventory*> PlayerState::RetrieveInventories() {
    std::vector<Inventory*> inventories;
    if (PlayerLevelState* level = LevelState()) inventories.push_back(&level->GetInventory());
    if (PlayerGlobalState* global = GlobalState()) inventories.push_back(&global->PlayerInventory());
    return inventories;
}

std::vector<InventoryItem*> PlayerState::FindAllItemsByType(const std::string& typeName) {
    // The wrapper type picks the overload: InventoryQueryArray joins the results of both
    // inventories, while InventoryQuery in the searches below stops at the first hit.
    return RetrieveFromInventory<InventoryItem>(
        RetrieveInventories(), InventoryQueryArray<InventoryItem>([&](const Inventory& inventory) {
            return inventory.FindAllItemsByType(typeName);
        }));
}

InventoryItem* PlayerState::FindItemsById(const std::string& id) {
    return RetrieveFromInventory<InventoryItem>(
        RetrieveInventories(), InventoryQuery<InventoryItem>(
                                   [&](const Inventory& inventory) { return inventory.FindItemById(id); }));
}

InventoryItem* PlayerState::FindItem(const std::function<bool(const InventoryItem&)>& predicate) {
    return RetrieveFromInventory<InventoryItem>(
        RetrieveInventories(), InventoryQuery<InventoryItem>([&](const Inventory& inventory) {
            return inventory.FindItem(predicate);
        }));
}
