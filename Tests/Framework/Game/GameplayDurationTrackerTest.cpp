/*
 * Moves a fake wall clock by hand and compares the seconds GameplayDurationTracker reports with
 * what it leaves in PreferenceStore. Two levels of storing are told apart: a value GetInt can read
 * has been set, while one that survives ReloadForTests has also been flushed to the file. Tests
 * that need an earlier run seed it with StoreTotal before the tracker is made. Each reload drops
 * unflushed values, so the order of checks inside a test matters.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Time.h"
#include "Engine/Prefs/PreferenceStore.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Game/GameplayDurationTracker.h"

namespace Engine::Testing {
namespace {

using Quorvel::Game::GameplayDurationTracker;

constexpr const char* kKey = GameplayDurationTracker::TotalGameplayDurationId;
constexpr const char* kProbe = "probe.unflushed";

class GameplayDurationTrackerTest : public World {
protected:
    GameplayDurationTracker& MakeTracker(const std::string& name = "Tracker") {
        return Make(name).AddComponent<GameplayDurationTracker>();
    }
    // Saving and then reloading leaves the store as a fresh process would find it, with nothing
    // pending that could be mistaken for the tracker's own writing.
    static void StoreTotal(int seconds) {
        PreferenceStore::SetInt(kKey, seconds);
        PreferenceStore::Save();
        PreferenceStore::ReloadForTests();
    }
    // An unflushed marker, new each time: it survives a reload only when something flushed the store
    // since it was set.
    void ArmProbe() { PreferenceStore::SetInt(kProbe, ++probe); }
    // The reload also discards an unflushed total, so read plain GetInt values before calling this
    // and arm the probe again afterwards.
    bool FlushedSinceProbe() const {
        PreferenceStore::ReloadForTests();
        return PreferenceStore::GetInt(kProbe) == probe;
    }
    static int FlushedTotal() {
        PreferenceStore::ReloadForTests();
        // The fallback of -1 tells a total that never reached the file from a stored 0.
        return PreferenceStore::GetInt(kKey, -1);
    }

private:
    int probe = 0;
};

TEST_F(GameplayDurationTrackerTest, FirstRunCountsWallClockSecondsFromWake) {
    GameplayDurationTracker& tracker = MakeTracker();
    EXPECT_EQ(tracker.GetTotalGameplaySeconds(), 0);
    WallClock::Advance(12);
    EXPECT_EQ(tracker.GetTotalGameplaySeconds(), 12);
    EXPECT_EQ(tracker.GetCurrentSessionGameplaySeconds(), 12);
    Time::SetTimeScale(0.f);
    WallClock::Advance(3);
    EXPECT_EQ(tracker.GetTotalGameplaySeconds(), 15) << "a game paused by time scale still counts";
}

TEST_F(GameplayDurationTrackerTest, ApplicationPausesAreNotPlayTime) {
    StoreTotal(100);
    GameplayDurationTracker& tracker = MakeTracker();
    WallClock::Advance(30);
    Application::NotifyPause(true);
    // Read without a reload, so this shows that the value was set, not that it was flushed.
    EXPECT_EQ(PreferenceStore::GetInt(kKey), 130) << "the stretch is stored at the pause";
    WallClock::Advance(600);
    // Resuming starts a new session: the total is 100 + 30 + 20 = 150, the session counts just the
    // last 20, and the 600 seconds in between belong to neither.
    Application::NotifyPause(false);
    WallClock::Advance(20);
    EXPECT_EQ(tracker.GetTotalGameplaySeconds(), 150);
    EXPECT_EQ(tracker.GetCurrentSessionGameplaySeconds(), 20);
}

TEST_F(GameplayDurationTrackerTest, TotalCarriesAcrossARestart) {
    StoreTotal(100);
    MakeTracker();
    Step();
    WallClock::Advance(40);
    // Stepping moves engine time, which triggers the periodic store, while the amount stored comes
    // from the wall clock: 100 + 40 = 140.
    StepSeconds(5.f);
    EXPECT_EQ(FlushedTotal(), 140) << "the periodic store flushed";
    // The old instance has to go first, or the next tracker would be refused as a second copy.
    DestroyImmediate(GameplayDurationTracker::Instance()->gameObject());
    PreferenceStore::ReloadForTests();  // the next run reads the file

    GameplayDurationTracker& next = MakeTracker("NextRun");
    EXPECT_EQ(next.GetTotalGameplaySeconds(), 140);
    WallClock::Advance(10);
    EXPECT_EQ(next.GetTotalGameplaySeconds(), 150);
    EXPECT_EQ(next.GetCurrentSessionGameplaySeconds(), 10);
}

TEST_F(GameplayDurationTrackerTest, PeriodicStoreRunsOnUnscaledTimeAndOnlyWhenTheTotalMoved) {
    MakeTracker();
    Time::SetTimeScale(0.f);
    Step();
    ArmProbe();
    WallClock::Advance(7);
    StepSeconds(4.5f);
    EXPECT_FALSE(FlushedSinceProbe()) << "not yet five seconds";

    ArmProbe();
    // 4.5 + 1 seconds crosses the five-second interval even at time scale 0. The stored 7 is the
    // wall-clock advance, not the 5.5 seconds stepped.
    StepSeconds(1.f);
    EXPECT_TRUE(FlushedSinceProbe());
    EXPECT_EQ(PreferenceStore::GetInt(kKey), 7);

    ArmProbe();
    StepSeconds(5.f);
    EXPECT_FALSE(FlushedSinceProbe()) << "an unchanged total is not stored again";

    ArmProbe();
    WallClock::Advance(3);
    StepSeconds(5.f);
    EXPECT_TRUE(FlushedSinceProbe());
    EXPECT_EQ(PreferenceStore::GetInt(kKey), 10);
}

TEST_F(GameplayDurationTrackerTest, WithoutThePeriodicStoreOnlyPauseAndDestroyStoreAndNeitherFlushes) {
    GameplayDurationTracker& tracker = MakeTracker();
    tracker.saveGameplayDurationDuringRuntime = false;
    Step();
    ArmProbe();
    WallClock::Advance(8);
    // Eleven seconds would cover two periodic intervals, so a missing key shows that the flag
    // turned the store off.
    StepSeconds(11.f);
    EXPECT_FALSE(PreferenceStore::HasKey(kKey));

    Application::NotifyPause(true);
    EXPECT_EQ(PreferenceStore::GetInt(kKey), 8);
    Application::NotifyPause(false);
    WallClock::Advance(4);
    DestroyImmediate(tracker.gameObject());
    EXPECT_EQ(PreferenceStore::GetInt(kKey), 12);
    // Kept last because its reload would drop the unflushed 12 (8 from the pause plus 4 after it)
    // checked just above.
    EXPECT_FALSE(FlushedSinceProbe());
}

TEST_F(GameplayDurationTrackerTest, AClockSetBackNeverShrinksTheTotal) {
    StoreTotal(100);
    GameplayDurationTracker& tracker = MakeTracker();
    WallClock::Advance(20);
    // The session would now be 20 - 3600 = -3580 seconds. It is held at 0, so the total falls back
    // to the stored 100 and the 20 seconds gained before are gone too.
    WallClock::Advance(-3600);
    EXPECT_EQ(tracker.GetTotalGameplaySeconds(), 100);
    EXPECT_EQ(tracker.GetCurrentSessionGameplaySeconds(), 0);
    Application::NotifyPause(true);
    EXPECT_EQ(PreferenceStore::GetInt(kKey), 100);
}

TEST_F(GameplayDurationTrackerTest, ARefusedCopyLeavesTheStoredTotalAlone) {
    StoreTotal(100);
    GameplayDurationTracker& tracker = MakeTracker();
    WallClock::Advance(30);
    MakeTracker("Copy");
    Step();  // the copy goes at the end of this frame
    EXPECT_EQ(GameplayDurationTracker::Instance(), &tracker);
    // Still the seeded value: the copy wrote nothing when it went, and a single frame is too short
    // for the first tracker's periodic store.
    EXPECT_EQ(PreferenceStore::GetInt(kKey), 100);
    EXPECT_EQ(tracker.GetTotalGameplaySeconds(), 130);
}

}  // namespace
}  // namespace Engine::Testing
