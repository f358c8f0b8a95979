/*
 * Steps a music player through simulated frames and checks which of its two child sources plays,
 * what the owning object is named and how settings reach both sources. A test builds an asset from
 * clips and hands it to Player, which creates the "Music" object and stores it in the fixture.
 * Source then reads the children of that stored object, so Player has to run first. The object's
 * name serves as a readout of the current clip kind.
 */
#include <gtest/gtest.h>

#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Lifecycle.h"
#include "Tests/Framework/Audio/AudioTestSupport.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Audio/MusicAssetPlayer.h"

namespace Engine::Testing {
namespace {

using Quorvel::Audio::MusicAsset;
using Quorvel::Audio::MusicAssetPlayer;
using Kind = MusicAsset::ClipType;

class MusicAssetPlayerTest : public World {
protected:
    static constexpr float kIntro = 0.51f;  // not a whole number of frames, so float sums cannot tip it

    // Each call creates a separate mixer group, so two assets differ in their output and a routing
    // check can tell them apart. The entries keep their order in the clip list.
    MusicAsset& Asset(std::initializer_list<std::pair<Kind, AudioClip*>> entries,
                      const std::string& name = "Theme") {
        auto& asset = Resources::CreateInstance<MusicAsset>();
        asset.SetName(name);
        for (auto [kind, clip] : entries) asset.clips.push_back({kind, clip});
        asset.output = &Resources::CreateInstance<AudioMixerGroup>();
        return asset;
    }
    MusicAsset& IntroAndLoop() {
        return Asset({{Kind::Intro, &MakeClip("Intro", kIntro)}, {Kind::Loop, &MakeClip("Loop", 1.f)}});
    }
    MusicAssetPlayer& Player(MusicAsset* asset, bool playOnAwake = true) {
        Lifecycle::DeferWake wait;  // the authored values are in place before it wakes
        music = &Make("Music");
        auto& player = music->AddComponent<MusicAssetPlayer>();
        player.musicAsset = asset;
        player.playOnAwake = playOnAwake;
        return player;
    }
    // Needs an earlier Player call and an index of 0 or 1, because child and component are
    // dereferenced unchecked.
    AudioSource& Source(int index) const {
        return *music->transform().GetChild(index)->gameObject().GetComponent<AudioSource>();
    }

    GameObject* music = nullptr;
};

TEST_F(MusicAssetPlayerTest, IntroRunsIntoTheLoopOneFrameBeforeItsEndWithoutAGap) {
    MusicAsset& asset = IntroAndLoop();
    // The deferred wake ends as Player returns, so the children exist and the intro already plays
    // before the first step.
    MusicAssetPlayer& player = Player(&asset);
    ASSERT_EQ(music->transform().childCount(), 2);
    EXPECT_EQ(music->transform().GetChild(0)->gameObject().name(), "Source_01");
    EXPECT_EQ(music->transform().GetChild(1)->gameObject().name(), "Source_02");
    EXPECT_EQ(Source(0).outputAudioMixerGroup.get(), asset.Output());
    EXPECT_EQ(Source(1).outputAudioMixerGroup.get(), asset.Output());
    EXPECT_TRUE(Source(0).isPlaying());
    EXPECT_FALSE(Source(0).loop);

    Step();
    EXPECT_EQ(music->name(), "Music[Intro]");
    int loopStartFrame = -1;
    float introTimeBefore = 0.f;
    for (int frame = 1; frame < 120; ++frame) {
        // Read before the step, because the step that switches sources also stops the intro.
        const float before = Source(0).time();
        Step();
        ASSERT_TRUE(Source(0).isPlaying() || Source(1).isPlaying()) << "silence after frame " << frame;
        if (loopStartFrame < 0 && Source(1).isPlaying()) {
            loopStartFrame = frame;
            introTimeBefore = before;
            EXPECT_FALSE(Source(0).isPlaying()) << "the intro played out its last frame under the loop";
        } else if (loopStartFrame < 0) {
            // Together with the check after the loop this pins the switch to one frame: earlier
            // frames begin below kIntro - kFrameTime, the switching frame begins at or above it.
            EXPECT_LT(before, kIntro - kFrameTime) << "no switch before the intro is one frame from its end";
        }
    }
    ASSERT_GT(loopStartFrame, 0);
    EXPECT_GE(introTimeBefore, kIntro - kFrameTime);
    EXPECT_TRUE(Source(1).loop);
    EXPECT_EQ(player.CurrentSource(), &Source(1));
    EXPECT_EQ(music->name(), "Music[Loop]");
    EXPECT_FALSE(Source(0).isPlaying()) << "a loop is not followed by anything";
    EXPECT_TRUE(player.IsPlaying());
}

TEST_F(MusicAssetPlayerTest, PauseHoldsStopRestartsFromTheStartClip) {
    MusicAssetPlayer& player = Player(&IntroAndLoop());
    // 0.2 s lies inside the 0.51 s intro, while the paused second would carry a running clock to
    // 1.2 s, well past the switch.
    StepSeconds(0.2f);
    player.Pause();
    EXPECT_FALSE(player.IsPlaying());
    const float held = Source(0).time();
    StepSeconds(1.f);
    EXPECT_FLOAT_EQ(Source(0).time(), held) << "a paused player keeps its place";
    EXPECT_FALSE(Source(1).isPlaying()) << "and does not chain to the loop";

    player.Play();
    // About 0.31 s of intro is left after the pause, so one second reaches the loop.
    StepSeconds(1.f);
    EXPECT_TRUE(Source(1).isPlaying());
    player.Stop();
    EXPECT_FALSE(Source(0).isPlaying());
    EXPECT_FALSE(Source(1).isPlaying());
    Step();
    // Stopping during the loop goes back to the start clip at once, before the next Play.
    EXPECT_EQ(music->name(), "Music[Intro]");
    player.Play();
    EXPECT_EQ(player.CurrentSource(), &Source(0));
    EXPECT_EQ(Source(0).clip.get()->name(), "Intro");
    EXPECT_TRUE(Source(0).isPlaying());
}

TEST_F(MusicAssetPlayerTest, ReplacingTheAssetStopsResetsAndRoutes) {
    MusicAssetPlayer& player = Player(&IntroAndLoop());
    StepSeconds(1.f);
    ASSERT_EQ(player.CurrentSource(), &Source(1));

    // Passing false would stop a replaced asset, so continued playback shows that the same asset
    // is not treated as a replacement.
    player.SetMusicAsset(player.Asset(), false);
    EXPECT_TRUE(player.IsPlaying()) << "the same asset changes nothing";
    EXPECT_EQ(player.CurrentSource(), &Source(1));

    MusicAsset& battle = Asset({{Kind::Loop, &MakeClip("Battle", 2.f)}}, "Battle");
    player.SetMusicAsset(&battle, false);
    EXPECT_FALSE(player.IsPlaying());
    // The new clip is already on the first source while the player is still stopped.
    EXPECT_EQ(player.CurrentSource(), &Source(0));
    EXPECT_EQ(Source(0).clip.get()->name(), "Battle");
    EXPECT_TRUE(Source(0).loop);
    EXPECT_EQ(player.Output(), battle.Output());
    EXPECT_EQ(Source(1).outputAudioMixerGroup.get(), battle.Output());
    // The asset is unchanged but the player is stopped, so this call has to start it. Three
    // seconds outlast the 2 s clip and therefore include a wrap.
    player.SetMusicAsset(&battle, true);
    StepSeconds(3.f);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(player.CurrentSource(), &Source(0)) << "a loop-only asset stays on its first source";
    EXPECT_EQ(music->name(), "Music[Loop]");

    player.SetMusicAsset(nullptr, true);
    EXPECT_FALSE(player.IsPlaying()) << "no asset: stopped, and nothing to play";
    Step();
    EXPECT_EQ(music->name(), "Music[-1]");
}

TEST_F(MusicAssetPlayerTest, ADefaultClipPlaysOnceAndTheKindShowsInTheName) {
    MusicAssetPlayer& player = Player(&Asset({{Kind::Default, &MakeClip("Jingle", 0.3f)}}));
    Step();
    EXPECT_EQ(music->name(), "Music[Default]");
    // One second passes the end of the 0.3 s clip and leaves time for a wrong follow-up to start.
    StepSeconds(1.f);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(Source(1).isPlaying()) << "nothing follows a default clip";
}

TEST_F(MusicAssetPlayerTest, VolumeAndMuteReachBothSourcesWithoutAnAssetNothingPlays) {
    MusicAssetPlayer& player = Player(nullptr);
    // Player passed true here, so the component itself cleared the flag when it woke.
    EXPECT_FALSE(player.playOnAwake) << "forced off without an asset";
    EXPECT_FALSE(player.IsPlaying());
    player.SetVolume(0.5f);
    player.SetPriority(7);
    player.SetSpatialBlend(0.25f);
    player.SetMute(true);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(Source(i).volume, 0.5f);
        EXPECT_EQ(Source(i).priority, 7);
        EXPECT_FLOAT_EQ(Source(i).spatialBlend, 0.25f);
        EXPECT_TRUE(Source(i).mute);
    }
    EXPECT_FLOAT_EQ(player.Volume(), 0.5f);
    EXPECT_TRUE(player.Mute());
    player.SetVolume(1.f);
    const std::string text = player.ToString();
    // Compares just the tail and then the start of the text, leaving what lies between open. A
    // volume of 1 prints without decimals.
    EXPECT_EQ(text.substr(text.size() - std::string(":None[Vol:1]").size()), ":None[Vol:1]");
    EXPECT_EQ(text.rfind("Music", 0), 0u);
}

}  // namespace
}  // namespace Engine::Testing
