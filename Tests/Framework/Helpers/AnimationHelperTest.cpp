/*
 * Runs AnimationHelper's queries and FunctionHelper's wait-for-clip-change routine against a small
 * real animator. SetUp builds a three-state controller, attaches it to an object and steps one
 * frame, so each test begins with Walk already playing. State changes are made by setting a
 * trigger and stepping, because the animator takes transitions during a frame.
 */
#include "Z_External/QuorvelFramework/Helper/AnimationHelper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Animation/AnimatorController.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Time.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Helper/FunctionHelper.h"

namespace {

using Engine::AnimationClip;
using Quorvel::Helper::AnimationHelper;
using Quorvel::Helper::FunctionHelper;

// Adds no behaviour of its own; it gives the tests something to start routines on.
struct Host : Engine::Behaviour {};

// Walk (a one-second clip) goes to Jump on the trigger "Go"; Jump goes to the clipless Rest on "Rest".
class AnimationHelperTest : public Engine::Testing::World {
protected:
    void SetUp() override {
        World::SetUp();
        walk = std::make_unique<AnimationClip>("Walk", 1.f, false);
        jump = std::make_unique<AnimationClip>("Jump", 0.5f, false);
        jump->AddEvent({0.25f, "OnTakeOff", 0, 0.f, ""});
        controller = std::make_unique<Engine::AnimatorController>("Hero");
        controller->AddParameter("Go", Engine::AnimatorControllerParameterType::Trigger);
        controller->AddParameter("Rest", Engine::AnimatorControllerParameterType::Trigger);
        auto& base = controller->AddLayer("Base Layer");
        // Walk goes in first and is the state the animator starts in.
        base.states.push_back(State("Walk", walk.get(), "Jump", "Go"));
        base.states.push_back(State("Jump", jump.get(), "Rest", "Rest"));
        base.states.push_back(State("Rest", nullptr, "", ""));
        auto& go = Make("Hero");
        host = &go.AddComponent<Host>();
        animator = &go.AddComponent<Engine::Animator>();
        animator->controller = controller.get();
        Step();
    }
    static Engine::AnimatorState State(std::string name, AnimationClip* clip, std::string to,
                                       std::string trigger) {
        Engine::AnimatorState state;
        state.name = std::move(name);
        state.clip = clip;
        // An empty destination makes a state with no way out, and the trigger is then ignored.
        // Otherwise the state gets one transition with one condition.
        if (!to.empty()) {
            Engine::AnimatorStateTransition transition;
            transition.destinationState = std::move(to);
            transition.conditions.push_back({Engine::AnimatorConditionMode::If, std::move(trigger), 0.f});
            state.transitions.push_back(transition);
        }
        return state;
    }
    // The states and the animator hold raw pointers to these, so the fixture owns them. The
    // controller is declared after the clips and is therefore destroyed before them.
    std::unique_ptr<AnimationClip> walk, jump;
    std::unique_ptr<Engine::AnimatorController> controller;
    Host* host = nullptr;
    Engine::Animator* animator = nullptr;
};

TEST_F(AnimationHelperTest, CurrentClipQueries) {
    EXPECT_EQ(AnimationHelper::GetCurrentPlayedAnimationClip(*animator), walk.get());
    EXPECT_TRUE(AnimationHelper::AnimatorIsPlayingAnimation(*animator, walk.get()));
    EXPECT_TRUE(AnimationHelper::AnimatorIsPlayingAnimation(*animator, "Walk"));
    EXPECT_FALSE(AnimationHelper::AnimatorIsPlayingAnimation(*animator, "Jump"));
    EXPECT_TRUE(AnimationHelper::AnimatorIsPlaying(*animator));
    Step(30);
    // SetUp's frame plus these 30 make 31 frames of 1/60 second on a one-second clip, about 0.517.
    EXPECT_NEAR(AnimationHelper::AnimatorCurrentNormalizedTime(*animator), 31.f / 60.f, 1e-3f);
    // 71 frames in all, about 1.18 seconds, which is past the end of the clip.
    Step(40);
    EXPECT_FALSE(AnimationHelper::AnimatorIsPlaying(*animator));  // a non-looping clip past its end

    // Rest can be reached only through Jump, so the two triggers are set one at a time with a
    // frame for each transition.
    animator->SetTrigger("Go");
    Step();
    animator->SetTrigger("Rest");
    Step();
    // A state without a clip: no current clip, which equals a missing clip and the name "null".
    EXPECT_EQ(AnimationHelper::GetCurrentPlayedAnimationClip(*animator), nullptr);
    EXPECT_TRUE(
        AnimationHelper::AnimatorIsPlayingAnimation(*animator, static_cast<const AnimationClip*>(nullptr)));
    EXPECT_TRUE(AnimationHelper::AnimatorIsPlayingAnimation(*animator, "null"));
    EXPECT_FALSE(AnimationHelper::AnimatorIsPlayingAnimation(*animator, walk.get()));
}

TEST_F(AnimationHelperTest, ControllerClips) {
    // The clips come in the order of their states, and the clipless Rest adds no entry.
    EXPECT_EQ(AnimationHelper::GetAllAnimatorAnimations(*animator),
              (std::vector<std::string>{"Walk", "Jump"}));
    EXPECT_TRUE(AnimationHelper::AnimatorContainsAnimation(*animator, "Jump"));
    // Clip names are compared with case.
    EXPECT_FALSE(AnimationHelper::AnimatorContainsAnimation(*animator, "jump"));
    EXPECT_EQ(AnimationHelper::GetAnimationClip(*animator, "Jump"), jump.get());
    EXPECT_EQ(AnimationHelper::GetAnimationClip(*animator, "Swim"), nullptr);
    // A known clip gives a list of its markers, while an unknown clip gives a null pointer and not
    // an empty list, so callers must check before reading.
    const auto* markers = AnimationHelper::GetAnimationMarkers(*animator, "Jump");
    ASSERT_NE(markers, nullptr);
    ASSERT_EQ(markers->size(), 1u);
    EXPECT_EQ((*markers)[0].functionName, "OnTakeOff");
    EXPECT_EQ(AnimationHelper::GetAnimationMarkers(*animator, "Swim"), nullptr);

    Engine::AnimationCurve curve;
    EXPECT_FLOAT_EQ(AnimationHelper::GetAnimationCurveDuration(curve), 0.f);
    curve.AddKey(0.f, 1.f);
    curve.AddKey(1.5f, 0.f);
    // The length comes from the key times, here 0 to 1.5; an empty curve counts as 0.
    EXPECT_FLOAT_EQ(AnimationHelper::GetAnimationCurveDuration(curve), 1.5f);
}

TEST_F(AnimationHelperTest, DelayedCallAfterTheClipChanges) {
    std::vector<int> calls;
    std::string given;
    const int start = Engine::Time::frameCount();
    // The final "Walk" is the value handed back to the callback, which is why given still reads
    // "Walk" when the animator has moved on to Jump.
    host->StartRoutine(FunctionHelper::WaitForAnimationAndExecute<std::string>(
        *animator,
        [&](std::string clip) {
            given = clip;
            calls.push_back(Engine::Time::frameCount() - start);
        },
        "Walk"));
    // With no clip change the routine just keeps waiting. Nine frames run in total, and the single
    // entry 8 shows that the callback fired once and was not repeated in the ninth.
    Step(5);
    EXPECT_TRUE(calls.empty());
    animator->SetTrigger("Go");
    Step();  // frame 6: the routine still sees Walk; the animator switches after it
    EXPECT_TRUE(calls.empty());
    Step(3);  // frame 7 sees Jump, frame 8 is the extra queue point and calls
    EXPECT_EQ(calls, std::vector<int>{8});
    EXPECT_EQ(given, "Walk");
}

TEST_F(AnimationHelperTest, DelayedCallDroppedWithItsAnimator) {
    bool called = false;
    // The routine runs on a separate object, so it outlives the animator and has to notice the
    // loss itself.
    auto& other = Make("Holder").AddComponent<Host>();
    other.StartRoutine(FunctionHelper::WaitForAnimationAndExecute(*animator, [&] { called = true; }));
    // Lets the routine begin waiting before its animator is taken away. Afterwards it ends with a
    // warning and drops the callback, though the clip it was watching is no longer playing.
    Step(2);
    Engine::Destroy(*animator);
    Step(5);
    EXPECT_FALSE(called);
    EXPECT_TRUE(
        console().Contains(Engine::LogType::Warning, "<FunctionHelper>The animator waited on was destroyed"));
}

}  // namespace
