/*
 * Checks two countdown timers with nearly the same interface, a global one and a twin in
 * Quorvel::Utils. Update takes the elapsed time and returns true on the call in which the timer
 * runs out; a looping timer then refills, while the other kind stays at zero until reset. The
 * cases cover odd durations, forced values, rescaling, copies and the few points where the twin
 * behaves differently.
 */
#include <gtest/gtest.h>

#include "Z_External/QuorvelFramework/Timer.h"
#include "Z_External/QuorvelFramework/Utils/Timer.h"

namespace {

TEST(Timer, DurationRuleAppliesToConstructionSettersAndSqueeze) {
    struct Case {
        float requested;
        float stored;
    };
    // Zero becomes 0.001 and a negative duration loses its sign, so -3 is stored as 3. No stored
    // duration can make the normalized values divide by zero.
    for (Case c : {Case{0.f, 0.001f}, Case{-3.f, 3.f}, Case{2.5f, 2.5f}}) {
        Timer t(c.requested, false);
        EXPECT_FLOAT_EQ(t.Duration(), c.stored) << c.requested;
        EXPECT_FLOAT_EQ(t.Remaining(), c.stored) << "starts full";
        Timer s(1.f, false);
        s.SetDuration(c.requested);
        EXPECT_FLOAT_EQ(s.Duration(), c.stored);
        Timer q(1.f, false);
        q.Squeeze(c.requested);
        EXPECT_FLOAT_EQ(q.Duration(), c.stored) << "squeeze never stores 0 or a negative duration";
    }
    Timer tiny(0.f, false);
    EXPECT_TRUE(tiny.Update(0.001f));
}

TEST(Timer, NonLoopingReportsTheOneRunOutFrameOnly) {
    Timer t(1.f, false);
    int ticks = 0;
    t.OnTick.Add([&] { ++ticks; });
    EXPECT_FALSE(t.IsStarted());
    EXPECT_FALSE(t.Update(0.4f));
    EXPECT_TRUE(t.IsStarted());
    EXPECT_FALSE(t.Update(0.4f));
    // The remaining time goes 0.6, 0.2, then below zero, where it is held at 0. Only this call
    // returns true and raises OnTick.
    EXPECT_TRUE(t.Update(0.4f));
    EXPECT_FLOAT_EQ(t.Remaining(), 0.f);
    EXPECT_TRUE(t.IsOver());
    EXPECT_FALSE(t.IsStarted());
    EXPECT_FALSE(t.Update(0.4f));
    EXPECT_EQ(ticks, 1);
    EXPECT_FLOAT_EQ(t.NormalizedElapsed(), 1.f);
    t.Reset();
    EXPECT_FALSE(t.IsOver());
    EXPECT_FLOAT_EQ(t.NormalizedElapsed(), 0.f);
}

TEST(Timer, LoopingDropsOvershootAndForceSetCurrentReloadsNextUpdate) {
    Timer t(1.f, true);
    // 2.5 s covers the 1 s duration twice over, yet there is one report and a full refill; the
    // extra 1.5 s is not carried into the next round.
    EXPECT_TRUE(t.Update(2.5f));
    EXPECT_FLOAT_EQ(t.Remaining(), 1.f);
    EXPECT_FALSE(t.IsOver());
    t.ForceSetCurrent(-5.f);
    EXPECT_FLOAT_EQ(t.Remaining(), 0.f);
    // The forced value is held at 0, and the next Update reports and refills even though no time
    // passes.
    EXPECT_TRUE(t.Update(0.f));
    EXPECT_FLOAT_EQ(t.Remaining(), 1.f);

    Timer once(1.f, false);
    int ticks = 0;
    once.OnTick.Add([&] { ++ticks; });
    once.ForceSetCurrent(-5.f);
    EXPECT_TRUE(once.IsOver());
    // Forcing the timer to zero ends it silently: a later Update neither returns true nor raises
    // OnTick.
    EXPECT_FALSE(once.Update(0.1f));
    EXPECT_EQ(ticks, 0);
}

TEST(Timer, SqueezeSnapshotsAndCopies) {
    Timer t(2.f, false);
    t.Update(1.5f);
    // Squeeze keeps the fraction left, not the seconds: 0.5 of 2 is a quarter, and a quarter of 4
    // is 1.
    t.Squeeze(4.f);
    EXPECT_FLOAT_EQ(t.Remaining(), 1.f);
    EXPECT_FLOAT_EQ(t.Duration(), 4.f);
    Timer over(2.f, false);
    over.Update(3.f);
    // A timer that has run out has no fraction to keep, so it restarts full at the new duration.
    over.Squeeze(4.f);
    EXPECT_FLOAT_EQ(over.Remaining(), 4.f);

    Timer three(5.f, false);
    three.Update(2.f);
    // Previews the timer 10 s ahead without moving it; the original still has 3 of its 5 s left.
    Timer::TimerResult next = three.GetNext(10.f);
    EXPECT_FLOAT_EQ(next.Current(), 0.f);
    EXPECT_TRUE(next.IsOver());
    EXPECT_FLOAT_EQ(three.Remaining(), 3.f);
    EXPECT_FLOAT_EQ(three.GetCurrent().NormalizedElapsed(), 0.4f);

    int ticks = 0;
    three.OnTick.Add([&] { ++ticks; });
    Timer copy(three);
    EXPECT_TRUE(copy.OnTick.Empty()) << "listeners stay with the original";
    EXPECT_FLOAT_EQ(copy.Remaining(), 3.f);
}

TEST(Timer, TwinDiffersInStartedAndText) {
    Quorvel::Utils::Timer twin(1.f, false);
    EXPECT_TRUE(twin.IsStarted()) << "the twin counts a full timer as started";
    twin.Update(0.25f);
    // The two rules are opposite: the twin is started only while full, and the global timer only
    // once some time has been taken off.
    EXPECT_FALSE(twin.IsStarted());
    EXPECT_EQ(twin.ToString(),
              "Timer: duration:1 - current:0.75 - loop:False - remaining:0.75 - normlized(Elapsed:0.25, "
              "Remaining:0.75)");
    EXPECT_EQ(
        twin.GetCurrent().ToString(),
        "TimerResult: duration:1 - current:0.75 - remaining:0.75 - normlized(Elapsed:0.25, Remaining:0.75)");
    Timer game(1.f, true);
    game.Update(0.25f);
    // Here current is the elapsed 0.25, while the twin prints the remaining 0.75 under the same
    // word.
    EXPECT_EQ(game.ToString(),
              "Timer: Current:1 - current:0.25 - remaining:0.75 - loop:True - normlized(Elapsed:0.25, "
              "Remaining:0.75)");
}

}  // namespace
