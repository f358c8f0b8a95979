/*
 * Drives AudioSource through whole frames of the test world and checks play state, clip time and
 * output volume after each stretch. The fixture's clip lasts one second, so its times double as
 * the fraction played, and expected times are frame counts multiplied by kDt. The fixture owns the
 * clip, while sources are given its raw pointer. Listener pause, listener volume and the time
 * scale are static state rather than fields of a source, and the tests change them while sources
 * play.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Engine/Audio/AudioListener.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Time.h"
#include "Tests/Testing/World.h"

namespace Engine::Testing {
namespace {

constexpr float kDt = World::kFrameTime;

class AudioSourceTest : public World {
protected:
    void SetUp() override {
        World::SetUp();
        clip = AudioClip::Create("Clip", 44100, 1, 44100);  // one second
    }

    AudioSource& MakeSource(GameObject& object) {
        auto& source = object.AddComponent<AudioSource>();
        source.clip = clip.get();
        return source;
    }
    AudioSource& MakeSource() { return MakeSource(Make("Speaker")); }

    std::unique_ptr<AudioClip> clip;
};

TEST_F(AudioSourceTest, DelayedPlayCountsAsPlayingWhileItWaits) {
    AudioSource& source = MakeSource();
    source.PlayDelayed(0.5f);
    EXPECT_TRUE(source.isPlaying());
    Step(29);  // 0.483 s: still waiting
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.f);
    EXPECT_FLOAT_EQ(source.outputVolume(), 0.f) << "nothing is heard during the delay";
    Step(6);  // 0.583 s: the clip has run for the part after the delay
    EXPECT_TRUE(source.isPlaying());
    // The delay takes 30 of the 35 frames and is not counted in time(), which leaves 5 frames,
    // about 0.083 s, of the clip.
    EXPECT_NEAR(source.time(), 35 * kDt - 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(source.outputVolume(), 1.f);
}

TEST_F(AudioSourceTest, PauseAndUnPauseKeepTheTime) {
    AudioSource& source = MakeSource();
    source.Play();
    Step(12);
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    const float pausedAt = source.time();
    EXPECT_NEAR(pausedAt, 12 * kDt, 1e-4f);
    Step(20);
    EXPECT_FLOAT_EQ(source.time(), pausedAt);
    source.UnPause();
    EXPECT_TRUE(source.isPlaying());
    Step(6);
    // 12 frames before the pause and 6 after it; the 20 paused frames add nothing.
    EXPECT_NEAR(source.time(), 18 * kDt, 1e-4f);

    source.Play();  // Play restarts; only UnPause resumes
    EXPECT_FLOAT_EQ(source.time(), 0.f);
}

TEST_F(AudioSourceTest, PauseDuringTheDelayKeepsTheRemainingDelay) {
    AudioSource& source = MakeSource();
    source.PlayDelayed(0.25f);
    Step(6);  // 0.1 s of the delay gone
    source.Pause();
    // 60 frames last much longer than the 0.25 s delay, so a delay that kept running while paused
    // would be over before the check below.
    Step(60);
    source.UnPause();
    Step(8);  // 0.133 s more: still 0.017 s short
    EXPECT_FLOAT_EQ(source.time(), 0.f);
    // 16 unpaused frames make 0.267 s, just past the delay.
    Step(2);
    EXPECT_GT(source.time(), 0.f);
}

TEST_F(AudioSourceTest, ANonLoopingClipStopsAtItsEndScaledByPitch) {
    struct Case {
        float pitch;
        bool loop;
        int frames;
        bool playing;
        float time;
    };
    // Clip time moves by pitch times real time: 29 frames at pitch 2 reach 58 * kDt, and 31 would
    // pass the one-second end, so the source stops and its time returns to 0. A looping clip wraps
    // instead: 90 frames are 1.5 s, which reads as 0.5 s. At pitch -1 playback starts from the end
    // and stops on reaching the beginning.
    const Case cases[] = {
        {1.f, false, 59, true, 59 * kDt}, {1.f, false, 61, false, 0.f},      {2.f, false, 29, true, 58 * kDt},
        {2.f, false, 31, false, 0.f},     {0.5f, false, 90, true, 45 * kDt}, {1.f, true, 90, true, 30 * kDt},
        {-1.f, false, 30, true, 0.5f},    {-1.f, false, 61, false, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "pitch " << c.pitch << " loop " << c.loop << " frames " << c.frames);
        AudioSource& source = MakeSource();
        source.pitch = c.pitch;
        source.loop = c.loop;
        source.Play();
        Step(c.frames);
        EXPECT_EQ(source.isPlaying(), c.playing);
        EXPECT_NEAR(source.time(), c.time, 1e-3f);
    }
}

// Starts its source in LateUpdate, the other test source starts in Update of the same frame.
class LateStarter : public Behaviour {
public:
    AudioSource* source = nullptr;
    // A request lasts for one LateUpdate: it is cleared there even when no source is set, so it is
    // not served again in a later frame.
    bool go = false;
    void LateUpdate() override {
        if (go && source) source->Play();
        go = false;
    }
};
class EarlyStarter : public Behaviour {
public:
    AudioSource* source = nullptr;
    bool go = false;
    void Update() override {
        if (go && source) source->Play();
        go = false;
    }
};

TEST_F(AudioSourceTest, SourcesStartedInOneFrameStayInStep) {
    GameObject& band = Make("Band");
    AudioSource& drums = MakeSource(band);
    AudioSource& bass = MakeSource(band);  // several sources on one object
    auto& early = band.AddComponent<EarlyStarter>();
    auto& late = band.AddComponent<LateStarter>();
    early.source = &drums;
    late.source = &bass;
    Step(3);
    // One Step serves both requests, drums in its Update and bass in its LateUpdate.
    early.go = late.go = true;
    Step(1);
    for (int i = 0; i < 40; ++i) {
        Step(1);
        // The times are compared exactly, so the later start call may not cost bass even a
        // fraction of a frame. The loop ends about 0.68 s into the one-second clip, before either
        // source stops by itself.
        ASSERT_EQ(drums.time(), bass.time()) << "frame " << i;
    }
    EXPECT_TRUE(drums.isPlaying());

    bass.Stop();  // each source of the object is its own player
    EXPECT_TRUE(drums.isPlaying());
    EXPECT_FALSE(bass.isPlaying());
}

TEST_F(AudioSourceTest, SoundRunsOnRealTimeAndHoldsForTheListener) {
    AudioSource& source = MakeSource();
    source.loop = true;
    source.Play();
    Time::SetTimeScale(0.f);
    Step(6);
    EXPECT_NEAR(source.time(), 6 * kDt, 1e-4f) << "a paused game still plays its sound";

    AudioListener::SetPause(true);
    Step(30);
    EXPECT_NEAR(source.time(), 6 * kDt, 1e-4f);
    EXPECT_TRUE(source.isPlaying()) << "the listener's pause leaves the source playing";
    EXPECT_FLOAT_EQ(source.outputVolume(), 0.f);
    AudioListener::SetPause(false);
    Step(6);
    EXPECT_NEAR(source.time(), 12 * kDt, 1e-4f);
}

TEST_F(AudioSourceTest, EnablingFollowsPlayOnAwakeAndDisablingStops) {
    GameObject& object = Make("Speaker");
    // The object is inactive before the source is added, so play on awake has not started it and
    // Play is refused with a warning.
    object.SetActive(false);
    AudioSource& source = MakeSource(object);
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(console().Contains(LogType::Warning, "Can not play a disabled audio source on 'Speaker'"));

    object.SetActive(true);
    EXPECT_TRUE(source.isPlaying()) << "play on awake starts it when it comes alive";
    Step(5);
    source.SetEnabled(false);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.f);

    source.playOnAwake = false;
    source.SetEnabled(true);
    EXPECT_FALSE(source.isPlaying());
    source.clip = nullptr;
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(console().Contains(LogType::Warning, "has no clip to play"));
}

TEST_F(AudioSourceTest, OutputVolumeFollowsMuteAndListenerVolume) {
    AudioSource& source = MakeSource();
    source.volume = 0.8f;
    source.Play();
    AudioListener::SetVolume(0.5f);
    // 0.8 * 0.5 = 0.4. No frame runs in between, so a change of the listener's volume counts at
    // once.
    EXPECT_FLOAT_EQ(source.outputVolume(), 0.4f);
    source.mute = true;
    EXPECT_FLOAT_EQ(source.outputVolume(), 0.f);
}

TEST_F(AudioSourceTest, ResetReturnsTheListenerToDefaults) {
    AudioListener::SetPause(true);
    AudioListener::SetVolume(0.2f);
    Application::Reset();
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.f);
}

TEST_F(AudioSourceTest, ADestroyedClipStopsItsSource) {
    AudioSource& source = MakeSource();
    source.Play();
    Step(2);
    // Destroys the clip under a playing source, which has to notice within the next frame.
    clip.reset();
    Step(1);
    EXPECT_FALSE(source.isPlaying());
}

}  // namespace
}  // namespace Engine::Testing
