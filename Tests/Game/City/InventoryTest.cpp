// The hero's items: keys and equipment in an inventory with its stacking and unique-entry rules, its
// events, and its saved form, which only ever reads back into the game's own item classes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Rendering/Sprite.h"
#include "Engine/Rendering/Texture2D.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Serialization/JsonSerializer.h"
#include "Game/City/Inventory.h"
#include "Game/City/KeyIconsData.h"
#include "Tests/Testing/World.h"

namespace {

using Color = ItemKey::KeyColor;

// A stackable item, as a display or a later item kind would have.
class Coins : public InventoryItem {
public:
    // The item id comes from this field, so two Coins of the same kind share an id and merge into
    // one stack.
    std::string kind = "Gold";
    Coins() = default;
    Coins(const Coins&) = default;
    // Copies the whole object, stackCount and kind included, so that a copy made through the base
    // class keeps its real type.
    std::unique_ptr<InventoryItem> Clone() const override { return std::make_unique<Coins>(*this); }
    ItemStackType StackType() const override { return ItemStackType::Stackable; }
    std::string ItemId() const override { return kind; }
};

// Sets stackCount directly instead of calling AddToStack, so the item arrives with its count and
// raises no change event on the way. Callers pass the result as a temporary, which is gone at the
// end of the statement; the inventory must therefore hold a copy.
std::unique_ptr<Coins> MakeCoins(int count) {
    auto coins = std::make_unique<Coins>();
    coins->stackCount = count;
    return coins;
}

class InventoryTest : public Engine::Testing::World {
protected:
    // The base fixture is set up first, then each event is turned into a line of text. Sharing one
    // journal lets a test check the order across different events, not just how often each was
    // raised.
    void SetUp() override {
        World::SetUp();
        inventory.OnItemAdded.Add(
            [this](InventoryItem& item) { journal.push_back("added " + item.ItemId()); });
        inventory.OnItemRemoved.Add(
            [this](InventoryItem& item) { journal.push_back("removed " + item.ItemId()); });
        inventory.OnInventoryRefreshed.Add([this] { journal.push_back("refreshed"); });
    }

    // Takes the inventory as a parameter and keeps the order of Items(), so the same check serves
    // the fixture's inventory and a restored one.
    static std::vector<std::string> Ids(const Inventory& held) {
        std::vector<std::string> ids;
        for (const InventoryItem* item : held.Items()) ids.push_back(item->ItemId());
        return ids;
    }

    Inventory inventory;
    std::vector<std::string> journal;
};

TEST_F(InventoryTest, KeysOfOneIdAreSeparateEntriesAndRemoveIgnoresTheColour) {
    const auto red = ItemKey::CreateItemKey("A", Color::Red);
    inventory.AddItem(*red);
    // Adding the same object twice gives two entries, since each add makes its own copy and keys
    // neither stack nor count as unique by id.
    inventory.AddItem(*red);
    inventory.AddItem(*ItemKey::CreateItemKey("B", Color::Green));
    EXPECT_EQ(Ids(inventory), (std::vector<std::string>{"A", "A", "B"}));
    EXPECT_NE(inventory.Items()[0], red.get()) << "the inventory keeps its own copy";
    EXPECT_EQ(inventory.Items()[0]->GetInventory(), &inventory);

    EXPECT_NE(inventory.FindItemById("B"), nullptr);
    EXPECT_EQ(inventory.FindItemById("C"), nullptr);
    // The held keys are red and this one is blue, yet it matches because removal goes by id. One
    // call takes one entry: of the two "A" keys, one stays.
    inventory.RemoveItem(*ItemKey::CreateItemKey("A", Color::Blue));
    inventory.RemoveItem(*ItemKey::CreateItemKey("C", Color::Red));  // not held: nothing
    EXPECT_EQ(Ids(inventory), (std::vector<std::string>{"A", "B"}));
    // Removing the absent "C" leaves no line here, so listeners hear only of removals that took
    // place.
    EXPECT_EQ(journal, (std::vector<std::string>{"added A", "added A", "added B", "removed A"}));
}

TEST_F(InventoryTest, EquipmentIsUniqueByTemplateAndNamedAfterIt) {
    Engine::GameObject& sword = Engine::GameObject::CreateTemplate("Sword");
    // The template has to be registered before the item is created, because the item finds it
    // through this path. The item's id is then the template's name, "Sword", and not the path.
    Engine::Resources::RegisterTemplate("Equipment/Sword", sword);
    const auto item = ItemEquipment::CreateItemEquipment("Equipment/Sword");
    EXPECT_EQ(item->ItemId(), "Sword");
    EXPECT_EQ(item->PrefabEquipment(), &sword);
    // An item with no template still has a usable id, and its icon id is empty.
    EXPECT_EQ(ItemEquipment().ItemId(), "EquipNone");
    EXPECT_EQ(ItemEquipment().ItemIconId(), "");

    inventory.AddItem(*item);
    // Unlike a second key of the same id, a second piece of equipment is refused with a warning,
    // and the count stays at 1.
    inventory.AddItem(*item);
    EXPECT_TRUE(console().Contains(Engine::LogType::Warning,
                                   "Cannot add item : Sword already have one unique with same id"));
    EXPECT_EQ(inventory.ItemCount(), 1);
    // The lookup by class name and the lookup by C++ type have to agree, so both are asked for the
    // same single entry.
    EXPECT_EQ(inventory.FindAllItemsByType("ItemEquipment").size(), 1u);
    EXPECT_EQ(inventory.FindAllItemsByType<ItemEquipment>().size(), 1u);
    EXPECT_TRUE(inventory.FindAllItemsByType<ItemKey>().empty());
    inventory.RemoveItem(*item);
    EXPECT_EQ(inventory.ItemCount(), 0);
}

TEST_F(InventoryTest, StacksGrowAndEmptyStacksLeaveTheInventory) {
    inventory.AddItem(*MakeCoins(2));
    // This pointer belongs to the inventory. It stays good across the next add because that add
    // raises the count of this entry rather than replacing it.
    InventoryItem* held = inventory.Items()[0];
    // Subscribed after the first add, so the journal shows what merging does: 2 + 3 gives 5 with
    // one "changed" and no second "added".
    held->OnItemChanged.Add([this] { journal.push_back("changed"); });
    inventory.AddItem(*MakeCoins(3));
    ASSERT_EQ(inventory.ItemCount(), 1);
    EXPECT_EQ(held->Count(), 5);
    EXPECT_EQ(journal, (std::vector<std::string>{"added Gold", "changed"}));

    journal.clear();
    // The return value is the number really taken. Asking for 0 takes 0 and raises no event, which
    // is why the journal below has a single "changed" before the removal.
    EXPECT_EQ(held->RemoveFromStack(2), 2);
    EXPECT_EQ(held->RemoveFromStack(0), 0);
    EXPECT_EQ(held->Count(), 3);
    // More than the stack holds: the stack is taken whole and the item leaves, its listeners told last.
    EXPECT_EQ(held->RemoveFromStack(5), 3);
    // The pointer to the stack is not used from here on, since the entry has left the inventory.
    EXPECT_EQ(inventory.ItemCount(), 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"changed", "removed Gold", "changed"}));
}

TEST_F(InventoryTest, StackOperationsOnUniqueItemsAreRefused) {
    // A key counts as one unit whatever is asked of it. Adding 2 leaves the count at 1, and
    // removing gives -1, which a caller can tell apart from the 0 of an ordinary stack that gave
    // nothing. Both warnings name the class, not the key's id.
    auto key = ItemKey::CreateItemKey("A", Color::Red);
    key->AddToStack(2);
    EXPECT_EQ(key->RemoveFromStack(1), -1);
    EXPECT_EQ(key->Count(), 1);
    EXPECT_TRUE(
        console().Contains(Engine::LogType::Warning, "Unable to add object to stack ItemKey Is Unique"));
    EXPECT_TRUE(console().Contains(Engine::LogType::Warning,
                                   "Unable to remove objects from stack ItemKey Is Unique"));
}

TEST_F(InventoryTest, KeyIconsAreNamedAfterTheColour) {
    const std::vector<std::pair<Color, std::string>> cases = {{Color::Red, "Key_Red"},
                                                              {Color::Purple, "Key_Purple"},
                                                              {Color::Green, "Key_Green"},
                                                              {Color::Yellow, "Key_Yellow"},
                                                              {Color::Blue, "Key_Blue"}};
    // The key id is the same in each case, so a different icon name can only come from the colour.
    for (const auto& [color, icon] : cases) EXPECT_EQ(ItemKey::CreateItemKey("A", color)->ItemIconId(), icon);
}

TEST_F(InventoryTest, KeyIconsAreLookedUpByKeyId) {
    auto icons = std::make_unique<KeyIconsData>();
    Engine::Texture2D texture(4, 4);
    std::unique_ptr<Engine::Sprite> forest =
        Engine::Sprite::Create(texture, {0.f, 0.f, 4.f, 4.f}, {0.5f, 0.5f});
    ASSERT_TRUE(forest);
    // The table holds a bare pointer, so the sprite and its texture stay alive in this test until
    // the lookups are done.
    icons->keyIcons = {{"Forest", forest.get()}};
    // Ownership of the table passes to Resources here; the static GetIcon finds it by
    // ResourcePath, so registration must come before the first lookup.
    Engine::Resources::Register(KeyIconsData::ResourcePath, std::move(icons));
    EXPECT_EQ(KeyIconsData::GetIcon("Forest"), forest.get());
    // An unknown id gives null and an error that quotes the id, so callers have to cope with a
    // missing icon.
    EXPECT_EQ(KeyIconsData::GetIcon("Desert"), nullptr);
    EXPECT_TRUE(console().Contains(Engine::LogType::Error, "No icon found for key of id \"Desert\""));
}

TEST_F(InventoryTest, TheSavedFormReadsBackIntoTheSameItemsInOrder) {
    Engine::GameObject& bow = Engine::GameObject::CreateTemplate("Bow");
    Engine::Resources::RegisterTemplate("Equipment/Bow", bow);
    inventory.AddItem(*ItemKey::CreateItemKey("Forest", Color::Green));
    inventory.AddItem(*ItemEquipment::CreateItemEquipment("Equipment/Bow"));
    inventory.AddItem(*ItemKey::CreateItemKey("Desert", Color::Yellow));

    // The exact text is compared because field names, field order and tags are what existing saves
    // depend on. Colours are written as numbers, Green as 2 and Yellow as 3, so renumbering the
    // colours would change the meaning of a save. Equipment is written as its template path, not
    // its name.
    const std::string text = Engine::JsonSerializer::ToJson(inventory.GenerateSaveData());
    EXPECT_EQ(text, R"({"items":[{"$type":"ItemKey","stackCount":1,"keyId":"Forest","keyType":2},)"
                    R"({"$type":"ItemEquipment","stackCount":1,"prefabEquipment":"Equipment/Bow"},)"
                    R"({"$type":"ItemKey","stackCount":1,"keyId":"Desert","keyType":3}]})");

    InventorySaveData read;
    ASSERT_TRUE(Engine::JsonSerializer::FromJson(text, read).ok());
    Inventory restored;
    int refreshed = 0;
    // Joined before Load so that its event is counted: three items come back with one refresh, not
    // one per item.
    restored.OnInventoryRefreshed.Add([&] { ++refreshed; });
    restored.Load(read);
    EXPECT_EQ(Ids(restored), (std::vector<std::string>{"Forest", "Bow", "Desert"}));
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(static_cast<ItemKey*>(restored.Items()[2])->KeyType(), Color::Yellow);
    // The path from the save leads back to the very same template object, which works because it
    // is still registered.
    EXPECT_EQ(static_cast<ItemEquipment*>(restored.Items()[1])->PrefabEquipment(), &bow);
    // The saved "Desert" key is yellow and the one asked about is red; the match is by id alone,
    // as with RemoveItem.
    EXPECT_TRUE(read.HaveItem(*ItemKey::CreateItemKey("Desert", Color::Red)));
    EXPECT_FALSE(read.HaveItem(*ItemKey::CreateItemKey("Snow", Color::Red)));

    // A second Load is refused with a warning. Without that rule the three items would be added
    // again and the count would be 6.
    restored.Load(read);
    EXPECT_TRUE(console().Contains(Engine::LogType::Warning, "Trying to load an already loaded inventory"));
    EXPECT_EQ(restored.ItemCount(), 3);
}

TEST_F(InventoryTest, OnlyTheGamesItemClassesAreReadBack) {
    // Unknown tags, a registered class that is no item, a key of no colour and equipment whose template is
    // gone.
    const std::string text =
        R"({"items":[{"$type":"Sword","stackCount":1},{"$type":"Cost","amount":3},)"
        R"({"$type":"ItemKey","keyId":"Forest","keyType":2},{"stackCount":4},)"
        R"({"$type":"ItemKey","keyId":"Sand","keyType":9},{"$type":"ItemEquipment","prefabEquipment":"Equipment/Lost"}]})";
    InventorySaveData read;
    // Bad entries do not fail the read as a whole: it still reports success, and each bad entry is
    // dropped with an error of its own.
    ASSERT_TRUE(Engine::JsonSerializer::FromJson(text, read).ok());
    EXPECT_TRUE(console().Contains(Engine::LogType::Error, "'Sword'"));
    EXPECT_TRUE(console().Contains(Engine::LogType::Error, "'Cost'"));
    EXPECT_TRUE(console().Contains(Engine::LogType::Error, "without its \"$type\""));
    // The three errors above are present before Load runs. The missing template and the colour 9
    // are looked for once it has run, when saved data has been turned into items.
    inventory.Load(read);
    EXPECT_TRUE(console().Contains(Engine::LogType::Error, "\"Equipment/Lost\" names no equipment template"));
    EXPECT_TRUE(console().Contains(Engine::LogType::Error, "Saved key \"Sand\" has no colour 9"));
    // Of six entries one survives. It carries no stackCount in the text, so that field may be left
    // out.
    EXPECT_EQ(Ids(inventory), (std::vector<std::string>{"Forest"}));
}

TEST_F(InventoryTest, ClearingRefreshesWithoutRemovals) {
    inventory.AddItem(*ItemKey::CreateItemKey("A", Color::Red));
    journal.clear();
    // Clearing raises one refresh and no "removed", so a listener that tracks single items must
    // also react to the refresh.
    inventory.Clear();
    EXPECT_EQ(inventory.ItemCount(), 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"refreshed"}));
}

}  // namespace
