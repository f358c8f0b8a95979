/*
 * Checks a controller that plays all music layers at once and switches between them by changing
 * volumes. Controller() builds one with three tracks, and after a step the controller has a child
 * object for each track, whose sources the tests read by index. SwitchTrack starts a cross-fade,
 * the callbacks record its start and end as "from>to", and stepping the world moves it forward.
 * The later tests cover requests made during a fade, deactivation in the middle of one, and bad
 * names or missing tracks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Lifecycle.h"
#include "Tests/Framework/Audio/AudioTestSupport.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Audio/MultiTrackController.h"

namespace Engine::Testing {
namespace {

using Quorvel::Audio::MultiTrackController;

class MultiTrackControllerTest : public World {
protected:
    MultiTrackController& Controller(std::string defaultTrack = "Peace", float volume = 1.f) {
        // Waking is delayed until return, so the controller finds its tracks and settings in place
        // and the callbacks are attached before anything can start.
        Lifecycle::DeferWake wait;
        music = &Make("Music");
        auto& c = music->AddComponent<MultiTrackController>();
        // Peace has two clips, and so two sources that must act as one layer. The order here fixes
        // the child indexes in kPeace, kFight and kDrums; change them together.
        c.tracks = {{"Peace", {&MakeClip("PeaceA", 2.f), &MakeClip("PeaceB", 2.f)}},
                    {"Fight", {&MakeClip("Fight", 2.f)}},
                    {"Drums", {&MakeClip("Drums", 2.f)}}};
        c.constantTrack = "Drums";
        c.defaultTrack = std::move(defaultTrack);
        c.volume = volume;
        c.OnSwitchStarted.Add(
            [this](const std::string& from, const std::string& to) { started.push_back(from + ">" + to); });
        c.OnSwitchEnded.Add(
            [this](const std::string& from, const std::string& to) { ended.push_back(from + ">" + to); });
        return c;
    }
    // Usable only after a step, once the controller has made its children.
    std::vector<AudioSource*> Sources(int track) const {
        return music->transform().GetChild(track)->gameObject().GetComponents<AudioSource>();
    }
    // Looks at the track's first source alone; the second source of Peace is checked separately in
    // the first test.
    float Volume(int track) const { return Sources(track).front()->volume; }
    bool Muted(int track) const { return Sources(track).front()->mute; }

    static constexpr int kPeace = 0, kFight = 1, kDrums = 2;
    GameObject* music = nullptr;
    std::vector<std::string> started, ended;
};

TEST_F(MultiTrackControllerTest, TracksStartTogetherLoopingAndOnlyTheDefaultAndConstantAreHeard) {
    MultiTrackController& c = Controller();
    Step();
    ASSERT_EQ(music->transform().childCount(), 3);
    const char* names[] = {"Track_0_Peace", "Track_1_Fight", "Track_2_Drums"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(music->transform().GetChild(i)->gameObject().name(), names[i]);
    ASSERT_EQ(Sources(kPeace).size(), 2u);
    StepSeconds(0.5f);
    const float t = Sources(kPeace)[0]->time();
    for (int track : {kPeace, kFight, kDrums})
        for (AudioSource* s : Sources(track)) {
            EXPECT_TRUE(s->isPlaying());
            EXPECT_TRUE(s->loop);
            // Layers have to share one playing position, or a fade would move between different
            // places in the music. Silent layers therefore keep running, muted at volume 0,
            // instead of being stopped.
            EXPECT_FLOAT_EQ(s->time(), t) << "every layer runs in step";
        }
    EXPECT_EQ(c.CurrentTrackPlayed(), "Peace");
    EXPECT_FLOAT_EQ(Sources(kPeace)[1]->volume, 1.f);
    EXPECT_FALSE(Sources(kPeace)[1]->mute);
    EXPECT_FLOAT_EQ(Volume(kFight), 0.f);
    EXPECT_TRUE(Muted(kFight));
    EXPECT_FLOAT_EQ(Volume(kDrums), 1.f);
    EXPECT_FALSE(Muted(kDrums));
    EXPECT_EQ(c.AllTracks(), (std::vector<std::string>{"Peace", "Fight", "Drums"}));
}

TEST_F(MultiTrackControllerTest, SwitchCrossFadesAlongTheCurveToTheAuthoredVolume) {
    MultiTrackController& c = Controller("Peace", 0.5f);
    Step();
    EXPECT_FLOAT_EQ(Volume(kPeace), 1.f) << "an immediate play is at full volume, whatever the volume";
    c.SwitchTrack("Fight");
    EXPECT_EQ(started, (std::vector<std::string>{"Peace>Fight"}));
    // The incoming track is unmuted as soon as the switch is made, or the first part of the fade
    // would be lost.
    EXPECT_FALSE(Muted(kFight));
    StepSeconds(0.5f);
    // The ease-in-out curve at its middle: both layers near half of the volume.
    EXPECT_NEAR(Volume(kFight), 0.25f, 0.02f);
    EXPECT_NEAR(Volume(kPeace), 0.25f, 0.02f);
    EXPECT_TRUE(ended.empty());
    // Brings the total to 1.05 s, just past the end of the fade.
    StepSeconds(0.55f);
    EXPECT_EQ(ended, (std::vector<std::string>{"Peace>Fight"}));
    EXPECT_EQ(c.CurrentTrackPlayed(), "Fight");
    EXPECT_FLOAT_EQ(Volume(kFight), 0.5f);
    EXPECT_FLOAT_EQ(Volume(kPeace), 0.f);
    EXPECT_TRUE(Muted(kPeace));
    EXPECT_FLOAT_EQ(Volume(kDrums), 1.f) << "the constant track is never faded";
}

TEST_F(MultiTrackControllerTest, ALinearCurveFadesInStepsThatAlwaysSumToTheVolume) {
    MultiTrackController& c = Controller();
    c.crossFade = AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
    c.transitionDuration = 2.f;
    Step();
    c.SwitchTrack("Fight");
    float last = Volume(kFight);
    // Two seconds are 120 frames, so 110 steps stay inside the fade and the volume must rise in
    // each of them.
    for (int frame = 0; frame < 110; ++frame) {
        Step();
        EXPECT_NEAR(Volume(kFight) + Volume(kPeace), 1.f, 1e-4f);
        EXPECT_GT(Volume(kFight), last);
        last = Volume(kFight);
    }
    // One frame more than the loop has stepped, because the fade is already a frame ahead when the
    // loop begins. The tolerance of 0.001 is well below one frame's share of 1/120, about 0.008.
    EXPECT_NEAR(Volume(kFight), 111.f / 120.f, 1e-3f) << "the elapsed fraction of two seconds";
}

TEST_F(MultiTrackControllerTest, SwitchingToTheCurrentTrackDoesNothing) {
    MultiTrackController& c = Controller();
    Step();
    c.SwitchTrack("Peace");
    // Longer than a whole default fade, so one started by mistake would have shown itself.
    StepSeconds(1.5f);
    EXPECT_TRUE(started.empty());
    EXPECT_FLOAT_EQ(Volume(kPeace), 1.f);
    EXPECT_FALSE(Muted(kPeace));
}

// A combat that ends during the fade into the fight music must bring the peace music back.
TEST_F(MultiTrackControllerTest, ASwitchDuringAFadeIsMadeWhenItEndsTheLatestWins) {
    struct Case {
        const char* what;
        std::vector<std::string> requests;
        std::string finalTrack;
        std::vector<std::string> fades;
    };
    // The first fade is never cut short; a request made during it waits, and a newer one replaces
    // it. When the fade ends, a waiting request for the track just reached needs no further fade,
    // which is why "peace, then fight again" records a single start.
    const Case cases[] = {
        {"back to peace", {"Peace"}, "Peace", {"Peace>Fight", "Fight>Peace"}},
        {"peace, then fight again", {"Peace", "Fight"}, "Fight", {"Peace>Fight"}},
        {"fight twice", {"Fight"}, "Fight", {"Peace>Fight"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The fixture's list outlives each controller, so it is emptied for every case.
        started.clear();
        if (music) DestroyImmediate(music);
        MultiTrackController& c = Controller();
        Step();
        c.SwitchTrack("Fight");
        StepSeconds(0.3f);
        for (const std::string& request : k.requests) c.SwitchTrack(request);
        // Enough for the rest of the first fade and a complete second one, about 1.7 s together.
        StepSeconds(2.5f);
        EXPECT_EQ(started, k.fades);
        EXPECT_EQ(c.CurrentTrackPlayed(), k.finalTrack);
        const int heard = k.finalTrack == "Peace" ? kPeace : kFight;
        const int silent = heard == kPeace ? kFight : kPeace;
        EXPECT_FLOAT_EQ(Volume(heard), 1.f);
        EXPECT_TRUE(Muted(silent));
    }
    EXPECT_FALSE(console().Contains("Already playing a transition"));
}

TEST_F(MultiTrackControllerTest, DeactivatedDuringAFadeItSettlesOnTheLatestRequest) {
    MultiTrackController& c = Controller();
    Step();
    c.SwitchTrack("Fight");
    StepSeconds(0.3f);
    music->SetActive(false);
    // An inactive object gets no more frames to finish its fade, so deactivation completes it at
    // once, with full volume on the target and the old track muted.
    EXPECT_EQ(c.CurrentTrackPlayed(), "Fight");
    EXPECT_FLOAT_EQ(Volume(kFight), 1.f);
    EXPECT_TRUE(Muted(kPeace));
    music->SetActive(true);
    c.SwitchTrack("Peace");
    // The new fade starts within the call. If the interrupted one were still considered running,
    // this request would wait and the last entry would be "Peace>Fight".
    EXPECT_EQ(started.back(), "Fight>Peace") << "a later switch is not held back";
}

TEST_F(MultiTrackControllerTest, FailuresAreReported) {
    {
        MultiTrackController& c = Controller("Nope");
        Step();
        EXPECT_TRUE(console().Contains(LogType::Warning, "<MultiTrackController>Default track Nope invalid"));
        EXPECT_EQ(c.CurrentTrackPlayed(), "Peace") << "the first track with clips stands in";
        c.SwitchTrack("Ghost");
        EXPECT_TRUE(console().Contains(
            LogType::Warning,
            "<MultiTrackController>Unable to find the target track named : Ghost for the transition (Will "
            "blend to a empty)"));
        StepSeconds(1.1f);
        // The unknown name becomes the current track even though it has no sources: Peace fades
        // out and nothing takes its place.
        EXPECT_EQ(c.CurrentTrackPlayed(), "Ghost");
        EXPECT_TRUE(Muted(kPeace));
    }
    {
        // The inner scope ends the delay, so the component without tracks wakes there and the step
        // below lets it report.
        Lifecycle::DeferWake wait;
        Make("Empty").AddComponent<MultiTrackController>();
    }
    Step();
    EXPECT_TRUE(console().Contains(
        LogType::Error, "<MultiTrackController>The component Empty:MultiTrackController have no tracks"));
}

}  // namespace
}  // namespace Engine::Testing
