/*
 * Checks how an animator runs its state machine: which state is current, how time passes in it,
 * when clip events reach their receiver, and how transitions consume triggers and blend. The
 * fixture supplies clips and a small Idle and Attack controller, which tests edit before making a
 * character. They then set parameters or ask for a state, step frames, and read the state infos
 * and the receiver's list of calls. Requests such as Play or SetTrigger are stored and take effect
 * at the next evaluation, so a test steps at least one frame before expecting a new state. Bad
 * references, odd numbers and missing controllers are covered too, mostly through the console.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Tests/Testing/World.h"

namespace Engine {
namespace {

// Receives the clip events of a character the way the game's animator components do.
class HitReceiver : public Behaviour {
public:
    // Calls in the order they arrived, with the argument written into the text, so that a test can
    // compare both at once.
    std::vector<std::string> calls;
    std::vector<float> times;

    // The handlers differ in parameter type on purpose: an event carries an int, a float and a
    // string, and the parameter decides which one is passed.
    void AttackStart(std::string argument) { Note("AttackStart:" + argument); }
    void AttackFinished() { Note("AttackFinished"); }
    void Footstep(int foot) { Note("Footstep:" + std::to_string(foot)); }
    // Recorded in whole hundredths, so that a float argument can be compared as text: 0.75 becomes
    // "Volume:75".
    void Volume(float value) { Note("Volume:" + std::to_string(static_cast<int>(value * 100))); }
    // Switches the animator off from inside one of its own events. It needs an Animator on the
    // same object, which MakeAnimator adds.
    void Fall() { gameObject().GetComponent<Animator>()->SetEnabled(false); }

private:
    void Note(std::string call) {
        calls.push_back(std::move(call));
        times.push_back(Time::time());
    }

    // Clip events name their handler by string, and reflection sees just the methods described
    // here. A new handler has to be added to this list as well.
    BOOST_DESCRIBE_CLASS(HitReceiver, (Behaviour), (AttackStart, AttackFinished, Footstep, Volume, Fall), (),
                         ())
};
ENGINE_REGISTER_TYPE(HitReceiver, Behaviour, "Tests.Animation.HitReceiver")

using P = AnimatorControllerParameterType;

// With no conditions and no exit time set, the transition keeps the defaults of its type; callers
// add what they need to the returned value.
AnimatorStateTransition To(std::string destination, std::vector<AnimatorCondition> conditions = {}) {
    AnimatorStateTransition t;
    t.destinationState = std::move(destination);
    t.conditions = std::move(conditions);
    return t;
}

// The exit time is a fraction of the state and not seconds: 1 is the end of the first pass, and
// 0.75 of a 1 s clip is 0.75 s.
AnimatorStateTransition AtExit(std::string destination, float exitTime = 1.f) {
    AnimatorStateTransition t = To(std::move(destination));
    t.hasExitTime = true;
    t.exitTime = exitTime;
    return t;
}

// Works on a copy, so it can wrap the other helpers. A fixed duration is in seconds; otherwise it
// is a fraction of the source state, so 0.25 of a 2 s source lasts 0.5 s.
AnimatorStateTransition Blended(AnimatorStateTransition t, float duration, bool fixed = true) {
    t.duration = duration;
    t.hasFixedDuration = fixed;
    return t;
}

// Holds while a bool or a trigger is set. The number is a threshold, which matters to the
// comparing modes and not to this one.
AnimatorCondition If(std::string parameter) {
    return {AnimatorConditionMode::If, std::move(parameter), 0.f};
}

AnimatorCondition IfNot(std::string parameter) {
    return {AnimatorConditionMode::IfNot, std::move(parameter), 0.f};
}

// A state without a clip lasts one second, so its normalized time equals the seconds spent in it.
// The loop flag belongs to the state and is separate from the clip's own.
AnimatorState State(std::string name, AnimationClip* clip = nullptr, bool loop = false) {
    AnimatorState s;
    s.name = std::move(name);
    s.clip = clip;
    s.loop = loop;
    return s;
}

class AnimatorTest : public Testing::World {
protected:
    // Twenty frames a second: coarse enough for easy sums, fine enough to stop on either side of
    // an event.
    static constexpr float kDt = 0.05f;

    // Makes the clips but leaves the controller empty, so that a test can add events and layers
    // before an animator sees them.
    void SetUp() override {
        World::SetUp();
        controller = std::make_unique<AnimatorController>("Character");
        idleClip = Clip("Stickman_Idle", 2.f, true);
        attackClip = Clip("Stickman_Attack_Sword_1H", 1.f, true);
        // The fields are the time, the handler's name, and then the int, float and string
        // arguments. This event is the blow that most tests count, 0.4 s into each pass.
        attackClip->AddEvent({0.4f, "AttackStart", 0, 0.f, "blow"});
    }

    // The fixture owns the clip, and the pointer stays valid until the test ends, also across
    // controllers that are replaced in mid-test.
    AnimationClip* Clip(std::string name, float length, bool loop) {
        clips.push_back(std::make_unique<AnimationClip>(std::move(name), length, loop));
        return clips.back().get();
    }

    // Idle <-> Attack on the base layer, driven by the "Attack_Use" trigger and "AttackSpeed".
    void BuildCombatController() {
        // Tests reach the states by index, so Idle must stay 0 and Attack 1. Attack has no way
        // back to Idle here; tests that need one add it.
        controller->AddParameter("Attack_Use", P::Trigger);
        // The default of 1 matters: it multiplies Attack's speed, and at 0 the state would stand
        // still.
        controller->AddParameter("AttackSpeed", P::Float).defaultFloat = 1.f;
        // No transition built here tests this bool. It is there for tests that add their own, and
        // as a parameter that is not a float.
        controller->AddParameter("Harvest", P::Bool);
        auto& base = controller->AddLayer("Base Layer");
        base.states.push_back(State("Idle", idleClip, true));
        base.states.back().transitions.push_back(To("Attack", {If("Attack_Use")}));
        base.states.push_back(State("Attack", attackClip, true));
        base.states.back().speedParameter = "AttackSpeed";
    }

    // Puts the receiver beside the animator so that it gets the clip events, and points the
    // fixture at this newest one. The controller is attached before the first frame runs.
    Animator& MakeAnimator(const std::string& name = "Hero") {
        GameObject& go = Make(name);
        receiver = &go.AddComponent<HitReceiver>();
        Animator& animator = go.AddComponent<Animator>();
        animator.controller = controller.get();
        return animator;
    }

    // Counts exact matches, argument included, on the character made last.
    int Count(const std::string& call) const {
        int n = 0;
        for (auto& c : receiver->calls) n += c == call;
        return n;
    }

    std::unique_ptr<AnimatorController> controller;
    std::vector<std::unique_ptr<AnimationClip>> clips;
    AnimationClip* idleClip = nullptr;
    AnimationClip* attackClip = nullptr;
    HitReceiver* receiver = nullptr;
};

// One row: the value given to "AttackSpeed", the seconds to run, and how many blows should have
// landed by then.
struct SpeedCase {
    float attackSpeed;
    float seconds;
    int expectedHits;
};

TEST_F(AnimatorTest, ClipEventFiresOncePerLoopScaledBySpeedParameter) {
    BuildCombatController();
    // The event sits at 0.4 s of a 1 s looping clip: at speed s it lands at (0.4 + k) / s seconds.
    const SpeedCase cases[] = {{1.f, 0.35f, 0},  {1.f, 0.45f, 1}, {1.f, 2.f, 2}, {1.f, 3.5f, 4},
                               {2.f, 0.15f, 0},  {2.f, 0.25f, 1}, {2.f, 2.f, 4}, {0.5f, 0.75f, 0},
                               {0.5f, 0.85f, 1}, {0.5f, 2.9f, 2}, {0.f, 3.f, 0}};
    for (const auto& c : cases) {
        // Clears away the previous row's character, so that each row starts with a new receiver
        // and a count of zero.
        Application::Reset();
        Animator& animator = MakeAnimator();
        animator.Play("Attack", 0, 0.f);
        animator.SetFloat("AttackSpeed", c.attackSpeed);
        StepSeconds(c.seconds, kDt);
        EXPECT_EQ(Count("AttackStart:blow"), c.expectedHits)
            << "speed " << c.attackSpeed << " after " << c.seconds;
        // Normalized time is not wrapped at the end of a loop: 3.5 s at speed 1 reads 3.5, the
        // whole part being the finished passes.
        EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime(), c.seconds * c.attackSpeed,
                    1e-3f);
        EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).speedMultiplier(), c.attackSpeed);
    }
}

TEST_F(AnimatorTest, EventsAtTheClipEdgesFireOnEntryAndAtEveryLoopEnd) {
    // One event at each end of the clip. In a loop these two moments coincide, so both must fire,
    // in the right order.
    attackClip->AddEvent({0.f, "Footstep", 1, 0.f, ""});
    attackClip->AddEvent({1.f, "AttackFinished", 0, 0.f, ""});
    BuildCombatController();
    Animator& animator = MakeAnimator();
    animator.Play("Attack", 0, 0.f);
    Step(1, kDt);
    EXPECT_EQ(Count("Footstep:1"), 1) << "an event at 0 fires as the state starts";
    StepSeconds(1.9f, kDt);  // to 1.95 s: the end of loop 1 and the start of loop 2 were crossed
    EXPECT_EQ(Count("AttackFinished"), 1);
    EXPECT_EQ(Count("Footstep:1"), 2);
    EXPECT_EQ(Count("AttackStart:blow"), 2);
    // Two frames go from 1.95 s to 2.05 s and so pass the end of the second loop however the sum
    // of frames is rounded.
    Step(2, kDt);
    EXPECT_EQ(Count("AttackFinished"), 2);
    EXPECT_EQ(Count("Footstep:1"), 3);
    const std::vector<std::string> last(receiver->calls.end() - 2, receiver->calls.end());
    EXPECT_EQ(last, (std::vector<std::string>{"AttackFinished", "Footstep:1"}))
        << "the ending loop goes first";
}

TEST_F(AnimatorTest, NonLoopingStateFiresItsEventsOnce) {
    BuildCombatController();
    // The clip itself is still marked as looping, so this also shows that the state's flag is the
    // one that counts.
    controller->layers[0].states[1].loop = false;
    Animator& animator = MakeAnimator();
    animator.Play("Attack", 0, 0.f);
    StepSeconds(3.f, kDt);
    EXPECT_EQ(Count("AttackStart:blow"), 1);
    EXPECT_GT(animator.GetCurrentAnimatorStateInfo(0).normalizedTime(), 1.f) << "time runs on past the end";
}

TEST_F(AnimatorTest, EventArgumentsFollowTheReceiverParameterType) {
    // Each event fills in all three arguments, so a handler given the wrong one would record a
    // different text.
    idleClip->AddEvent({0.1f, "Footstep", 2, 0.75f, "ignored"});
    idleClip->AddEvent({0.2f, "Volume", 2, 0.75f, "ignored"});
    idleClip->AddEvent({0.3f, "AttackStart", 2, 0.75f, "text"});
    BuildCombatController();
    MakeAnimator();
    // Long enough to pass the three events once, and well short of Idle's 2 s loop.
    StepSeconds(0.5f, kDt);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Footstep:2", "Volume:75", "AttackStart:text"}));
}

TEST_F(AnimatorTest, MissingReceiverIsLoggedOncePerName) {
    idleClip->AddEvent({0.1f, "HarvestHit", 0, 0.f, ""});
    idleClip->AddEvent({0.2f, "ConstructionHit", 0, 0.f, ""});
    BuildCombatController();
    MakeAnimator();
    StepSeconds(4.5f, kDt);  // three passes over both events
    // Idle lasts 2 s, so the events come round at 0.1, 2.1 and 4.1 s and at 0.2, 2.2 and 4.2 s:
    // six misses, but one error for each name.
    EXPECT_EQ(console().Count(LogType::Error), 2);
    EXPECT_TRUE(console().Contains(LogType::Error, "'HarvestHit'"));
    EXPECT_TRUE(console().Contains(LogType::Error, "'ConstructionHit'"));
}

TEST_F(AnimatorTest, TriggerTransitionIsConsumedOnce) {
    BuildCombatController();
    // The way back carries no condition, so the end of Attack alone returns to Idle.
    controller->layers[0].states[1].transitions.push_back(AtExit("Idle"));
    controller->layers[0].states[1].loop = false;
    Animator& animator = MakeAnimator();
    Step(1, kDt);
    ASSERT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"));

    animator.SetTrigger("Attack_Use");
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"))
        << "takes effect at the next evaluation";
    Step(1, kDt);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Attack"));
    EXPECT_FALSE(animator.GetBool("Attack_Use")) << "the transition consumed the trigger";

    // Attack is already 0.05 s in, so this takes it past its 1 s end.
    StepSeconds(1.1f, kDt);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    // Idle's transition is tested again on every frame here. A trigger that had not been cleared
    // would start another attack.
    StepSeconds(1.f, kDt);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"))
        << "no second attack without a new trigger";
    EXPECT_EQ(Count("AttackStart:blow"), 1);
}

TEST_F(AnimatorTest, TriggerStaysSetUntilATransitionTestsIt) {
    BuildCombatController();
    controller->layers[0].states[1].transitions.push_back(AtExit("Idle"));
    controller->layers[0].states[1].loop = false;
    Animator& animator = MakeAnimator();
    animator.Play("Attack", 0, 0.f);
    Step(1, kDt);
    animator.SetTrigger("Attack_Use");  // Attack has no transition testing it
    // Attack is at 0.3 s by now, and five evaluations have left the trigger alone. It is cleared
    // by the transition that uses it, not by time passing.
    Step(5, kDt);
    EXPECT_TRUE(animator.GetBool("Attack_Use"));
    StepSeconds(1.f, kDt);  // back to Idle, whose transition takes the waiting trigger
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Attack"));
    EXPECT_FALSE(animator.GetBool("Attack_Use"));

    // Clearing by hand works at once, with no evaluation in between.
    animator.SetTrigger("Attack_Use");
    animator.ResetTrigger("Attack_Use");
    EXPECT_FALSE(animator.GetBool("Attack_Use"));
}

TEST_F(AnimatorTest, AnyStateTransitionsAreTestedBeforeTheStateOwn) {
    controller->AddParameter("Walk", P::Bool);
    controller->AddParameter("Die", P::Trigger);
    auto& base = controller->AddLayer("Base Layer");
    base.states = {State("Idle"), State("Walk"), State("Die")};
    base.states[0].transitions.push_back(To("Walk", {If("Walk")}));
    base.anyStateTransitions.push_back(To("Die", {If("Die")}));
    Animator& animator = MakeAnimator();

    // Both transitions out of Idle are ready in the same frame, so the outcome depends on their
    // order alone.
    animator.SetBool("Walk", true);
    animator.SetTrigger("Die");
    Step(1, kDt);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Die"));
    EXPECT_FALSE(animator.GetBool("Die"));

    // Without the permission to restart itself, the any-state transition leaves Die alone.
    StepSeconds(0.5f, kDt);
    animator.SetTrigger("Die");
    Step(1, kDt);
    // One frame, half a second and one more frame add up to 0.6 in this one-second state. A
    // restart would have read 0.05.
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.6f, 1e-4f);
    EXPECT_TRUE(animator.GetBool("Die")) << "not consumed by a transition that was not taken";

    controller->layers[0].anyStateTransitions[0].canTransitionToSelf = true;
    animator.SetRuntimeAnimatorController(controller.get());  // rebinds the edited controller
    // Play and the trigger wait for the same evaluation. The first frame takes Play and reaches
    // 0.55, and the second takes the transition and starts again from 0.
    animator.Play("Die", 0, 0.5f);
    animator.SetTrigger("Die");
    Step(1, kDt);
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.5f + kDt, 1e-4f)
        << "a Play waiting for the evaluation goes before transitions";
    Step(1, kDt);
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime(), kDt, 1e-4f) << "restarted itself";
}

TEST_F(AnimatorTest, ConditionsCompareNumbersAndAnExitTimeWaits) {
    controller->AddParameter("Speed", P::Float);
    controller->AddParameter("Combo", P::Int);
    auto& base = controller->AddLayer("Base Layer");
    base.states = {State("Idle"), State("Run"), State("Combo"), State("Finisher")};
    // Greater and Less are strict, so a value equal to the threshold does not pass.
    base.states[0].transitions.push_back(To("Run", {{AnimatorConditionMode::Greater, "Speed", 0.5f}}));
    base.states[1].transitions.push_back(To("Idle", {{AnimatorConditionMode::Less, "Speed", 0.1f}}));
    base.states[1].transitions.push_back(To("Combo", {{AnimatorConditionMode::Equals, "Combo", 2.f}}));
    // Needs both the condition and the exit time. Setting "Combo" to 3 meets the first at once,
    // but the state must still reach its half.
    auto finisher = To("Finisher", {{AnimatorConditionMode::NotEqual, "Combo", 2.f}});
    finisher.hasExitTime = true;
    finisher.exitTime = 0.5f;
    base.states[2].transitions.push_back(finisher);
    Animator& animator = MakeAnimator();
    // A state info is a snapshot, so the name is asked for anew on every call.
    auto current = [&] { return animator.GetCurrentAnimatorStateInfo(0).name(); };

    animator.SetFloat("Speed", 0.5f);
    Step(1, kDt);
    EXPECT_EQ(current(), "Idle") << "0.5 is not greater than 0.5";
    animator.SetFloat("Speed", 0.6f);
    Step(1, kDt);
    EXPECT_EQ(current(), "Run");
    animator.SetInteger("Combo", 2);
    Step(1, kDt);
    EXPECT_EQ(current(), "Combo");
    animator.SetInteger("Combo", 3);
    // Combo was entered a frame ago, so this ends at 0.45 s, just short of the exit time. The next
    // 0.2 s cross it.
    StepSeconds(0.4f, kDt);
    EXPECT_EQ(current(), "Combo") << "waits for half of the state";
    StepSeconds(0.2f, kDt);
    EXPECT_EQ(current(), "Finisher");
}

TEST_F(AnimatorTest, LayersAreFoundByNameAndCarryWeights) {
    BuildCombatController();
    controller->AddLayer("Left Arm Override", 0.f).states.push_back(State("Hold"));
    controller->AddLayer("Upper Body Override", 0.25f).states.push_back(State("Harvest"));
    controller->layers[0].defaultWeight = 0.f;  // the first layer weighs 1 whatever is authored
    Animator& animator = MakeAnimator();

    EXPECT_EQ(animator.layerCount(), 3);
    EXPECT_EQ(animator.GetLayerIndex("Base Layer"), 0);
    EXPECT_EQ(animator.GetLayerIndex("Upper Body Override"), 2);
    EXPECT_EQ(animator.GetLayerIndex("Right Arm Override"), -1);
    EXPECT_EQ(animator.GetLayerName(1), "Left Arm Override");
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(0), 1.f);
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(1), 0.f);
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(2), 0.25f);
    // An index past the last layer reads as weight 0 instead of failing.
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(7), 0.f);

    animator.SetLayerWeight(1, 0.85f);
    // The writes to the base layer and to layer -1 have no effect: the base stays at 1, and an
    // index out of range is ignored.
    animator.SetLayerWeight(0, 0.2f);
    animator.SetLayerWeight(-1, 0.5f);
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(1), 0.85f);
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(0), 1.f);

    Step(1, kDt);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(2).IsName("Harvest"));
    // A state answers to its bare name and to its name prefixed with the layer's, but not with
    // that of another layer.
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(2).IsName("Upper Body Override.Harvest"));
    EXPECT_FALSE(animator.GetCurrentAnimatorStateInfo(2).IsName("Base Layer.Harvest"));
    EXPECT_TRUE(animator.HasState(1, "Hold"));
    EXPECT_FALSE(animator.HasState(1, "Harvest"));
}

TEST_F(AnimatorTest, EventsOfAWeightlessLayerStaySilent) {
    BuildCombatController();
    auto& arm = controller->AddLayer("Right Arm Override", 0.f);
    // The base layer stays in Idle, whose clip has no events, so any blow counted here comes from
    // this layer.
    arm.states.push_back(State("Swing", attackClip, true));
    Animator& animator = MakeAnimator();
    StepSeconds(1.f, kDt);
    EXPECT_EQ(Count("AttackStart:blow"), 0);
    animator.SetLayerWeight(1, 0.5f);
    // The layer now has weight, and a further second of a 1 s loop passes the 0.4 s mark once.
    // Half weight is enough: events are not scaled or thinned out.
    StepSeconds(1.f, kDt);
    EXPECT_EQ(Count("AttackStart:blow"), 1);
}

TEST_F(AnimatorTest, PlayAndStateAndClipQueries) {
    BuildCombatController();
    Animator& animator = MakeAnimator();
    // The default state can be queried before any frame has run.
    EXPECT_EQ(animator.GetCurrentAnimatorClipInfo(0)[0].clip, idleClip);
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).length(), 2.f);

    // Layer -1 names no layer; the state is found on the base layer. The start is normalized, so
    // 0.5 is the middle of the clip.
    animator.Play("Attack", -1, 0.5f);
    Step(1, kDt);
    const AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Attack"));
    EXPECT_NEAR(info.normalizedTime(), 0.5f + kDt, 1e-5f);
    EXPECT_TRUE(info.loop());
    EXPECT_EQ(animator.GetCurrentAnimatorClipInfoCount(0), 1);
    EXPECT_EQ(animator.GetCurrentAnimatorClipInfo(0)[0].clip, attackClip);

    // Without a start time, Play on the state already running does not restart it.
    animator.Play("Attack");  // already playing: keeps its time
    Step(1, kDt);
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.5f + 2 * kDt, 1e-5f);
    animator.CrossFade("Idle", 0.25f, 0);
    Step(1, kDt);
    EXPECT_TRUE(animator.IsInTransition(0));
    // The destination advances in its own length: 0.05 s of a 2 s Idle is 0.025.
    EXPECT_NEAR(animator.GetNextAnimatorStateInfo(0).normalizedTime(), kDt / 2.f, 1e-5f);

    animator.Play("Nowhere");
    EXPECT_TRUE(console().Contains(LogType::Warning, "'Nowhere'"));
    // The clips come in the order of their states, and the failed Play has not disturbed the
    // controller.
    EXPECT_EQ(controller->animationClips(), (std::vector<AnimationClip*>{idleClip, attackClip}));
}

TEST_F(AnimatorTest, AnimatorSpeedScalesEveryLayer) {
    BuildCombatController();
    Animator& animator = MakeAnimator();
    animator.Play("Attack", 0, 0.f);
    animator.SetFloat("AttackSpeed", 2.f);
    animator.SetSpeed(0.5f);
    // The speeds multiply: 0.5 for the animator times 2 for the state leaves one clip second for
    // each second of time.
    StepSeconds(1.f, kDt);
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime(), 1.f, 1e-3f);
}

TEST_F(AnimatorTest, MissingOrMistypedParametersAreLoggedOnceAndIgnored) {
    BuildCombatController();
    Animator& animator = MakeAnimator();
    // Three writes to the same missing name make one warning, and writing a float to the bool
    // "Harvest" makes the second. The reads that follow add none.
    for (int i = 0; i < 3; ++i) animator.SetFloat("WalkSpeed", 1.f);
    animator.SetFloat("Harvest", 1.f);
    EXPECT_FLOAT_EQ(animator.GetFloat("WalkSpeed"), 0.f);
    EXPECT_FALSE(animator.GetBool("Harvest"));
    EXPECT_EQ(console().Count(LogType::Warning), 2);
    EXPECT_TRUE(animator.HasParameter("AttackSpeed"));
    EXPECT_FALSE(animator.HasParameter("WalkSpeed"));
}

TEST_F(AnimatorTest, RebindReturnsToTheDefaults) {
    BuildCombatController();
    // Two states, so that the layer can be moved off its default one before the rebind.
    controller->AddLayer("Upper Body Override", 0.3f).states = {State("Rest"), State("Harvest")};
    Animator& animator = MakeAnimator();
    animator.SetFloat("AttackSpeed", 3.f);
    animator.SetBool("Harvest", true);
    animator.SetTrigger("Attack_Use");
    animator.Play("Harvest", 1, 0.f);
    animator.SetLayerWeight(1, 1.f);
    // Lets the waiting Play and the trigger take effect. Without this there would be nothing to
    // undo except stored values.
    Step(10, kDt);
    ASSERT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Attack"));

    // No frame is stepped after this: states, times, parameters and weights must be back at their
    // defaults as soon as the call returns.
    animator.Rebind();
    EXPECT_FLOAT_EQ(animator.GetFloat("AttackSpeed"), 1.f);
    EXPECT_FALSE(animator.GetBool("Harvest"));
    EXPECT_FALSE(animator.GetBool("Attack_Use"));
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.f);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(1).IsName("Rest"));
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(1), 0.3f);
}

TEST_F(AnimatorTest, DisabledAnimatorFiresNothingAndHoldsItsTime) {
    BuildCombatController();
    Animator& animator = MakeAnimator();
    animator.Play("Attack", 0, 0.f);
    Step(1, kDt);
    animator.SetEnabled(false);
    // Parameters can still be written while the animator is disabled, but no transition looks at
    // them.
    animator.SetTrigger("Attack_Use");
    StepSeconds(3.f, kDt);
    EXPECT_EQ(Count("AttackStart:blow"), 0);
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime(), kDt, 1e-5f);

    animator.SetEnabled(true);
    // From 0.05 s this reaches 0.45 s and passes the blow once. Had the three disabled seconds
    // counted, the time and the number of blows would both differ.
    StepSeconds(0.4f, kDt);
    EXPECT_EQ(Count("AttackStart:blow"), 1);

    animator.gameObject().SetActive(false);
    // Two running seconds would have brought two more blows.
    StepSeconds(2.f, kDt);
    EXPECT_EQ(Count("AttackStart:blow"), 1) << "an inactive object's animator is still too";
}

TEST_F(AnimatorTest, AReceiverThatDisablesTheAnimatorStopsTheRestOfTheStep) {
    attackClip->AddEvent({0.5f, "Fall", 0, 0.f, ""});
    attackClip->AddEvent({0.6f, "AttackFinished", 0, 0.f, ""});
    BuildCombatController();
    Animator& animator = MakeAnimator();
    animator.Play("Attack", 0, 0.3f);
    // The frame runs from 0.3 to 0.63, over the events at 0.4, 0.5 and 0.6. The second one
    // disables the animator, so the third must not be delivered, although its time was already
    // crossed.
    Step(1, 0.33f);  // one long frame crosses all three events
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"AttackStart:blow"}));
    EXPECT_FALSE(animator.enabled());
}

TEST_F(AnimatorTest, HumanoidBonesResolveByAuthoredNames) {
    BuildCombatController();
    Animator& animator = MakeAnimator("Stickman");
    GameObject& hips = Make("Bip_Hips", &animator.transform());
    // The head sits two levels below the hips, under a spine that is not mapped, so the search by
    // name has to go through the whole hierarchy.
    GameObject& head = Make("Bip_Head", &Make("Bip_Spine", &hips.transform()).transform());
    animator.humanBones = {{"Bip_Hips", 0}, {"Bip_Head", 10}, {"Bip_LeftHand", 17}};

    EXPECT_TRUE(animator.isHuman());
    EXPECT_EQ(animator.GetBoneTransform(HumanBodyBones::Hips), &hips.transform());
    EXPECT_EQ(animator.GetBoneTransform(HumanBodyBones::Head), &head.transform());
    EXPECT_EQ(animator.GetBoneTransform(HumanBodyBones::Spine), nullptr) << "not mapped";
    EXPECT_EQ(animator.GetBoneTransform(HumanBodyBones::LeftHand), nullptr) << "mapped to a missing object";
    // LastBone marks the end of the range and is no bone, so it gives null like an unmapped one.
    EXPECT_EQ(animator.GetBoneTransform(HumanBodyBones::LastBone), nullptr);
    EXPECT_TRUE(console().Contains(LogType::Warning, "Bip_LeftHand"));

    // The mapping is read from the list as it stands: emptying it changes the answers at once,
    // without a rebind.
    animator.humanBones.clear();
    EXPECT_FALSE(animator.isHuman());
    EXPECT_EQ(animator.GetBoneTransform(HumanBodyBones::Hips), nullptr);
}

TEST_F(AnimatorTest, BrokenControllerReferencesAreReported) {
    controller->AddParameter("Go", P::Trigger);
    auto& base = controller->AddLayer("Base Layer");
    // Names a state the layer does not have. The animator reports it and starts in the first state
    // instead.
    base.defaultState = "Missing";
    base.states = {State("Idle")};
    // The trigger set below meets this condition, so the unknown destination is really put to the
    // test and Idle must hold.
    base.states[0].transitions.push_back(To("Nowhere", {If("Go")}));
    base.states[0].transitions.push_back(To("Idle", {If("Gone")}));
    // "Go" exists but is a trigger, a different fault from a name that is missing, and it is
    // reported in its own words.
    base.states[0].speedParameter = "Go";
    Animator& animator = MakeAnimator();
    animator.SetTrigger("Go");
    Step(3, kDt);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_TRUE(console().Contains(LogType::Error, "'Missing'"));
    EXPECT_TRUE(console().Contains(LogType::Error, "'Nowhere'"));
    EXPECT_TRUE(console().Contains(LogType::Error, "'Gone'"));
    EXPECT_TRUE(console().Contains(LogType::Error, "not a float parameter"));
}

TEST_F(AnimatorTest, AnimatorWithoutControllerAnswersQuietly) {
    GameObject& go = Make("Prop");
    Animator& animator = go.AddComponent<Animator>();
    // Frames pass without a controller to evaluate, and that must count as a normal state of
    // affairs: no layers, empty answers and no errors.
    Step(3, kDt);
    EXPECT_EQ(animator.layerCount(), 0);
    EXPECT_EQ(animator.GetLayerIndex("Base Layer"), -1);
    EXPECT_FALSE(animator.GetCurrentAnimatorStateInfo(0).IsName(""));
    EXPECT_TRUE(animator.GetCurrentAnimatorClipInfo(0).empty());
    EXPECT_EQ(console().Count(LogType::Error), 0);
}

// ---------------------------------------------------------------- timed transitions

TEST_F(AnimatorTest, ATimedTransitionBlendsFromSourceToDestinationOverItsDuration) {
    // The blendSeconds column is the expected length in real seconds, worked out from the other
    // three.
    struct Case {
        const char* what;
        float duration;
        bool fixed;
        float idleSpeed;
        float blendSeconds;
    };
    // A fixed duration ignores the source's speed, while a relative one follows the time the
    // source takes to play: 0.25 * 2 s is 0.5 s, and 0.25 s at double speed.
    const Case cases[] = {
        {"0.2 s fixed", 0.2f, true, 1.f, 0.2f},
        {"0.2 s fixed, whatever the source's speed", 0.2f, true, 2.f, 0.2f},
        {"a quarter of the 2 s source", 0.25f, false, 1.f, 0.5f},
        {"a quarter of the source played at double speed", 0.25f, false, 2.f, 0.25f},
    };
    for (const Case& c : cases) {
        Application::Reset();
        // Each row starts from an empty controller, because BuildCombatController adds to what is
        // there and the row changes Idle's speed and transition.
        controller = std::make_unique<AnimatorController>("Character");
        BuildCombatController();
        controller->layers[0].states[0].speed = c.idleSpeed;
        auto& toAttack = controller->layers[0].states[0].transitions[0];
        toAttack = Blended(toAttack, c.duration, c.fixed);
        Animator& animator = MakeAnimator();
        Step(1, kDt);
        animator.SetTrigger("Attack_Use");
        // Rounded and not cut off, since 0.2 / 0.05 in floats may fall just below 4 and would lose
        // a frame.
        const int frames = static_cast<int>(std::lround(c.blendSeconds / kDt));
        for (int k = 1; k <= frames + 1; ++k) {
            // The transition starts at the beginning of the first frame after the trigger, so k
            // frames later the blend is k * 0.05 s old.
            Step(1, kDt);
            const float elapsed = k * kDt;
            const AnimatorStateInfo current = animator.GetCurrentAnimatorStateInfo(0);
            const AnimatorStateInfo next = animator.GetNextAnimatorStateInfo(0);
            const auto currentClips = animator.GetCurrentAnimatorClipInfo(0);
            const auto nextClips = animator.GetNextAnimatorClipInfo(0);
            ASSERT_EQ(currentClips.size(), 1u) << c.what;
            if (k < frames) {
                const float w = elapsed / c.blendSeconds;
                EXPECT_TRUE(animator.IsInTransition(0)) << c.what << " frame " << k;
                EXPECT_TRUE(current.IsName("Idle"))
                    << c.what << " frame " << k << ": the source stays current";
                // Idle ran one frame before the trigger, hence k + 1, and its 2 s length halves
                // the result. On frame 2 at double speed that is 3 * 0.05 * 2 / 2 = 0.15.
                EXPECT_NEAR(current.normalizedTime(), (k + 1) * kDt * c.idleSpeed / 2.f, 1e-4f) << c.what;
                EXPECT_TRUE(next.IsName("Attack")) << c.what << " frame " << k;
                EXPECT_NEAR(next.normalizedTime(), elapsed, 1e-4f) << c.what;
                EXPECT_EQ(currentClips[0].clip, idleClip);
                // The two weights add up to 1. One frame into a 0.2 s blend the source has 0.75
                // and the destination 0.25.
                EXPECT_NEAR(currentClips[0].weight, 1.f - w, 1e-4f) << c.what << " frame " << k;
                ASSERT_EQ(nextClips.size(), 1u) << c.what;
                EXPECT_EQ(nextClips[0].clip, attackClip);
                EXPECT_NEAR(nextClips[0].weight, w, 1e-4f) << c.what << " frame " << k;
            } else {
                // The blend is over on the frame that reaches its duration, and one more frame is
                // checked after it. Attack keeps the time it gathered while blending in, so its
                // clock is not reset when it becomes current.
                EXPECT_FALSE(animator.IsInTransition(0)) << c.what << " frame " << k;
                EXPECT_TRUE(current.IsName("Attack")) << c.what << " frame " << k;
                EXPECT_NEAR(current.normalizedTime(), elapsed, 1e-4f) << c.what;
                EXPECT_FALSE(next.IsName("Attack")) << c.what << ": no next state after the blend";
                EXPECT_TRUE(next.name().empty()) << c.what;
                EXPECT_EQ(currentClips[0].clip, attackClip);
                EXPECT_FLOAT_EQ(currentClips[0].weight, 1.f) << c.what;
                EXPECT_TRUE(nextClips.empty()) << c.what;
            }
        }
        EXPECT_FALSE(animator.GetBool("Attack_Use")) << c.what << ": taken once";
    }
}

TEST_F(AnimatorTest, BothStatesRaiseEventsDuringTheBlendAndTheSourceFallsSilentAtItsEnd) {
    idleClip->AddEvent({0.27f, "Footstep", 1, 0.f, ""});
    idleClip->AddEvent({0.62f, "Footstep", 2, 0.f, ""});  // Idle is left at 0.45 s, before this one
    attackClip->AddEvent({0.12f, "AttackFinished", 0, 0.f, ""});
    BuildCombatController();
    auto& toAttack = controller->layers[0].states[0].transitions[0];
    toAttack = Blended(toAttack, 0.35f);
    Animator& animator = MakeAnimator();
    // Idle stands at 0.1 s when the trigger is set, so a blend of 0.35 s carries it to 0.45 s.
    Step(2, kDt);
    animator.SetTrigger("Attack_Use");
    StepSeconds(0.35f, kDt);
    EXPECT_FALSE(animator.IsInTransition(0));
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"AttackFinished", "Footstep:1"}))
        << "the destination's event at 0.12 s, then the source's at 0.27 s (0.17 s into the blend)";
    // Attack goes on from 0.35 to 0.9 s and strikes at 0.4. Idle's second footstep, at 0.62 s,
    // would fall into this stretch if the source were still running.
    StepSeconds(0.55f, kDt);
    EXPECT_EQ(receiver->calls,
              (std::vector<std::string>{"AttackFinished", "Footstep:1", "AttackStart:blow"}));
}

TEST_F(AnimatorTest, AnExitTimeTransitionStartsAtItsExitTimeWithinTheFrame) {
    struct Case {
        const char* what;
        float duration;
        bool fixed;
        float blendSeconds;
        bool sourceEventAt09Fires;
    };
    // The source's event is at 0.9 s and the exit at 0.75 s. A 0.1 s blend stops the source at
    // 0.85 s, before the event; a 0.2 s blend lets it reach 0.95 s and fire.
    const Case cases[] = {
        {"instant", 0.f, true, 0.f, false},
        {"0.1 s fixed", 0.1f, true, 0.1f, false},
        {"a fifth of the 1 s source", 0.2f, false, 0.2f, true},
    };
    constexpr float kLongFrame = 0.1f;
    for (const Case& c : cases) {
        Application::Reset();
        controller = std::make_unique<AnimatorController>("Character");
        BuildCombatController();
        controller->layers[0].states[1].loop = false;
        controller->layers[0].states[1].transitions.push_back(
            Blended(AtExit("Idle", 0.75f), c.duration, c.fixed));
        // The clip is shared by the rows, so events added for the previous one have to go, along
        // with the fixture's own blow.
        attackClip->events.clear();
        attackClip->AddEvent({0.9f, "AttackFinished", 0, 0.f, ""});
        Animator& animator = MakeAnimator();
        animator.Play("Attack", 0, 0.f);
        Step(7, kLongFrame);
        EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Attack")) << c.what;
        EXPECT_FALSE(animator.IsInTransition(0)) << c.what << ": 0.7 s, before the exit time";
        for (int j = 0; j < 3; ++j) {
            Step(1, kLongFrame);  // the eighth frame crosses 0.75 s
            // The exit lies in the middle of the eighth frame, which ends at 0.8 s, so 0.05 s
            // already belong to the blend. The three checks fall 0.05, 0.15 and 0.25 s after the
            // exit.
            const float sinceExit = 0.05f + j * kLongFrame;
            const AnimatorStateInfo current = animator.GetCurrentAnimatorStateInfo(0);
            if (sinceExit < c.blendSeconds) {
                EXPECT_TRUE(animator.IsInTransition(0)) << c.what << " " << sinceExit;
                EXPECT_TRUE(current.IsName("Attack")) << c.what;
                EXPECT_NEAR(current.normalizedTime(), 0.75f + sinceExit, 1e-4f) << c.what;
                EXPECT_NEAR(animator.GetNextAnimatorStateInfo(0).normalizedTime(), sinceExit / 2.f, 1e-4f)
                    << c.what << ": Idle (2 s) started at the exit time";
                EXPECT_NEAR(animator.GetNextAnimatorClipInfo(0)[0].weight, sinceExit / c.blendSeconds, 1e-4f)
                    << c.what;
            } else {
                EXPECT_FALSE(animator.IsInTransition(0)) << c.what << " " << sinceExit;
                EXPECT_TRUE(current.IsName("Idle")) << c.what;
                // Idle counts from the exit time and not from the frame that noticed it: 0.25 s
                // into a 2 s clip reads 0.125.
                EXPECT_NEAR(current.normalizedTime(), sinceExit / 2.f, 1e-4f) << c.what;
            }
        }
        EXPECT_EQ(Count("AttackFinished"), c.sourceEventAt09Fires ? 1 : 0)
            << c.what << ": the source plays on only while it blends out";
    }
}

TEST_F(AnimatorTest, CrossFadeBlendsForItsDurationAndPlayOrAnotherCrossFadeCutsItShort) {
    BuildCombatController();
    controller->layers[0].states.push_back(State("Cheer"));  // no clip: one second long
    // An instant way out of Attack, used to see when a destination's own transitions start being
    // tested.
    controller->layers[0].states[1].transitions.push_back(To("Idle", {If("Harvest")}));
    Animator& animator = MakeAnimator();
    Step(1, kDt);

    animator.CrossFade("Attack", 0.25f);  // a quarter of Idle's 2 s
    Step(2, kDt);
    ASSERT_TRUE(animator.IsInTransition(0));
    // The blend lasts 0.25 * 2 = 0.5 s, and two frames are 0.1 s of it, a weight of 0.2.
    EXPECT_NEAR(animator.GetNextAnimatorClipInfo(0)[0].weight, 0.2f, 1e-4f);
    animator.CrossFade("Attack", 0.25f);  // already heading there: the blend goes on
    animator.SetBool("Harvest", true);    // Attack's own transition waits for the blend to end
    Step(1, kDt);
    EXPECT_NEAR(animator.GetNextAnimatorClipInfo(0)[0].weight, 0.3f, 1e-4f);
    EXPECT_NEAR(animator.GetNextAnimatorStateInfo(0).normalizedTime(), 3 * kDt, 1e-4f);
    // Seven more frames complete the ten that make up the 0.5 s blend.
    Step(7, kDt);
    EXPECT_FALSE(animator.IsInTransition(0));
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Attack"));
    Step(1, kDt);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"))
        << "tested again once the blend ended";
    // Cleared so that the next stay in Attack is not ended by the same transition.
    animator.SetBool("Harvest", false);

    // A cross-fade that cuts another short blends on from where that one was heading.
    animator.CrossFade("Attack", 0.5f, 0, 0.5f);  // from Idle over 1 s, into Attack from its middle
    // Attack enters at its middle and gains 0.1 in two frames, reaching 0.6, while Idle is still
    // current.
    Step(2, kDt);
    EXPECT_NEAR(animator.GetNextAnimatorStateInfo(0).normalizedTime(), 0.5f + 2 * kDt, 1e-4f);
    animator.CrossFade("Cheer", 0.1f);  // a tenth of Attack's 1 s
    Step(1, kDt);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Attack"));
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.5f + 3 * kDt, 1e-4f)
        << "the cut blend's destination keeps its time";
    EXPECT_TRUE(animator.GetNextAnimatorStateInfo(0).IsName("Cheer"));
    EXPECT_TRUE(animator.GetNextAnimatorClipInfo(0).empty()) << "Cheer has no clip";
    // One 0.05 s frame is half of the new 0.1 s blend. Attack is now its source, so its weight is
    // what remains, 0.5.
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorClipInfo(0)[0].weight, 0.5f);

    // Play ends a blend at once; a cross-fade of no duration is a Play.
    animator.Play("Idle", 0, 0.f);
    Step(1, kDt);
    EXPECT_FALSE(animator.IsInTransition(0));
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    animator.CrossFade("Attack", 0.f);
    Step(1, kDt);
    EXPECT_FALSE(animator.IsInTransition(0));
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Attack"));
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime(), kDt, 1e-4f);

    animator.CrossFade("Idle", 0.5f);
    Step(1, kDt);
    animator.Rebind();
    EXPECT_FALSE(animator.IsInTransition(0)) << "a rebind drops the blend";
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

// The hero's harvest check: the layer "Upper Body Override" exists and its current state is "Harvest".
TEST_F(AnimatorTest, TheHarvestStateCountsAsCurrentFromTheEndOfItsBlendInToTheEndOfItsBlendOut) {
    AnimationClip* harvestClip = Clip("Stickman_Harvest", 1.f, true);
    harvestClip->AddEvent({0.1f, "Footstep", 9, 0.f, ""});  // a harvest blow
    BuildCombatController();
    // A layer of its own at full weight: the base layer stays in Idle, and the bool moves just
    // this one.
    auto& upper = controller->AddLayer("Upper Body Override", 1.f);
    upper.states = {State("Empty"), State("Harvest", harvestClip, true)};
    upper.states[0].transitions.push_back(Blended(To("Harvest", {If("Harvest")}), 0.25f));
    upper.states[1].transitions.push_back(Blended(To("Empty", {IfNot("Harvest")}), 0.25f));
    Animator& animator = MakeAnimator();
    // Asks about the current state alone. During a blend that is the source, so the answer is
    // false while Harvest fades in and still true while it fades out.
    auto isCurrentlyHarvesting = [&animator] {
        const int layer = animator.GetLayerIndex("Upper Body Override");
        return layer >= 0 && animator.GetCurrentAnimatorStateInfo(layer).IsName("Harvest");
    };
    const int layer = animator.GetLayerIndex("Upper Body Override");
    Step(1, kDt);
    EXPECT_FALSE(isCurrentlyHarvesting());

    animator.SetBool("Harvest", true);
    // A 0.25 s blend takes five frames: four are inside it, and the fifth, stepped after the loop,
    // completes it.
    for (int k = 1; k <= 4; ++k) {
        Step(1, kDt);
        EXPECT_FALSE(isCurrentlyHarvesting()) << "blending in, frame " << k;
        EXPECT_TRUE(animator.IsInTransition(layer)) << k;
        EXPECT_TRUE(animator.GetNextAnimatorStateInfo(layer).IsName("Harvest")) << k;
    }
    Step(1, kDt);
    EXPECT_TRUE(isCurrentlyHarvesting()) << "the blend in ended";
    EXPECT_FALSE(animator.IsInTransition(layer));
    EXPECT_EQ(Count("Footstep:9"), 1) << "the hit at 0.1 s fell inside the blend in";
    StepSeconds(0.7f, kDt);  // Harvest at 0.95 s

    animator.SetBool("Harvest", false);
    // Harvest leaves from 0.95 s and reaches 1.15 s in these four frames, so the event at 1.1 s
    // comes while it is fading.
    for (int k = 1; k <= 4; ++k) {
        Step(1, kDt);
        EXPECT_TRUE(isCurrentlyHarvesting()) << "blending out, frame " << k;
        EXPECT_TRUE(animator.IsInTransition(layer)) << k;
    }
    EXPECT_EQ(Count("Footstep:9"), 2) << "the next hit, at 1.1 s, falls inside the blend out";
    Step(1, kDt);
    EXPECT_FALSE(isCurrentlyHarvesting()) << "the blend out ended";
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(layer).IsName("Empty"));
    // A clip still running would have struck again at 2.1 and 3.1 s.
    StepSeconds(2.f, kDt);
    EXPECT_EQ(Count("Footstep:9"), 2) << "the harvest clip stopped with its blend";
}

TEST_F(AnimatorTest, NumbersThatAreNoneNeitherStallABlendNorPoisonTheTime) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        float duration;
        bool fixed;
        bool hasExitTime;
        float exitTime;
        float idleLength;
    };
    // Three of the five rows put infinity or NaN straight into the transition, and the other two
    // reach it through the length of the source, by which a relative duration is multiplied.
    const Case cases[] = {
        {"an endless blend", kInf, true, false, 1.f, 2.f},
        {"a blend of no number", kNaN, false, false, 1.f, 2.f},
        {"an exit time of no number", 0.1f, true, true, kNaN, 2.f},
        {"a blend by the length of a source whose length is no number", 0.5f, false, false, 1.f, kNaN},
        {"a blend by the length of a source of infinite length", 0.5f, false, false, 1.f, kInf},
    };
    for (const Case& c : cases) {
        Application::Reset();
        idleClip->length = c.idleLength;
        // Gives the animator an event to look for in a clip whose length may be NaN or infinite.
        // How often it fires is not checked.
        idleClip->AddEvent({0.01f, "Footstep", 1, 0.f, ""});
        controller = std::make_unique<AnimatorController>("Character");
        BuildCombatController();
        auto& toAttack = controller->layers[0].states[0].transitions[0];
        toAttack = Blended(toAttack, c.duration, c.fixed);
        toAttack.hasExitTime = c.hasExitTime;
        toAttack.exitTime = c.exitTime;
        Animator& animator = MakeAnimator();
        Step(1, kDt);
        animator.SetTrigger("Attack_Use");
        Step(3, kDt);
        // Three frames are 0.15 s. That covers the row with a valid 0.1 s blend, and the other
        // rows must not be left blending either.
        EXPECT_FALSE(animator.IsInTransition(0)) << c.what;
        EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Attack")) << c.what;
        // The tolerance is a little over one frame, so the transition may begin a frame late, but
        // a NaN time fails the comparison.
        EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime(), 3 * kDt, 0.051f) << c.what;
        // The clip outlives the row, so its events would otherwise pile up from one row to the
        // next.
        idleClip->events.clear();
    }
    idleClip->length = 2.f;
}

}  // namespace
}  // namespace Engine
