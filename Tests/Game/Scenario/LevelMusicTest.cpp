// Level music: the region cross-fade frame by frame, the buffered region switch, the silent keep-alive of
// the previous music, overrides and the battle music, the layered fight music and the playlist.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Resources/Resources.h"
#include "Game/Characters/BattleManager.h"
#include "Game/Scenario/BigBattleMusicManager.h"
#include "Game/Scenario/LevelMusicManager.h"
#include "Game/Scenario/MusicPlaylist.h"
#include "Game/World/Director.h"
#include "Tests/Framework/Audio/AudioTestSupport.h"
#include "Tests/Testing/World.h"

namespace {

using Engine::Testing::MakeClip;
using Quorvel::Audio::MusicAsset;
using Quorvel::Audio::MusicAssetPlayer;

// A binary fraction, so every timer reaches zero exactly.
constexpr float kDt = 0.125f;

// Holds three regions with a music each, one without, and a battle music. Tests build a manager on
// top and advance it in steps of kDt, so that timers can be checked at exact frames.
class LevelMusicTest : public Engine::Testing::World {
protected:
    // The base world comes first because the assets are made in it. One test calls this again for
    // each of its cases, so it has to assign every member afresh.
    void SetUp() override {
        World::SetUp();
        meadow = Region("Meadow", &Music("MeadowTheme"));
        forest = Region("Forest", &Music("ForestTheme"));
        lake = Region("Lake", &Music("LakeTheme"));
        silent = Region("Silent", nullptr);
        battle = &Music("BattleTheme");
    }

    MusicAsset& Music(const std::string& name) {
        auto& asset = Engine::Resources::CreateInstance<MusicAsset>();
        asset.SetName(name);
        // One looping clip of 200 s, longer than any test here runs. The playback time therefore
        // doesn't wrap, and a larger time can be read as "kept playing".
        asset.clips.push_back({MusicAsset::ClipType::Loop, &MakeClip(name + "Loop", 200.f)});
        return asset;
    }
    static RegionData Region(const std::string& name, MusicAsset* music) {
        RegionData region;
        region.regionName = name;
        region.regionMusic = music;
        return region;
    }
    LevelMusicManager& Manager() {
        // The guard lasts until the function returns, so the fade curves are in place before the
        // manager wakes.
        Engine::Lifecycle::DeferWake wait;
        auto& manager = Make("LevelMusic").AddComponent<LevelMusicManager>();
        // Straight lines from 0 to 1 make the volume equal to the share of the fade, so expected
        // volumes can be worked out by hand: 0.125 s into a 0.5 s fade-in gives 0.25.
        manager.fadeOut = Engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
        manager.fadeIn = Engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
        return manager;
    }
    // The manager playing the meadow, settled.
    LevelMusicManager& InMeadow() {
        // One step is enough to settle, since the first region plays at once without buffer or
        // fade.
        LevelMusicManager& manager = Manager();
        manager.EnterRegion(&meadow);
        Step(1, kDt);
        return manager;
    }
    // A missing player gives -1, which no real volume equals: the comparison fails with a readable
    // value instead of crashing on null. The two helpers below do the same with "none" and -1.
    static float Volume(const MusicAssetPlayer* player) { return player ? player->Volume() : -1.f; }
    static std::string AssetOf(const MusicAssetPlayer* player) {
        return player && player->Asset() ? player->Asset()->name() : "none";
    }
    static float SourceTime(const MusicAssetPlayer* player) {
        return player && player->CurrentSource() ? player->CurrentSource()->time() : -1.f;
    }

    // The manager is given pointers to these and hands the same pointers back, so they are members
    // that outlive the calls and are compared by address.
    RegionData meadow, forest, lake, silent;
    MusicAsset* battle = nullptr;
};

TEST_F(LevelMusicTest, TwoNamedPlayersAndTheFirstRegionPlaysAtOnceAtFullVolume) {
    LevelMusicManager& manager = Manager();
    ASSERT_EQ(manager.transform().childCount(), 2);
    // rfind with position 0 tests for a prefix. The full name isn't compared because it may go on
    // with the player's state, as the reset log further down shows.
    EXPECT_EQ(manager.transform().GetChild(0)->gameObject().name().rfind("Generated_MusicAsset_Player_0", 0),
              0u);
    EXPECT_EQ(manager.transform().GetChild(1)->gameObject().name().rfind("Generated_MusicAsset_Player_1", 0),
              0u);
    EXPECT_EQ(manager.PlayerAt(0)->Priority(), 128);
    EXPECT_FALSE(manager.CurrentPlayer()->IsPlaying()) << "nothing plays before a region is entered";

    // Both calls come before any music plays. Neither may set a region, or the meadow below would
    // no longer be the first region and would go through the buffer.
    manager.EnterRegion(&silent);
    manager.EnterRegion(nullptr);
    EXPECT_EQ(manager.CurrentRegion(), nullptr) << "a region without music is ignored";

    manager.EnterRegion(&meadow);
    EXPECT_EQ(manager.CurrentRegion(), &meadow);
    EXPECT_EQ(manager.CurrentPlayerIndex(), 0);
    EXPECT_TRUE(manager.CurrentPlayer()->IsPlaying());
    EXPECT_EQ(AssetOf(manager.CurrentPlayer()), "MeadowTheme");
    EXPECT_FLOAT_EQ(Volume(manager.CurrentPlayer()), 1.f);
    // The first region leaves nothing waiting in the buffer: the switch has already happened
    // inside EnterRegion.
    EXPECT_FALSE(manager.SwitchPending());
}

TEST_F(LevelMusicTest, CrossFadeFadesOutAtOnceAndFadesInOnlyAfterTheDelay) {
    LevelMusicManager& manager = InMeadow();
    // Kept by pointer, because the switch makes CurrentPlayer return the other player.
    MusicAssetPlayer* oldPlayer = manager.CurrentPlayer();
    // SwitchRegion is called directly to go round the buffer of EnterRegion, so the fade starts
    // within this call and frame 0 can be checked before any step.
    manager.SwitchRegion(&forest);

    // The switch swaps the index and gives the new player its music silently, without starting it.
    EXPECT_EQ(manager.CurrentPlayerIndex(), 1);
    EXPECT_EQ(manager.OtherPlayer(), oldPlayer);
    EXPECT_EQ(manager.LastRegion(), &meadow);
    EXPECT_EQ(manager.CurrentRegion(), &forest);
    MusicAssetPlayer* newPlayer = manager.CurrentPlayer();
    EXPECT_EQ(AssetOf(newPlayer), "ForestTheme");

    // Frame 0 is the routine's first step inside the switch. Fade-out 1 s on the remaining time, a delay
    // of 0.5 s, then a fade-in of 0.5 s on the elapsed time; at the frame after all three ran out the
    // volumes settle.
    struct Sample {
        int frame;
        float newVolume;
        bool newPlaying;
        float oldVolume;
    };
    // By frame n the timers have lost 0.125 * (n + 1) s. Frame 2 leaves 0.125 s of the delay, so
    // the new music is still off. At frame 3 the delay reaches 0 and the fade-in gains its first
    // 0.125 s in the same frame: 0.125 / 0.5 = 0.25, while the old music is at 1 - 0.5 = 0.5. The
    // fade-in is full at frame 6, the fade-out done at frame 7.
    const std::vector<Sample> samples = {
        {0, 0.f, false, 0.875f}, {1, 0.f, false, 0.75f},  {2, 0.f, false, 0.625f},
        {3, 0.25f, true, 0.5f},  {4, 0.5f, true, 0.375f}, {5, 0.75f, true, 0.25f},
        {6, 1.f, true, 0.125f},  {7, 1.f, true, 0.f},     {8, 1.f, true, 0.f},
    };
    int frame = 0;
    for (const Sample& sample : samples) {
        // Steps only up to the sample's frame, so frame 0 is checked without a step.
        while (frame < sample.frame) {
            Step(1, kDt);
            ++frame;
        }
        EXPECT_FLOAT_EQ(Volume(newPlayer), sample.newVolume) << "frame " << frame;
        EXPECT_EQ(newPlayer->IsPlaying(), sample.newPlaying) << "frame " << frame;
        EXPECT_FLOAT_EQ(Volume(oldPlayer), sample.oldVolume) << "frame " << frame;
        // The frame after all three timers ran out settles the volumes and starts the reset timer.
        EXPECT_EQ(manager.ResetTimerRunning(), frame == 8) << "frame " << frame;
    }
    EXPECT_TRUE(oldPlayer->IsPlaying()) << "the previous music keeps running silently";
}

TEST_F(LevelMusicTest, PreviousMusicRunsSilentlyUntilTheResetAndAQuickReturnResumesItInPlace) {
    LevelMusicManager& manager = InMeadow();
    MusicAssetPlayer* meadowPlayer = manager.CurrentPlayer();
    manager.EnterRegion(&forest);
    // Long enough for the buffer, the cross-fade and the settling frame, after which the reset
    // timer runs.
    StepSeconds(3.f, kDt);
    ASSERT_EQ(AssetOf(manager.CurrentPlayer()), "ForestTheme");
    ASSERT_TRUE(manager.ResetTimerRunning());
    StepSeconds(7.f, kDt);
    const float meadowTime = SourceTime(meadowPlayer);
    // The meadow has been stepped for a little over 10 s. Had it paused when its fade-out ended,
    // its time would have stayed far below 9.
    EXPECT_GT(meadowTime, 9.f) << "still running at volume 0";
    EXPECT_FLOAT_EQ(Volume(meadowPlayer), 0.f);

    manager.EnterRegion(&meadow);
    EXPECT_FALSE(manager.ResetTimerRunning()) << "entering another region stops the reset timer";
    StepSeconds(3.f, kDt);
    // The return swaps back to the player that still holds the meadow, which is why the music can
    // go on. Started afresh, its time would be at most 3 s here.
    EXPECT_EQ(manager.CurrentPlayer(), meadowPlayer);
    EXPECT_GT(SourceTime(meadowPlayer), meadowTime) << "the same asset resumes where it had got to";
    EXPECT_FLOAT_EQ(Volume(meadowPlayer), 1.f);

    // Without a return the previous music is stopped after 30 s, with one log line.
    MusicAssetPlayer* forestPlayer = manager.OtherPlayer();
    ASSERT_TRUE(forestPlayer->IsPlaying());
    // These 28 s, with what the timer ran during the 3 s above, stay below the 30 s limit. The 2.5
    // s that follow pass it: 28 + 2.5 = 30.5.
    StepSeconds(28.f, kDt);
    EXPECT_TRUE(forestPlayer->IsPlaying());
    StepSeconds(2.5f, kDt);
    EXPECT_FALSE(forestPlayer->IsPlaying());
    const auto logs = console().Messages(Engine::LogType::Log);
    // Matched by prefix, as the line continues with the asset and the volume. Exactly one match
    // shows that the reset is done once and not repeated each frame.
    ASSERT_EQ(std::count_if(logs.begin(), logs.end(),
                            [](const std::string& line) {
                                return line.rfind("Reset the last played music Generated_MusicAsset_Player_1",
                                                  0) == 0;
                            }),
              1);
    EXPECT_TRUE(console().Contains(":ForestTheme[Vol:0]"));

    // A new asset on a stopped player starts from its beginning.
    manager.EnterRegion(&lake);
    // The lake goes to the player that had held the forest for over 30 s. A time below 0.2 s shows
    // that nothing of that position is carried over.
    StepSeconds(1.1f, kDt);
    EXPECT_EQ(AssetOf(manager.CurrentPlayer()), "LakeTheme");
    EXPECT_LT(SourceTime(manager.CurrentPlayer()), 0.2f);
}

TEST_F(LevelMusicTest, OnlyTheLatestRegionEnteredDuringTheBufferIsSwitchedTo) {
    struct Case {
        std::string name;
        std::vector<RegionData*> entries;  // 0.375 s apart
        std::string expectedMusic;
    };
    // In the last two cases the second entry must leave the waiting forest in place rather than
    // cancel it.
    const std::vector<Case> cases = {
        {"latest wins", {&forest, &lake}, "LakeTheme"},
        {"return to the current region is ignored", {&forest, &meadow}, "ForestTheme"},
        {"region without music is ignored", {&forest, &silent}, "ForestTheme"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh world so that the manager begins at player 0. SetUp assigns new
        // values to the same region members, so the addresses stored in the cases stay valid.
        World::TearDown();
        SetUp();
        LevelMusicManager& manager = InMeadow();
        for (RegionData* region : c.entries) {
            manager.EnterRegion(region);
            // Three frames after each entry, so the check below comes 0.75 s after the first one.
            StepSeconds(0.375f, kDt);
        }
        EXPECT_EQ(manager.CurrentRegion(), &meadow) << "nothing switches before the buffer";
        StepSeconds(1.f, kDt);
        EXPECT_EQ(AssetOf(manager.CurrentPlayer()), c.expectedMusic);
        // Starting from 0, index 1 fits a single switch; going by way of the forest to the lake
        // would have ended at 0 again.
        EXPECT_EQ(manager.CurrentPlayerIndex(), 1);
    }
}

TEST_F(LevelMusicTest, OverridesIgnoreTrackerEntriesAndRepeatsAndCacheTheRegionTheyReplaced) {
    // Made before the manager, so that the manager finds it by type when it wakes.
    auto& tracker = Make("Hero").AddComponent<RegionTracker>();
    LevelMusicManager& manager = InMeadow();
    ASSERT_EQ(manager.regionTracker.get(), &tracker) << "found by type";
    manager.OverrideCurrentMusic(battle);
    tracker.OnRegionEnter.Raise(forest);
    // Longer than the region buffer, so an entry that had been accepted would have switched by
    // now.
    StepSeconds(1.5f, kDt);
    EXPECT_FALSE(manager.SwitchPending());
    EXPECT_TRUE(manager.OverrideMusicFlag());
    // An override belongs to no region: the current one becomes null and the meadow moves to the
    // cache, ready for the way back.
    EXPECT_EQ(manager.CurrentRegion(), nullptr);
    EXPECT_EQ(manager.CachedRegion(), &meadow);
    EXPECT_EQ(AssetOf(manager.CurrentPlayer()), "BattleTheme");
    const int index = manager.CurrentPlayerIndex();

    manager.OverrideCurrentMusic(battle);
    // The index flips with each switch, so an unchanged index means no new cross-fade.
    EXPECT_EQ(manager.CurrentPlayerIndex(), index) << "the same override again does nothing";

    MusicAsset& intro = Music("IntroTheme");
    // The current region is already null at this point, and that null replaces the meadow in the
    // cache.
    manager.OverrideCurrentMusic(&intro);
    EXPECT_NE(manager.CurrentPlayerIndex(), index) << "another override cross-fades in";
    EXPECT_EQ(manager.CachedRegion(), nullptr) << "one override after another caches no region";

    // The tracker is outside every region and nothing was cached: the flag clears, nothing switches.
    manager.ClearCurrentMusicState();
    EXPECT_FALSE(manager.OverrideMusicFlag());
    EXPECT_EQ(AssetOf(manager.CurrentPlayer()), "IntroTheme");
}

TEST_F(LevelMusicTest, BattleMusicFollowsTheBattlesAndHandsBackAfterItsDelayUnlessAnotherBattleStarts) {
    LevelMusicManager& manager = InMeadow();
    auto& tracker = Make("Hero").AddComponent<RegionTracker>();
    // The tracker is made after the manager here, so it is assigned by hand.
    manager.regionTracker = &tracker;  // outside every region: the cached region is taken back
    Make("Director").AddComponent<Director>();
    auto& fights = Make("Fights").AddComponent<BattleManager>();
    fights.battles.emplace_back();
    // This reference points into the vector; adding another battle later would leave it dangling.
    Battle& fight = fights.battles.front();
    auto& battles = Make("Battles").AddComponent<BigBattleMusicManager>();
    battles.battleMusic = battle;
    // One frame lets the battle music find the battle manager before the first event is raised.
    Step();
    ASSERT_EQ(battles.Battles(), &fights);

    fights.OnBattleStart.Raise(fight);
    StepSeconds(2.f, kDt);
    EXPECT_EQ(AssetOf(manager.CurrentPlayer()), "BattleTheme");
    fights.OnBattleEnd.Raise(fight);
    StepSeconds(1.f, kDt);
    EXPECT_TRUE(manager.OverrideMusicFlag()) << "the battle music goes on through the delay";

    fights.OnBattleStart.Raise(fight);  // a new battle within the delay keeps the battle music
    // The new battle cancels the pending stop. The 3 s that follow put the test 4 s past the first
    // end, so a stop that had survived would show.
    EXPECT_FALSE(battles.StopPending());
    StepSeconds(3.f, kDt);
    EXPECT_TRUE(manager.OverrideMusicFlag());
    EXPECT_EQ(AssetOf(manager.CurrentPlayer()), "BattleTheme");

    fights.OnBattleEnd.Raise(fight);
    // The override still holds at 1.75 s and is gone at 1.75 + 0.5 = 2.25 s, so the delay ends
    // between the two.
    StepSeconds(1.75f, kDt);
    EXPECT_TRUE(manager.OverrideMusicFlag());
    StepSeconds(0.5f, kDt);
    EXPECT_FALSE(manager.OverrideMusicFlag());
    // The region is handed back as soon as the override clears; the music needs the 2 s below to
    // fade in fully.
    EXPECT_EQ(manager.CurrentRegion(), &meadow);
    StepSeconds(2.f, kDt);
    EXPECT_EQ(AssetOf(manager.CurrentPlayer()), "MeadowTheme");
    EXPECT_FLOAT_EQ(Volume(manager.CurrentPlayer()), 1.f);

    // Destroy takes effect during the following step. The flag is false by then, so a handler that
    // still listened would turn it true.
    Engine::Destroy(&battles.gameObject());
    Step();
    fights.OnBattleStart.Raise(fight);
    EXPECT_FALSE(manager.OverrideMusicFlag()) << "a destroyed battle music no longer listens";
    EXPECT_EQ(console().Messages(Engine::LogType::Error), std::vector<std::string>{});
}

TEST_F(LevelMusicTest, BattleMusicWithoutABattleManagerSaysSo) {
    // This world has no BattleManager, so the search comes up empty and has to end in an error
    // log.
    Make("Battles").AddComponent<BigBattleMusicManager>();
    Step();
    EXPECT_TRUE(console().Contains(Engine::LogType::Error, "No BattleManager found in scene"));
}

TEST_F(LevelMusicTest, PlaylistPlaysInOrderAndAnEmptyOneStaysSilent) {
    {
        // The braces end the guard before the first step: the playlist wakes with its clips and a
        // fixed start already set.
        Engine::Lifecycle::DeferWake wait;
        Engine::GameObject& object = Make("Playlist");
        auto& source = object.AddComponent<Engine::AudioSource>();
        // The source must not start by itself; the playlist decides what plays.
        source.playOnAwake = false;
        auto& playlist = object.AddComponent<MusicPlaylist>();
        playlist.randomStart = false;
        playlist.musicClips = {&MakeClip("One", 0.5f), &MakeClip("Two", 0.5f)};
    }
    {
        Engine::Lifecycle::DeferWake wait;
        Engine::GameObject& object = Make("Empty");
        object.AddComponent<Engine::AudioSource>().playOnAwake = false;
        object.AddComponent<MusicPlaylist>();
    }
    Step(1, kDt);
    EXPECT_TRUE(console().Contains("Now playing One"));
    // After 0.875 s the first clip of 0.5 s has ended and the second is playing. After 1.375 s the
    // second has ended too, and the list has wrapped round.
    StepSeconds(0.75f, kDt);
    EXPECT_TRUE(console().Contains("Now playing Two"));
    StepSeconds(0.5f, kDt);
    const auto logs = console().Messages(Engine::LogType::Log);
    // One, Two and One again make at least three lines. The exact count of two below also shows
    // that a clip is logged once per start, not per frame.
    ASSERT_GE(logs.size(), 3u);
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "Now playing One"), 2)
        << "back to the first after the last";
    EXPECT_FALSE(console().Contains("Now playing None")) << "an empty playlist plays nothing";
}

}  // namespace
