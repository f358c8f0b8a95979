// The player's level state saved with the level slot and restored from it (format 2 as saved, format 1
// with the keys of the closed doors given back), its load merging with keys already held, and the facade
// over both inventories.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/IO/PersistentFiles.h"
#include "Tests/Game/City/BelongingsWorld.h"
#include "Z_External/QuorvelFramework/Save/SaveSystem.h"

namespace CityTesting {
namespace {

using Color = ItemKey::KeyColor;
using Quorvel::Save::SaveSystem;

// Most checks go through the real slot file: a save is written or put there as text, then loaded
// into a scene that is already running.
class PlayerStateTest : public BelongingsWorld {
protected:
    // Writes `text` as the current level slot and loads it into the scene.
    SaveSystem::DataOperation LoadSlot(const std::string& text) {
        EXPECT_TRUE(Engine::PersistentFiles::WriteAllText(
            SaveSystem::GetFilename(saves->GetCurrentPersistentDataSaveName()), text));
        // The save system caches what it has read, so without this refresh the load could return
        // older content than the text just written.
        SaveSystem::ForceRefreshPersistentCache();
        return saves->LoadCurrentLevelPersistentData();
    }
};

TEST_F(PlayerStateTest, TheLevelInventoryRoundTripsThroughTheSlot) {
    MakeScene();
    Step();
    levelState->AddBiomeKey("Forest", Color::Green);
    levelState->AddBiomeKey("Desert", Color::Yellow);
    // The id alone decides whether a key is held; another colour does not make it a different key.
    EXPECT_FALSE(levelState->AddBiomeKey("Forest", Color::Red)) << "held already";
    ASSERT_EQ(saves->SaveCurrentLevelPersistentData(), SaveSystem::DataOperation::Success);
    const SaveSystem::DataOperation loaded = [&] {
        // Emptied between saving and loading, so that the keys checked below can only have come
        // from the slot.
        levelState->GetInventory().Clear();
        return saves->LoadCurrentLevelPersistentData();
    }();
    ASSERT_EQ(loaded, SaveSystem::DataOperation::Success);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"Forest", "Desert"}));
    EXPECT_EQ(static_cast<ItemKey*>(levelState->GetInventory().Items()[1])->KeyType(), Color::Yellow);
}

TEST_F(PlayerStateTest, AFormatOneSaveGivesBackTheKeysOfClosedDoors) {
    MakeScene();
    // The door entries name only the key's id. Its colour is found through the chest in the scene
    // that holds the key, hence red for B. The chest with stones holds no key and must be passed
    // over.
    MakeChest("RedChest", {0.f, 0.f, 0.f}, Key("B", Color::Red));
    MakeChest("BlueChest", {3.f, 0.f, 0.f}, Key("C", Color::Blue));
    MakeChest("Stones", {6.f, 0.f, 0.f}, Resources({{Kind::Stone, 1}}, 0.1f));
    Step();
    const std::string text =
        R"({"dataVersion":1,"levelInventory":{"items":[{"$type":"ItemKey","stackCount":1,"keyId":"A","keyType":4}]},)"
        R"("doorsState":[{"state":0,"doorId":"DoorB","unlockId":"B"},{"state":0,"doorId":"DoorB2","unlockId":"B"},)"
        R"({"state":1,"doorId":"DoorC","unlockId":"C"}]})";
    // State 0 is a closed door and state 1 an open one. DoorB and DoorB2 are closed and need B, so
    // B is given back; DoorC is open, so C counts as used and stays away.
    ASSERT_EQ(LoadSlot(text), SaveSystem::DataOperation::Success);
    // Two closed doors for B still give one key: a key is never held twice.
    EXPECT_EQ(Keys(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(static_cast<ItemKey*>(levelState->GetInventory().Items()[1])->KeyType(), Color::Red);
}

TEST_F(PlayerStateTest, AFormatTwoSaveIsRestoredExactlyAndMergedIntoHeldKeys) {
    MakeScene();
    MakeChest("RedChest", {0.f, 0.f, 0.f}, Key("B", Color::Red));
    Step();
    // This key is held before the load and is in the save as well. It must appear once and keep
    // its place in front of the loaded "A".
    levelState->AddBiomeKey("Early", Color::Purple);
    const std::string text =
        R"({"dataVersion":2,"levelInventory":{"items":[{"$type":"ItemKey","keyId":"A","keyType":4},)"
        R"({"$type":"ItemKey","keyId":"Early","keyType":1}]},"doorsState":[{"state":0,"doorId":"D","unlockId":"B"}]})";
    // Door D is closed and its key B lies in a chest, the very case in which format 1 would hand B
    // out. Format 2 lists the held keys exactly, so B must not appear.
    ASSERT_EQ(LoadSlot(text), SaveSystem::DataOperation::Success);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"Early", "A"}))
        << "saved keys join the held ones; no migration";
}

TEST_F(PlayerStateTest, TheFacadeSearchesTheLevelInventoryFirst) {
    MakeScene();
    auto& facade = Make("PlayerState").AddComponent<PlayerState>();
    Step();
    levelState->AddBiomeKey("Forest", Color::Red);
    // A missing global state is left out of the list, so the facade works with the level's
    // inventory alone.
    EXPECT_EQ(facade.RetrieveInventories().size(), 1u) << "no global state in the scene";
    EXPECT_EQ(facade.FindItemsById("Forest")->ItemId(), "Forest");

    auto& global = Make("GlobalState").AddComponent<PlayerGlobalState>();
    // The facade gathers the inventories on each call; it finds the global state added here
    // without being set up again.
    Step();
    ASSERT_NE(global.GetStatsList(), nullptr);
    EXPECT_EQ(global.GetStatsList()->Character(), hero);
    global.GetStatsList()->AddStat<PlayerStats::HealthStat>();
    EXPECT_EQ(hero->calls, (std::vector<std::string>{"Health 1.5"}));
    // The same id in both inventories but in different colours: red coming back below proves that
    // the level's key is found first. "Snow" exists only in the global one and shows that the
    // search goes on there.
    global.PlayerInventory().AddItem(*ItemKey::CreateItemKey("Forest", Color::Blue));
    global.PlayerInventory().AddItem(*ItemKey::CreateItemKey("Snow", Color::Blue));
    ASSERT_EQ(facade.RetrieveInventories().size(), 2u);
    EXPECT_EQ(static_cast<ItemKey*>(facade.FindItemsById("Forest"))->KeyType(), Color::Red);
    EXPECT_EQ(facade.FindItemsById("Snow")->GetInventory(), &global.PlayerInventory());
    EXPECT_EQ(facade.FindItemsById("Sand"), nullptr);
    // "Forest" twice and "Snow" once: searching for all items joins both inventories and does not
    // merge equal ids.
    EXPECT_EQ(facade.FindAllItemsByType("ItemKey").size(), 3u);
    EXPECT_EQ(facade.FindAllItemsByType<ItemKey>().size(), 3u);
    EXPECT_EQ(facade.FindItem([](const InventoryItem& item) { return item.ItemId() == "Snow"; })->ItemId(),
              "Snow");
    EXPECT_EQ(global.GenerateSaveData(), nullptr);
}

}  // namespace
}  // namespace CityTesting
