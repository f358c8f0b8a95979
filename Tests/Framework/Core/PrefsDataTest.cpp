/*
 * Checks variables that mirror one entry of the preference store: how each kind is written as
 * text, how it is read back, and who owns a name. A variable reads its entry when constructed and
 * writes only on Save, and a name belongs to one live variable at a time. Tests therefore use
 * inner blocks to end a variable's life before the same name is used again, and Restart to force
 * values to come from the file and not from memory.
 */
#include <gtest/gtest.h>

#include "Engine/Prefs/PreferenceStore.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Data/PrefsData.h"

namespace Engine::Testing {
namespace {

using namespace Quorvel::Data;

class PrefsDataTest : public World {
protected:
    void SetUp() override {
        World::SetUp();
        // The switch is static and one test turns it off, so each test starts by setting it on.
        PrefsData::saveInPrefsStore = true;
    }
    // A restart: the store forgets what it holds in memory and reads its file again.
    void Restart() { PreferenceStore::ReloadForTests(); }
};

TEST_F(PrefsDataTest, StoredTextsOfEveryKind) {
    {
        // These variables live only in this block. Their names must be free again before the
        // second set is constructed below.
        PrefsBool haptics("HapticsEnabled", true);
        EXPECT_TRUE(haptics.value);
        EXPECT_FALSE(PreferenceStore::HasKey("HapticsEnabled")) << "a default is not written until saved";
        haptics.value = false;
        haptics.Save();
        // This is 2^53 + 1, the first whole number a double cannot hold, so a detour through
        // floating point would come back one lower.
        PrefsLong big("Big", 9007199254740993LL);
        big.Save();
        PrefsColor color("Tint", Color{0.5f, 0.25f, 1.f, 1.f});
        color.Save();
        PrefsVector3 spot("Spot", Vector3{1.5f, -2.f, 1e-5f});
        spot.Save();
        PrefsListString areas("VD_AreaVisited", std::vector<std::string>{"North", "South"});
        areas.Save();
        PrefsArrayBool flags("Flags", std::vector<bool>{true, false, true});
        flags.Save();
        // An empty list and a list holding one empty text must stay distinct. Each item is
        // followed by a bar, so the first is stored with no bar at all and the second as a single
        // bar.
        PrefsListString empty("Empty");
        empty.Save();
        PrefsListString blank("Blank", std::vector<std::string>{""});
        blank.Save();
        PrefsFloat volume("Audio_Mixer_Music", 0.15f);
        volume.Save();
    }
    // The fallback 7 differs from both stored forms, so 0 proves that false was written and not
    // that the key is missing.
    EXPECT_EQ(PreferenceStore::GetInt("HapticsEnabled", 7), 0);
    EXPECT_EQ(PreferenceStore::GetString("Big"), "9007199254740993");
    EXPECT_EQ(PreferenceStore::GetString("Tint"), "0.5:0.25:1:1");
    EXPECT_EQ(PreferenceStore::GetString("Spot"), "1.5:-2:1E-05");
    EXPECT_EQ(PreferenceStore::GetString("VD_AreaVisited"), "North|South|");
    EXPECT_EQ(PreferenceStore::GetString("Flags"), "1|0|1|");
    EXPECT_TRUE(PreferenceStore::HasKey("Empty"));
    EXPECT_EQ(PreferenceStore::GetString("Empty", "x"), "");
    EXPECT_EQ(PreferenceStore::GetString("Blank"), "|");
    EXPECT_FLOAT_EQ(PreferenceStore::GetFloat("Audio_Mixer_Music"), 0.15f);

    Restart();
    // The default is the opposite of what was saved, so a false value can only have come from the
    // store.
    PrefsBool haptics("HapticsEnabled", true);
    EXPECT_FALSE(haptics.value);
    PrefsLong big("Big", 0);
    EXPECT_EQ(big.value, 9007199254740993LL);
    PrefsColor color("Tint", Color{});
    EXPECT_EQ(color.value, (Color{0.5f, 0.25f, 1.f, 1.f}));
    PrefsListString areas("VD_AreaVisited");
    EXPECT_EQ(*areas.list, (std::vector<std::string>{"North", "South"}));
    PrefsArrayBool flags("Flags", std::nullopt);
    EXPECT_EQ(*flags.array, (std::vector<bool>{true, false, true}));
    PrefsListString empty("Empty");
    // The stored empty list comes back as a present list with no items, not as an absent one.
    ASSERT_TRUE(empty.list.has_value());
    EXPECT_TRUE(empty.list->empty());
    PrefsListString blank("Blank");
    EXPECT_EQ(*blank.list, (std::vector<std::string>{""}));
    PrefsFloat volume("Audio_Mixer_Music", 1.f);
    EXPECT_FLOAT_EQ(volume.value, 0.15f);
}

TEST_F(PrefsDataTest, ListsWithoutATrailingBarWrongPartCountsAndJunkReadAsPartsZeroOrTheDefault) {
    PreferenceStore::SetString("NoTrailing", "a|b");
    PreferenceStore::SetString("ThreeParts", "1:2:3");
    PreferenceStore::SetString("Junk", "twelve");
    PrefsListString noTrailing("NoTrailing");
    EXPECT_EQ(*noTrailing.list, (std::vector<std::string>{"a", "b"}));
    // The default is all ones, so the zeros below show that three parts instead of four do not
    // fall back to the default. Unparsable text, tested next, does.
    PrefsColor threeParts("ThreeParts", Color{1, 1, 1, 1});
    EXPECT_EQ(threeParts.value, (Color{0, 0, 0, 0})) << "a wrong part count reads as zero";
    PrefsLong junk("Junk", 5);
    EXPECT_EQ(junk.value, 5) << "an unparsable value gives the default";
}

TEST_F(PrefsDataTest, ARefusedDuplicateIsInert) {
    PreferenceStore::SetInt("SampleCurrentLevel", 4);
    PrefsInt first("SampleCurrentLevel", 1);
    EXPECT_EQ(first.value, 4);
    // The name is still held by first, so this one is refused: it takes neither the stored 4 nor
    // its default 9.
    PrefsInt second("SampleCurrentLevel", 9);
    EXPECT_FALSE(second.IsRegistered());
    EXPECT_EQ(second.value, 0) << "a refused variable holds nothing, whatever its default";
    second.value = 77;
    second.Save();
    EXPECT_EQ(PreferenceStore::GetInt("SampleCurrentLevel"), 4) << "and never writes";
    second.Release();
    EXPECT_TRUE(PrefsData::IsRegistered(first)) << "releasing the refused copy keeps the live one";
    // Only the release by the registered owner frees the name, so third can then claim it.
    first.Release();
    PrefsInt third("SampleCurrentLevel", 1);
    EXPECT_TRUE(third.IsRegistered());
}

TEST_F(PrefsDataTest, SwitchOffIgnoresTheStoreAndAVariableThatGoesAwayFreesItsName) {
    PreferenceStore::SetInt("Counter", 3);
    PrefsData::saveInPrefsStore = false;
    {
        // With the switch off the stored 3 is ignored, and Save leaves it as it was. Leaving the
        // block frees the name for the variable constructed later.
        PrefsInt counter("Counter", 10);
        EXPECT_EQ(counter.value, 10);
        counter.value = 11;
        counter.Save();
    }
    EXPECT_EQ(PreferenceStore::GetInt("Counter"), 3);
    PrefsData::saveInPrefsStore = true;
    PrefsInt again("Counter", 10);
    EXPECT_TRUE(again.IsRegistered());
    EXPECT_EQ(again.value, 3);
}

}  // namespace
}  // namespace Engine::Testing
