/*
 * Drives delayed calls and interpolation routines through a simulated frame loop and pins the
 * frame on which their callbacks run. The tests start routines on a behaviour, advance the clock
 * by whole frames or by seconds, and compare what the callbacks recorded. Frame offsets are
 * counted from the moment the callback is created, so it has to be created in the same step that
 * starts the routine. Time scale and frame length are changed between steps to separate scaled,
 * real and frame-counted waits.
 */
#include "Z_External/QuorvelFramework/Helper/FunctionHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Time.h"
#include "Tests/Testing/World.h"

namespace {

using Quorvel::Helper::FunctionHelper;
using Queue = FunctionHelper::EExecutionQueue;

// Hosts the routines; can start one from inside its own Update, and records the phase of each call.
class Host : public Engine::Behaviour {
public:
    std::function<void()> onUpdate;
    bool inUpdate = false;

protected:
    void Update() override {
        inUpdate = true;
        // The exchange empties onUpdate before the call, so the function runs in one Update only,
        // and a new one set from inside the call is not overwritten.
        if (onUpdate) std::exchange(onUpdate, nullptr)();
        inUpdate = false;
    }
};

class FunctionHelperTest : public Engine::Testing::World {
protected:
    void SetUp() override {
        World::SetUp();
        host = &Make("Host").AddComponent<Host>();
        Step();  // start the host and give every later frame a known frame time
    }
    // Frame numbers counted from the moment the routine was started.
    FunctionHelper::DelayedFunction Record() {
        // The start frame is a member shared by the callbacks, so a second call here would shift
        // the offsets of a callback still pending from the first.
        startFrame = Engine::Time::frameCount();
        return [this] { calls.push_back(Engine::Time::frameCount() - startFrame); };
    }
    Host* host = nullptr;
    int startFrame = 0;
    std::vector<int> calls;
};

TEST_F(FunctionHelperTest, SecondsWaitForTheScaledClockThenOneQueuePoint) {
    struct Case {
        Queue queue;
        int expectedFrame;  // at 0.25 s per frame
    };
    // eUpdate waits 1 - 1/60 s (four frames) and one more frame; eEndOfFrame the full second, then the
    // end of that same frame.
    for (Case c : {Case{Queue::eUpdate, 5}, Case{Queue::eEndOfFrame, 4}, Case{static_cast<Queue>(9), 5}}) {
        calls.clear();
        // One frame at the new length comes first, so that the 0.25 s frame time is already in
        // force when the routine starts.
        Step(1, 0.25f);
        host->StartRoutine(FunctionHelper::WaitForSecondsAndExecute(1.f, Record(), c.queue));
        Step(6, 0.25f);
        EXPECT_EQ(calls, std::vector<int>{c.expectedFrame}) << static_cast<int>(c.queue);
    }
}

TEST_F(FunctionHelperTest, ZeroDelayNeverCallsInTheStartingStep) {
    host->StartRoutine(FunctionHelper::WaitForSecondsAndExecute(0.f, Record()));
    // Checked before the next Step, so a callback made inside StartRoutine itself would show here.
    EXPECT_TRUE(calls.empty());
    Step(3);
    EXPECT_EQ(calls, std::vector<int>{2});  // the timed wait takes a frame even at -1/60 s, then one more
}

TEST_F(FunctionHelperTest, PausedClockStopsScaledWaitsButNotRealtime) {
    std::vector<std::string> order;
    host->StartRoutine(FunctionHelper::WaitForSecondsAndExecute(0.5f, [&] { order.push_back("scaled"); }));
    host->StartRoutine(FunctionHelper::WaitForRealtimeAndExecute(0.5f, [&] { order.push_back("real"); }));
    Engine::Time::SetTimeScale(0.f);
    // Unscaled time runs on for 2 s while the scale is 0, so the realtime wait ends and the scaled
    // one gains nothing.
    StepSeconds(2.f);
    EXPECT_EQ(order, std::vector<std::string>{"real"});
    Engine::Time::SetTimeScale(1.f);
    StepSeconds(1.f);
    EXPECT_EQ(order, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(FunctionHelperTest, FramesPerQueue) {
    struct Case {
        int frames;
        Queue queue;
        int expectedFrame;
    };
    // Counts of 0 and -4 are expected on frame 1, the same as a count of 1.
    const Case cases[] = {
        {0, Queue::eUpdate, 1},  {1, Queue::eUpdate, 1},     {3, Queue::eUpdate, 3},
        {-4, Queue::eUpdate, 1}, {2, Queue::eEndOfFrame, 3},  // started between frames: the first end of
                                                              // frame is the next one's
    };
    for (const Case& c : cases) {
        calls.clear();
        host->StartRoutine(FunctionHelper::WaitForFramesAndExecute(c.frames, Record(), c.queue));
        Step(5);
        EXPECT_EQ(calls, std::vector<int>{c.expectedFrame}) << c.frames << " frames, queue " << int(c.queue);
    }
}

TEST_F(FunctionHelperTest, ZeroFramesAtEndOfFrameCallsAtTheEndOfTheStartingFrame) {
    // Starts as true so that a callback that does not run at all fails the check below.
    bool calledInUpdate = true;
    // Starting from inside Update puts the routine in the middle of a frame whose end is still to
    // come, which is why the expected offset is 0.
    host->onUpdate = [&] {
        host->StartRoutine(FunctionHelper::WaitForFramesAndExecute(0, Record(), Queue::eEndOfFrame));
    };
    host->StartRoutine(FunctionHelper::WaitForFramesAndExecute(
        0, [&] { calledInUpdate = host->inUpdate; }, Queue::eEndOfFrame));
    Step();
    EXPECT_EQ(calls, std::vector<int>{0});
    EXPECT_FALSE(calledInUpdate);
}

TEST_F(FunctionHelperTest, FramesOnThePhysicsStep) {
    // One fixed step per frame at 0.02 s: two frames plus one more step.
    host->StartRoutine(FunctionHelper::WaitForFramesAndExecute(2, Record(), Queue::eFixedUpdate));
    Step(5, 0.02f);
    EXPECT_EQ(calls, std::vector<int>{3});
}

TEST_F(FunctionHelperTest, ArgumentsAreTheValuesGivenAtCreation) {
    std::string seen;
    int first = 1;
    std::string second = "two";
    float third = 3.5f;
    auto routine = FunctionHelper::WaitForFramesAndExecute<int, std::string, float>(
        1, [&](int a, std::string b, float c) { seen = std::to_string(a) + b + std::to_string(c); }, first,
        second, third);
    // The locals change before the routine is started, so a routine that held references to them
    // would report 9 and "changed".
    first = 9;
    second = "changed";
    host->StartRoutine(std::move(routine));
    Step(2);
    // std::to_string writes a float with six decimals, hence 3.500000.
    EXPECT_EQ(seen, "1two3.500000");

    int single = 0;
    host->StartRoutine(FunctionHelper::WaitForSecondsAndExecute<int>(
        0.1f, [&](int v) { single = v; }, 42));
    std::pair<int, char> pair{};
    host->StartRoutine(FunctionHelper::WaitForRealtimeAndExecute<int, char>(
        0.1f,
        [&](int a, char b) {
            pair = {a, b};
        },
        7, 'x', Queue::eEndOfFrame));
    StepSeconds(0.5f);
    EXPECT_EQ(single, 42);
    EXPECT_EQ(pair, (std::pair<int, char>{7, 'x'}));
}

TEST_F(FunctionHelperTest, StoppedRoutineNeverCalls) {
    auto handle = host->StartRoutine(FunctionHelper::WaitForFramesAndExecute(3, Record()));
    // One step leaves the three-frame wait unfinished, so the stop meets a routine that is still
    // in progress.
    Step();
    host->StopRoutine(handle);
    Step(5);
    EXPECT_TRUE(calls.empty());
    host->StartRoutine(FunctionHelper::WaitForFramesAndExecute(3, Record()));
    // Here the routine ends because its object is destroyed. The host goes with that object, so it
    // is not used again after this line.
    Engine::Destroy(host->gameObject());
    Step(5);
    EXPECT_TRUE(calls.empty());
}

TEST_F(FunctionHelperTest, AwaitingTheRoutineResumesAFrameAfterTheCall) {
    // Awaits the helper's routine from within another one and logs the callback and the resumption
    // separately, so that the frames between them can be checked.
    struct Waiter : Engine::Behaviour {
        std::vector<std::string>* log = nullptr;
        Engine::Routine Run() {
            co_await FunctionHelper::WaitForFramesAndExecute(
                1, [this] { log->push_back("call@" + std::to_string(Engine::Time::frameCount())); });
            log->push_back("after@" + std::to_string(Engine::Time::frameCount()));
        }
    };
    std::vector<std::string> log;
    auto& waiter = host->gameObject().AddComponent<Waiter>();
    // The routine writes through this pointer, so it has to be set before StartRoutine.
    waiter.log = &log;
    const int now = Engine::Time::frameCount();
    waiter.StartRoutine(waiter.Run());
    Step(4);
    EXPECT_EQ(log, (std::vector<std::string>{"call@" + std::to_string(now + 1),
                                             "after@" + std::to_string(now + 3)}));
}

TEST_F(FunctionHelperTest, YieldLerpFeedsOneValuePerFrame) {
    // The first value is delivered inside StartRoutine, so the frame time must already be 0.25 s
    // by then; that value is 10 * 0.25 = 2.5 and counts as frame 0.
    Step(1, 0.25f);
    std::vector<float> values;
    std::vector<int> valueFrames;
    int endFrame = -1;
    const int start = Engine::Time::frameCount();
    host->StartRoutine(FunctionHelper::YieldLerp(
        0.f, 10.f, 1.f,
        [&](float v) {
            values.push_back(v);
            valueFrames.push_back(Engine::Time::frameCount() - start);
        },
        [&] { endFrame = Engine::Time::frameCount() - start; }));
    Step(6, 0.25f);
    EXPECT_EQ(values, (std::vector<float>{2.5f, 5.f, 7.5f, 10.f}));
    EXPECT_EQ(valueFrames, (std::vector<int>{0, 1, 2, 3}));
    // The fourth value reaches 10 on frame 3, and the end callback follows one frame later.
    EXPECT_EQ(endFrame, 4);
}

TEST_F(FunctionHelperTest, YieldLerpEdgeCases) {
    std::vector<float> values;
    bool ended = false;
    // With a duration of 0 the end value 4 is delivered at once inside StartRoutine, while the end
    // callback still waits for the next frame.
    host->StartRoutine(FunctionHelper::YieldLerp(
        2.f, 4.f, 0.f, [&](float v) { values.push_back(v); }, [&] { ended = true; }));
    EXPECT_EQ(values, std::vector<float>{4.f});
    EXPECT_FALSE(ended);
    Step();
    EXPECT_TRUE(ended);

    // While paused nothing progresses; no end callback is fine.
    values.clear();
    Engine::Time::SetTimeScale(0.f);
    Step();  // the pause shows in the frame time from the next frame on
    host->StartRoutine(FunctionHelper::YieldLerp(0.f, 1.f, 1.f, [&](float v) { values.push_back(v); }));
    Step(3);
    // One value comes from StartRoutine and three from the steps; a frame time of 0 keeps them at
    // the start value.
    EXPECT_EQ(values, (std::vector<float>{0.f, 0.f, 0.f, 0.f}));
    Engine::Time::SetTimeScale(1.f);
    StepSeconds(1.5f);
    // 1.5 s is longer than the 1 s duration, so this also checks that the last value stops exactly
    // at the end value and does not overshoot.
    EXPECT_EQ(values.back(), 1.f);
}

}  // namespace
