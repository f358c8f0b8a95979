/*
 * Checks the tag-filtered log and the settings assets that fall back to a fresh instance when no
 * asset is found. Both keep static state and load through Resources, so a test prepares the assets
 * first, then makes the call that triggers the lookup, and reads the result back from the captured
 * console. The log is reset around each test, and once inside a test, because settings already
 * loaded would otherwise stay in force.
 */
#include <gtest/gtest.h>

#include "Engine/Resources/Resources.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/GlobalSettings.h"
#include "Z_External/QuorvelFramework/Log.h"

namespace Tests {

class JumpSettings : public Quorvel::GlobalSettings<JumpSettings> {
public:
    float jumpHeight = 1.f;
    int lives = 3;
    // GetProperty finds members by the names described here; a member left out of this list would
    // be reported as not existing.
    BOOST_DESCRIBE_CLASS(JumpSettings, (Quorvel::GlobalSettings<JumpSettings>), (jumpHeight, lives), (), ())
};

}  // namespace Tests

ENGINE_REGISTER_TYPE(Tests::JumpSettings, Engine::Object, "Tests.JumpSettings")

namespace Engine::Testing {
namespace {

using Quorvel::DebugLogData;
using Quorvel::Log;

class LogTest : public World {
protected:
    void SetUp() override {
        World::SetUp();
        // Runs after the world is up and before the first message, so that message loads the
        // settings again.
        Log::ResetForTests();
    }
    void TearDown() override {
        Log::ResetForTests();
        World::TearDown();
    }
    // Registers in-memory settings under the path the log loads from. Call it before the first
    // message after a reset, since that message is what reads them.
    void UseSettings(bool enabled, bool useFilters, std::vector<std::string> filters) {
        auto data = std::make_unique<DebugLogData>();
        data->enabled = enabled;
        data->useFilters = useFilters;
        data->filters = std::move(filters);
        Resources::Register("Debug/DebugLogData", std::move(data));
    }
};

TEST_F(LogTest, ShippedSettingsSwitchTheLogOn) {
    Log::LogMsg(Log::MsgType::Msg, "SaveSystem", "saved");
    EXPECT_TRUE(console().Contains(LogType::Log, "[Log]Debug data loaded\n"));
    EXPECT_TRUE(console().Contains(LogType::Log,
                                   "[Log]Debug data :Enabled:True, outputFile:False, useFilters:False\n"));
    EXPECT_TRUE(console().Contains(LogType::Log, "<SaveSystem>saved"));
}

TEST_F(LogTest, WithoutSettingsOnlyTheSetupLinesAreWritten) {
    Resources::SetAssetsRoot(dataFolder());  // an empty folder: no settings asset
    Log::LogMsg(Log::MsgType::Error, "SaveSystem", "lost");
    auto lines = console().Messages(LogType::Log);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"[Log]Load debug data\n", "[Log]Unable to load debug log data\n"}));
    // The Error message itself is dropped: without settings the log stays off whatever the
    // severity.
    EXPECT_EQ(console().Count(LogType::Error), 0);
    Resources::SetAssetsRoot({});
}

TEST_F(LogTest, FiltersLetOnlyTheirTagsThroughAtTheMessagesSeverity) {
    UseSettings(true, true, {"SaveSystem", "AudioManager"});
    auto& context = Make("Speaker");
    Log::LogMsg(Log::MsgType::Warning, "SceneManager", "dropped");
    Log::LogMsg(Log::MsgType::Warning, "AudioManager", "kept", &context);
    EXPECT_TRUE(console().Contains(LogType::Log, "\nFilters:SaveSystem AudioManager \n"));
    EXPECT_FALSE(console().Contains("dropped"));
    auto lines = console().lines();
    // Searches for the exact line, tag included, so severity and context are checked on the kept
    // message and not on one of the setup lines.
    auto kept =
        std::find_if(lines.begin(), lines.end(), [](auto& l) { return l.message == "<AudioManager>kept"; });
    ASSERT_NE(kept, lines.end());
    EXPECT_EQ(kept->type, LogType::Warning);
    EXPECT_EQ(kept->context, "Speaker");

    // The first filters are already loaded, so the new settings only count after a reset.
    Log::ResetForTests();
    UseSettings(true, true, {});
    Log::LogMsg(Log::MsgType::Msg, "Anything", "passes");
    EXPECT_TRUE(console().Contains("<Anything>passes"))
        << "filtering with no filters lets everything through";
}

TEST_F(LogTest, GlobalSettingsFallbacksAndProperties) {
    Tests::JumpSettings& fresh = Tests::JumpSettings::Instance();
    EXPECT_EQ(&fresh, &Tests::JumpSettings::Instance()) << "the same fresh asset on every call";
    // The result is the member's own 1, not the fallback 9, which shows that the property was
    // really read.
    EXPECT_FLOAT_EQ(Tests::JumpSettings::GetProperty<float>("jumpHeight", 9.f), 1.f);
    // lives is an int holding 3; asking for a float gives the fallback 9 and an error, not a
    // converted 3.
    EXPECT_EQ(Tests::JumpSettings::GetProperty<float>("lives", 9.f), 9.f);
    EXPECT_TRUE(console().Contains(
        LogType::Error,
        "<GlobalSettings>The property lives type wanted incoherency (Wanted:float - Current: int)"));
    EXPECT_EQ(Tests::JumpSettings::GetProperty<int>("speed", 2), 2);
    EXPECT_TRUE(console().Contains(LogType::Error,
                                   "<GlobalSettings>The property speed does not exist in JumpSettings"));

    // The failed load also drops the fresh instance cached above. That is why the asset registered
    // next, with a jump height of 4, is found by the following Instance call.
    Tests::JumpSettings::Load("Settings/Nowhere");
    EXPECT_TRUE(console().Contains(
        LogType::Error, "<GlobalSettings>There is no GameSettings[JumpSettings] at : Settings/Nowhere"));
    auto authored = std::make_unique<Tests::JumpSettings>();
    authored->jumpHeight = 4.f;
    Resources::Register("Quorvel/Jump", std::move(authored));
    EXPECT_FLOAT_EQ(Tests::JumpSettings::Instance().jumpHeight, 4.f)
        << "after a failed load the lookup runs again";
    Tests::JumpSettings::LoadInstance(nullptr);
    EXPECT_TRUE(console().Contains(LogType::Warning,
                                   "<GlobalSettings>There is no instance GameSettings[JumpSettings]"));
}

}  // namespace
}  // namespace Engine::Testing
