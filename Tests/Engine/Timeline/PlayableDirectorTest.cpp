/*
 * Plays a three-second chest timeline through PlayableDirector and checks what reaches the scene.
 * On each step the director moves its time by the scaled or unscaled clock, switches bound objects
 * on and off by activation clips, starts animator states, and raises the signal markers it
 * crossed. A signal goes to the SignalReceiver on the object bound to the track, which calls a
 * ChestScene method by name. The fixture records those calls and the director's played, paused and
 * stopped events, and the cases compare both with the time that has passed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Timeline/PlayableDirector.h"
#include "Engine/Timeline/SignalReceiver.h"
#include "Tests/Testing/World.h"

namespace Engine {
namespace {

// Stands for the game's sequence listener: signal methods record what the timeline asked for.
class ChestScene : public Behaviour {
public:
    std::vector<std::string> calls;
    // Not owned; SetUp fills it in, and it has to be set before a signal can call PauseDirector.
    PlayableDirector* director = nullptr;

    void PlayOpenChestAnim() { calls.push_back("PlayOpenChestAnim"); }
    void ChestOpenTimelineFinished() { calls.push_back("ChestOpenTimelineFinished"); }
    void TriggerEvent(const std::string& name) { calls.push_back("TriggerEvent:" + name); }
    // Pauses the director from inside one of its own signals, so Pause is called while a step is
    // still being worked through.
    void PauseDirector() {
        calls.push_back("PauseDirector");
        director->Pause();
    }

    // Reactions name their method as a string, and this description is where the name is looked
    // up. A method left out of the list is reported as missing even though the class has it.
    BOOST_DESCRIBE_CLASS(ChestScene, (Behaviour),
                         (PlayOpenChestAnim, ChestOpenTimelineFinished, TriggerEvent, PauseDirector), (), ())
};
ENGINE_REGISTER_TYPE(ChestScene, Behaviour, "Tests.Timeline.ChestScene")

class PlayableDirectorTest : public Testing::World {
protected:
    static constexpr float kDt = 0.1f;

    void SetUp() override {
        World::SetUp();
        openSignal = std::make_unique<SignalAsset>("PlayOpenChestAnim");
        finishSignal = std::make_unique<SignalAsset>("ChestOpenTimelineFinished");
        timeline = std::make_unique<TimelineAsset>("ChestOpening");
        timeline->duration = 3.0;
        // A clip starts with its start time and its length, so the lid is shown from 1 s to 2 s.
        timeline->AddTrack("Chest Lid", TimelineTrackKind::Activation).clips.push_back({1.0, 1.0, "", -1});
        auto& signals = timeline->AddTrack("Signals", TimelineTrackKind::Signal);
        // The later marker is stored first, so firing in time order cannot come from the order of
        // this list.
        signals.markers = {{1.5, finishSignal.get()}, {0.5, openSignal.get()}};

        lid = &Make("Chest Lid");
        // The lid starts hidden, and that is the state it must return to after its clip or after
        // Stop.
        lid->SetActive(false);
        GameObject& sceneObject = Make("Director");
        scene = &sceneObject.AddComponent<ChestScene>();
        receiver = &sceneObject.AddComponent<SignalReceiver>();
        receiver->AddReaction(*openSignal, *scene, "PlayOpenChestAnim");
        receiver->AddReaction(*finishSignal, *scene, "ChestOpenTimelineFinished");

        director = &Make("Chest Timeline").AddComponent<PlayableDirector>();
        scene->director = director;
        director->playableAsset = timeline.get();
        // Bindings are found by track name, so these strings must match the ones given to
        // AddTrack.
        director->SetGenericBinding("Chest Lid", lid);
        director->SetGenericBinding("Signals", &sceneObject);
        director->played.Add([this](PlayableDirector&) { events.push_back("played"); });
        director->paused.Add([this](PlayableDirector&) { events.push_back("paused"); });
        director->stopped.Add([this](PlayableDirector&) { events.push_back("stopped"); });
    }

    // The fixture owns the assets, while the markers and the director are only handed their
    // addresses, so they have to stay alive for as long as a test plays.
    std::unique_ptr<SignalAsset> openSignal;
    std::unique_ptr<SignalAsset> finishSignal;
    std::unique_ptr<TimelineAsset> timeline;
    GameObject* lid = nullptr;
    ChestScene* scene = nullptr;
    SignalReceiver* receiver = nullptr;
    PlayableDirector* director = nullptr;
    std::vector<std::string> events;
};

TEST_F(PlayableDirectorTest, UnscaledClockPlaysPausesAndResumesWhileTimeIsFrozen) {
    // With the time scale at zero only the unscaled clock can move the director; the last check
    // confirms that game time stood still throughout.
    Time::SetTimeScale(0.f);
    director->timeUpdateMode = DirectorUpdateMode::UnscaledGameTime;
    director->Play();
    EXPECT_EQ(director->state(), PlayState::Playing);

    Step(4, kDt);  // 0.4 s
    EXPECT_TRUE(scene->calls.empty());
    Step(2, kDt);  // 0.6 s
    EXPECT_EQ(scene->calls, (std::vector<std::string>{"PlayOpenChestAnim"}));
    EXPECT_FALSE(lid->activeSelf());
    Step(5, kDt);  // 1.1 s
    EXPECT_TRUE(lid->activeSelf());

    director->Pause();
    EXPECT_EQ(director->state(), PlayState::Paused);
    const double pausedAt = director->time();
    // Two seconds of steps would carry a running timeline past the clip's end at 2 s and the
    // marker at 1.5 s, so a pause that leaks shows up below.
    Step(20, kDt);
    EXPECT_DOUBLE_EQ(director->time(), pausedAt);
    EXPECT_EQ(scene->calls.size(), 1u);
    EXPECT_TRUE(lid->activeSelf());

    director->Resume();
    Step(5, kDt);  // 1.6 s
    EXPECT_EQ(scene->calls, (std::vector<std::string>{"PlayOpenChestAnim", "ChestOpenTimelineFinished"}));
    EXPECT_TRUE(lid->activeSelf());
    Step(5, kDt);  // 2.1 s
    EXPECT_FALSE(lid->activeSelf());
    EXPECT_EQ(scene->calls.size(), 2u);
    // Resume raises played again, and there is no stopped because 2.1 s is still short of the 3 s
    // end.
    EXPECT_EQ(events, (std::vector<std::string>{"played", "paused", "played"}));
    EXPECT_FLOAT_EQ(Time::time(), 0.f);
}

TEST_F(PlayableDirectorTest, ScaledClockStandsStillAtTimeScaleZero) {
    Time::SetTimeScale(0.f);
    director->Play();
    Step(20, kDt);
    EXPECT_DOUBLE_EQ(director->time(), 0.0);
    EXPECT_TRUE(scene->calls.empty());
    Time::SetTimeScale(2.f);
    // Three steps of 0.1 s at double speed make 0.6 s, which passes the 0.5 s marker but not the
    // one at 1.5 s.
    Step(3, kDt);
    EXPECT_NEAR(director->time(), 0.6, 1e-6);
    EXPECT_EQ(scene->calls.size(), 1u);
}

// What one wrap mode should leave behind once the timeline has run past its end.
struct WrapCase {
    DirectorWrapMode mode;
    PlayState stateAfter;
    double timeAfter;
    bool lidActiveAfter;
    std::vector<std::string> eventsAfter;
};

TEST_F(PlayableDirectorTest, HoldKeepsTheLastFrameAndNoneStopsAtTheEnd) {
    // With the clip moved to the end, the last frame shows the lid. Hold must keep it visible,
    // while None must put it back to hidden.
    timeline->tracks[0].clips[0] = {2.0, 1.0, "", -1};  // the lid shows for the last second
    const WrapCase cases[] = {
        {DirectorWrapMode::Hold, PlayState::Playing, 3.0, true, {"played"}},
        {DirectorWrapMode::None, PlayState::Paused, 0.0, false, {"played", "stopped"}},
    };
    for (const auto& c : cases) {
        // Hold leaves the director playing after the first case, so it is stopped before the next
        // one. The records are cleared afterwards because that Stop may add an event of its own.
        director->Stop();
        events.clear();
        scene->calls.clear();
        director->extrapolationMode = c.mode;
        director->Play();
        StepSeconds(2.5f, kDt);
        EXPECT_TRUE(lid->activeSelf());
        // The two stretches come to 4.5 s, well beyond the end at 3 s.
        StepSeconds(2.f, kDt);
        EXPECT_EQ(director->state(), c.stateAfter) << static_cast<int>(c.mode);
        EXPECT_NEAR(director->time(), c.timeAfter, 1e-9) << static_cast<int>(c.mode);
        EXPECT_EQ(lid->activeSelf(), c.lidActiveAfter) << static_cast<int>(c.mode);
        EXPECT_EQ(events, c.eventsAfter) << static_cast<int>(c.mode);
        EXPECT_EQ(scene->calls.size(), 2u) << "each signal once";
    }
}

TEST_F(PlayableDirectorTest, LoopRaisesTheSignalsEveryPass) {
    director->extrapolationMode = DirectorWrapMode::Loop;
    director->Play();
    StepSeconds(7.f, kDt);  // two whole passes and a third up to 1 s
    // Each full pass raises both signals, which makes four, and the third pass has only crossed
    // 0.5 s: five in all.
    EXPECT_EQ(scene->calls.size(), 5u);
    EXPECT_NEAR(director->time(), 1.0, 1e-4);
    EXPECT_EQ(director->state(), PlayState::Playing);
}

TEST_F(PlayableDirectorTest, MarkersCrossedInOneFrameFireInTimeOrderOnce) {
    director->Play();
    // The limit on a frame's length is raised first, so that a single step can carry the whole 2
    // s.
    Time::SetMaximumDeltaTime(5.f);
    Step(1, 2.f);  // 0.5 and 1.5 in one step; authored out of order
    EXPECT_EQ(scene->calls, (std::vector<std::string>{"PlayOpenChestAnim", "ChestOpenTimelineFinished"}));
    Step(1, 0.1f);
    EXPECT_EQ(scene->calls.size(), 2u);

    // A jump raises nothing on its way; the markers after the new time fire as it plays on.
    director->SetTime(0.4);
    EXPECT_EQ(scene->calls.size(), 2u);
    // Going from 0.4 s to 0.6 s crosses the 0.5 s marker again, so a marker that has already fired
    // can fire anew after a jump back.
    Step(1, 0.2f);
    EXPECT_EQ(scene->calls.size(), 3u);
    EXPECT_EQ(scene->calls.back(), "PlayOpenChestAnim");
}

TEST_F(PlayableDirectorTest, StopRevertsActivationAndRestartsFromTheBeginning) {
    director->Play();
    StepSeconds(1.2f, kDt);
    ASSERT_TRUE(lid->activeSelf());
    director->Stop();
    EXPECT_FALSE(lid->activeSelf()) << "back to its state from before the play";
    EXPECT_DOUBLE_EQ(director->time(), 0.0);
    EXPECT_EQ(director->state(), PlayState::Paused);
    // Stopping a director that is already stopped must raise no second event.
    director->Stop();
    EXPECT_EQ(events, (std::vector<std::string>{"played", "stopped"}));

    director->Play();
    StepSeconds(0.6f, kDt);
    EXPECT_EQ(scene->calls, (std::vector<std::string>{"PlayOpenChestAnim", "PlayOpenChestAnim"}));
}

TEST_F(PlayableDirectorTest, AReactionThatPausesHoldsBackTheLaterMarkers) {
    auto pause = std::make_unique<SignalAsset>("Pause");
    // Track 1 is the signal track, the second one added in SetUp. The new marker is last in the
    // list but falls between the other two in time.
    timeline->tracks[1].markers.push_back({1.0, pause.get()});
    receiver->AddReaction(*pause, *scene, "PauseDirector");
    director->Play();
    Time::SetMaximumDeltaTime(5.f);
    // One step crosses 0.5, 1.0 and 1.5 s. The reaction at 1.0 s pauses the director, so the
    // marker at 1.5 s must wait.
    Step(1, 2.f);
    EXPECT_EQ(scene->calls, (std::vector<std::string>{"PlayOpenChestAnim", "PauseDirector"}));
    director->Resume();
    // The marker held back is not lost: it is still due and fires on the next step, however short
    // that is.
    Step(1, 0.01f);
    EXPECT_EQ(scene->calls.back(), "ChestOpenTimelineFinished");
    EXPECT_EQ(scene->calls.size(), 3u);
}

TEST_F(PlayableDirectorTest, ReactionsCarryTheirArgumentAndMissingMethodsAreReportedOnce) {
    auto cameraSignal = std::make_unique<SignalAsset>("SwitchCamera");
    timeline->tracks[1].markers.push_back({0.2, cameraSignal.get()});
    // The authored argument has an int, a float and a string part; TriggerEvent takes a string, so
    // it receives the last one.
    receiver->AddReaction(*cameraSignal, *scene, "TriggerEvent", {0, 0.f, "SwitchCamera"});
    receiver->AddReaction(*cameraSignal, *scene, "GiveChestContent");
    director->extrapolationMode = DirectorWrapMode::Loop;
    director->Play();
    // In 6.5 s of looping the 0.2 s marker is crossed at 0.2, 3.2 and 6.2 s, so the missing method
    // is asked for three times but reported once.
    StepSeconds(6.5f, kDt);
    EXPECT_EQ(scene->calls[0], "TriggerEvent:SwitchCamera");
    EXPECT_EQ(console().Count(LogType::Error), 1);
    EXPECT_TRUE(console().Contains(LogType::Error, "'GiveChestContent'"));
}

TEST_F(PlayableDirectorTest, UnboundTracksAndMissingAssetsAreReported) {
    auto orphan = std::make_unique<TimelineAsset>("Orphan");
    orphan->duration = 1.0;
    orphan->AddTrack("Door", TimelineTrackKind::Activation).clips.push_back({0.0, 1.0, "", -1});
    // This timeline's "Door" track was given no binding, so there is nothing to switch on and a
    // warning names the track.
    director->Play(*orphan);
    StepSeconds(2.f, kDt);
    EXPECT_TRUE(console().Contains(LogType::Warning, "'Door'"));

    PlayableDirector& empty = Make("Empty").AddComponent<PlayableDirector>();
    empty.Play();
    EXPECT_TRUE(console().Contains(LogType::Error, "no timeline asset"));
    EXPECT_EQ(empty.state(), PlayState::Paused);
}

TEST_F(PlayableDirectorTest, PlayOnAwakeStartsWhenTheObjectWakes) {
    GameObject& holder = Make("Intro");
    // The object stays inactive while it is set up, so the asset and the binding are in place by
    // the time it wakes and starts to play.
    holder.SetActive(false);
    auto& intro = holder.AddComponent<PlayableDirector>();
    intro.playableAsset = timeline.get();
    intro.SetGenericBinding("Signals", &scene->gameObject());
    EXPECT_EQ(intro.state(), PlayState::Paused);
    holder.SetActive(true);
    EXPECT_EQ(intro.state(), PlayState::Playing);
    StepSeconds(0.6f, kDt);
    EXPECT_EQ(scene->calls, (std::vector<std::string>{"PlayOpenChestAnim"}));
}

TEST_F(PlayableDirectorTest, AnimationTrackPlaysTheStateWhenItsClipStarts) {
    AnimatorController controller("Door");
    controller.AddParameter("Open", AnimatorControllerParameterType::Trigger);
    auto& base = controller.AddLayer("Base Layer");
    base.states.resize(2);
    base.states[0].name = "Closed";
    base.states[1].name = "Opening";
    GameObject& door = Make("Door");
    Animator& animator = door.AddComponent<Animator>();
    animator.controller = &controller;
    // For an animation track the clip also names the state to play and the layer to play it on,
    // here "Opening" on layer 0 at 1 s.
    timeline->AddTrack("Door Animation", TimelineTrackKind::Animation)
        .clips.push_back({1.0, 1.0, "Opening", 0});
    director->SetGenericBinding("Door Animation", &animator);
    director->Play();
    StepSeconds(0.9f, kDt);
    // Nothing has asked for a state yet, so the animator is in the first one of its layer.
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Closed"));
    StepSeconds(0.2f, kDt);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Opening"));
    // The timeline is at about 1.1 s, inside the clip. If the director played the state on every
    // frame of the clip, "Opening" would replace this at once.
    animator.Play("Closed", 0);
    StepSeconds(0.5f, kDt);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Closed"))
        << "played once, at the clip's start";
}

}  // namespace
}  // namespace Engine
