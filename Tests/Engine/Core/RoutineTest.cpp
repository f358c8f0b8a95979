/*
 * Drives coroutines through a test world and checks in which frame each kind of wait lets them go
 * on. Host holds the routines under test, which write frame numbers or text marks into its two
 * vectors; the tests start them on a host, advance the world with Step and compare the vectors.
 * Literal numbers such as "after@30" count the frames stepped since the test began, so adding or
 * removing a Step shifts them. RoutineScheduler::runningCount shows whether an ended or stopped
 * routine has left the scheduler.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Routine.h"
#include "Tests/Testing/World.h"

namespace Engine::Testing {
namespace {

// Records the frame at which each step of a routine ran.
struct Host : Behaviour {
    std::vector<int> frames;
    std::vector<std::string> marks;

    Routine Frames(int count) {
        for (int i = 0; i < count; ++i) {
            frames.push_back(Time::frameCount());
            co_await NextFrame{};
        }
        // Runs after the last wait, so a count of 3 records four frames: the starting one and the
        // three after it.
        frames.push_back(Time::frameCount());
    }
    Routine WaitSeconds(float s) {
        marks.push_back("begin");
        co_await Seconds{s};
        marks.push_back("after@" + std::to_string(Time::frameCount()));
    }
    Routine WaitReal(float s) {
        co_await RealSeconds{s};
        marks.push_back("real@" + std::to_string(Time::frameCount()));
    }
    Routine EndOfFrameMark() {
        co_await EndOfFrame{};
        marks.push_back("eof@" + std::to_string(Time::frameCount()));
    }
    Routine FixedMark() {
        co_await FixedStep{};
        marks.push_back(std::string("fixed:") + (Time::inFixedTimeStep() ? "in" : "out"));
    }
    Routine Child() {
        marks.push_back("child-begin@" + std::to_string(Time::frameCount()));
        co_await NextFrame{};
        marks.push_back("child-end@" + std::to_string(Time::frameCount()));
    }
    Routine Parent() {
        marks.push_back("parent-begin@" + std::to_string(Time::frameCount()));
        co_await Child();
        marks.push_back("parent-end@" + std::to_string(Time::frameCount()));
    }
    bool flag = false;
    Routine WaitFlag() {
        co_await Until{[this] { return flag; }};
        marks.push_back("until@" + std::to_string(Time::frameCount()));
        co_await While{[this] { return flag; }};
        marks.push_back("while@" + std::to_string(Time::frameCount()));
    }
    Routine Forever() {
        for (;;) {
            marks.push_back("tick");
            co_await NextFrame{};
        }
    }
    Routine Throws() {
        // The wait moves the throw into a later frame, so it surfaces while the scheduler resumes
        // the routine and not inside StartRoutine.
        co_await NextFrame{};
        throw std::runtime_error("routine failure");
    }
};

class RoutineTest : public World {
protected:
    // Creates the host on first use and returns the same one afterwards. A test that destroys the
    // object must also clear hostObject, or the next call returns a dangling reference.
    Host& host() {
        if (!hostObject) hostObject = &Make("Host").AddComponent<Host>();
        return *hostObject;
    }
    Host* hostObject = nullptr;
};

TEST_F(RoutineTest, FirstStepRunsInsideStartThenOncePerFrame) {
    Step();
    int start = Time::frameCount();
    host().StartRoutine(host().Frames(3));
    EXPECT_EQ(host().frames, (std::vector<int>{start}));
    Step(3);
    EXPECT_EQ(host().frames, (std::vector<int>{start, start + 1, start + 2, start + 3}));
    EXPECT_EQ(RoutineScheduler::runningCount(), 0);
}

TEST_F(RoutineTest, SecondsFollowTheScaledClockAndRealSecondsDoNot) {
    host().StartRoutine(host().WaitSeconds(0.1f));
    host().StartRoutine(host().WaitReal(0.1f));
    Time::SetTimeScale(0.f);
    // Scaled time stands still for these 20 frames, while 0.1 real seconds are over after ten
    // steps of 0.01, hence "real@10".
    Step(20, 0.01f);
    EXPECT_EQ(host().marks, (std::vector<std::string>{"begin", "real@10"}));
    Time::SetTimeScale(1.f);
    // Scaled time moves again from frame 21, so its 0.1 seconds are over at frame 30.
    Step(10, 0.01f);
    EXPECT_EQ(host().marks.back(), "after@30");
}

TEST_F(RoutineTest, ZeroSecondsWaitsAtLeastOneFrame) {
    Step();
    host().StartRoutine(host().WaitSeconds(0.f));
    EXPECT_EQ(host().marks.size(), 1u);
    Step();
    EXPECT_EQ(host().marks.back(), "after@" + std::to_string(Time::frameCount()));
}

TEST_F(RoutineTest, EndOfFrameResumesInTheSameFrameAndFixedStepInsideTheStep) {
    struct Starter : Host {
        void Update() override {
            if (Time::frameCount() == 2) {
                StartRoutine(EndOfFrameMark());
                StartRoutine(FixedMark());
            }
        }
    };
    auto& s = Make("S").AddComponent<Starter>();
    Step(2, 0.01f);
    // The end-of-frame wait is over within frame 2, while the fixed wait is still pending because
    // no fixed step has come since it began.
    EXPECT_EQ(s.marks, (std::vector<std::string>{"eof@2"}));
    Step(1, 0.03f);  // one fixed step
    EXPECT_EQ(s.marks, (std::vector<std::string>{"eof@2", "fixed:in"}));
}

TEST_F(RoutineTest, AwaitingAnotherRoutineResumesTheFrameAfterItEnds) {
    Step();
    host().StartRoutine(host().Parent());
    Step(3);
    EXPECT_EQ(host().marks,
              (std::vector<std::string>{"parent-begin@1", "child-begin@1", "child-end@2", "parent-end@3"}));
}

TEST_F(RoutineTest, UntilAndWhileArePolledOncePerFrame) {
    Step();
    host().StartRoutine(host().WaitFlag());
    // These are frames 2 and 3. The flag is set after them, so frame 4 is the first to see it
    // true.
    Step(2);
    EXPECT_TRUE(host().marks.empty());
    host().flag = true;
    Step();
    EXPECT_EQ(host().marks, (std::vector<std::string>{"until@4"}));
    // Until has let go, but While now holds on the same true flag through frames 5 and 6; clearing
    // it frees the routine in frame 7.
    Step(2);
    host().flag = false;
    Step();
    EXPECT_EQ(host().marks.back(), "while@7");
}

TEST_F(RoutineTest, StopRulesForHandleHostDeactivationAndDisable) {
    auto h = host().StartRoutine(host().Forever());
    Step(2);
    host().SetEnabled(false);
    Step(2);
    // One tick comes from StartRoutine itself and one from each of four frames, the last two with
    // the component disabled.
    EXPECT_EQ(host().marks.size(), 5u) << "disabling only the component keeps its routines";
    host().SetEnabled(true);
    host().StopRoutine(h);
    Step(2);
    EXPECT_EQ(host().marks.size(), 5u);

    host().StartRoutine(host().Forever());
    host().gameObject().SetActive(false);
    EXPECT_EQ(RoutineScheduler::runningCount(), 0) << "deactivation stops hosted routines";
    host().gameObject().SetActive(true);

    host().StartRoutine(host().Forever());
    host().StartRoutine(host().Forever());
    host().StopAllRoutines();
    EXPECT_EQ(RoutineScheduler::runningCount(), 0);

    host().StartRoutine(host().Forever());
    DestroyImmediate(host().gameObject());
    hostObject = nullptr;
    EXPECT_EQ(RoutineScheduler::runningCount(), 0);
    Step();
}

TEST_F(RoutineTest, HostingOnAnotherObjectAndRefusingInactiveHosts) {
    auto& other = Make("Other").AddComponent<Host>();
    other.StartRoutine(host().Forever());  // host()'s routine, hosted by other
    // The routine's body works on host(), which stays active, yet it stops, because the object it
    // was started on decides.
    other.gameObject().SetActive(false);
    EXPECT_EQ(RoutineScheduler::runningCount(), 0);
    auto handle = other.StartRoutine(host().Forever());
    EXPECT_FALSE(handle);
    EXPECT_TRUE(console().Contains(LogType::Error, "inactive"));
}

TEST_F(RoutineTest, ManualSteppingIgnoresWaits) {
    Host& h = host();
    Routine r = h.WaitSeconds(100.f);
    // Stepping by hand runs the body to its wait and returns true; the next Step goes on without
    // the 100 seconds passing and returns false at the end of the body.
    EXPECT_TRUE(r.Step());
    EXPECT_FALSE(r.Step());
    EXPECT_EQ(h.marks.size(), 2u);
    Routine parent = h.Parent();
    int steps = 0;
    while (parent.Step()) ++steps;
    // rfind limited to position 0 is a prefix test, so the frame number after the @ is left out of
    // the comparison.
    EXPECT_EQ(h.marks.back().rfind("parent-end", 0), 0u);
}

TEST_F(RoutineTest, AThrowingRoutineIsLoggedAndEnds) {
    host().StartRoutine(host().Throws());
    Step(2);
    EXPECT_TRUE(console().Contains(LogType::Error, "routine failure"));
    EXPECT_EQ(RoutineScheduler::runningCount(), 0);
}

}  // namespace
}  // namespace Engine::Testing
