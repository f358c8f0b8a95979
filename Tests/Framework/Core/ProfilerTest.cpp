/*
 * Checks the profiling scopes and the on-screen frame rate graph. A measuring scope writes its
 * duration to the console when it is destroyed, while the general entry point hands back no scope
 * at all. The overlay stores one sample per frame in a resizable cache, compares rates with a
 * target taken from the application, and draws lines and labels that the tests read back from
 * ImmediateMode.
 */
#include "Z_External/QuorvelFramework/Profile/Profiler.h"

#include <gtest/gtest.h>

#include "Engine/Core/Application.h"
#include "Engine/Rendering/ImmediateMode.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Profile/FramerateProfiler.h"

namespace Engine::Testing {
namespace {

using Quorvel::Profile::FramerateProfiler;
using Quorvel::ProfilerInternal::ProfileScope;

class ProfilerTest : public World {};

TEST_F(ProfilerTest, EntryPointsCostNothingAndAMeasuringScopeLogsItsDuration) {
    int ran = 0;
    {
        auto scope = Quorvel::Profiler::ProfileScope("UpdateCharacter");
        EXPECT_EQ(scope, nullptr);
        ++ran;
    }
    EXPECT_EQ(ran, 1);
    { ProfileScope silent("Quiet"); }
    EXPECT_TRUE(console().lines().empty() || !console().Contains("scope duration"));
    { ProfileScope timed("Pathing", true); }
    const auto messages = console().Messages(LogType::Log);
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.back().find("<Pathing>Pathing scope duration: "), std::string::npos)
        << messages.back();
    EXPECT_EQ(messages.back().substr(messages.back().size() - 3), " ms");
    EXPECT_EQ(ProfileScope("", false).Name(), "Unnamed");
}

TEST_F(ProfilerTest, TheCacheKeepsItsOldSamplesAndNeverShrinksBelowOneSlot) {
    auto& overlay = Make("Fps").AddComponent<FramerateProfiler>();
    Step(3);
    // Three frames have passed and slot 3 holds the newest sample. It must keep its place when the
    // cache grows.
    const float newest = overlay.Samples()[3];
    EXPECT_GT(newest, 0.f);
    overlay.SetCacheSize(400);
    EXPECT_EQ(overlay.Samples().size(), 400u);
    EXPECT_EQ(overlay.Samples()[3], newest);
    // Slots added by growing hold -1 until a frame fills them, so they cannot be taken for a
    // measured rate.
    EXPECT_EQ(overlay.Samples()[399], -1.f);
    overlay.SetCacheSize(2);
    EXPECT_EQ(overlay.Samples().size(), 2u);
    overlay.SetCacheSize(0);
    EXPECT_EQ(overlay.CacheSize(), 1);
    Step(2);  // one slot: every sample lands in it
    EXPECT_GT(overlay.Samples()[0], 0.f);
}

TEST_F(ProfilerTest, ColoursAndTheDrawnGraphFollowTheTarget) {
    auto& overlay = Make("Fps").AddComponent<FramerateProfiler>();
    Step();
    EXPECT_EQ(overlay.targetFPS, 60.f) << "the platform's default pace reads as 60";
    struct Case {
        float fps;
        int colour;
    };
    // With a target of 60, 31 is just above half and gets the second colour, while 30, exactly
    // half, already gets the third.
    for (Case c : {Case{60, 0}, Case{31, 1}, Case{30, 2}, Case{10, 3}})
        EXPECT_EQ(overlay.GetColor(c.fps), overlay.displayColors[static_cast<size_t>(c.colour)]) << c.fps;

    Application::SetTargetFrameRate(30);
    // The target does not change the length of the simulated frames, so the smoothed rate stays at
    // 60. The cache has 300 slots, hence 299 joining lines, although only about 60 frames were
    // sampled.
    Step(60);
    EXPECT_EQ(overlay.targetFPS, 30.f);
    // The outline's six lines, then one line per pair of neighbouring samples.
    EXPECT_EQ(ImmediateMode::lines().size(), 6u + 299u);
    ASSERT_EQ(ImmediateMode::labels().size(), 4u);
    EXPECT_EQ(ImmediateMode::labels()[0].text, "60") << "the smoothed rate of 60 Hz frames";
    EXPECT_EQ(ImmediateMode::labels()[1].text, "30");
    EXPECT_EQ(ImmediateMode::labels()[3].text, "10");
}

}  // namespace
}  // namespace Engine::Testing
