/*
 * Exercises Task, the handle to a piece of work, together with the two things that can end it:
 * TaskScheduler, which runs functions given to Run, and TaskCompletionSource, which is completed
 * by hand. The scheduler has a process-wide mode: Pool runs work on worker threads, Held queues it
 * until the test releases it, and Inline runs it inside Run. A mode must be set before the Run it
 * is meant for, and Application::Reset restores Pool. Results, failures and cancellation are all
 * read through the handle.
 */
#include "Engine/Tasks/Task.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <numeric>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "Engine/Core/Behaviour.h"
#include "Engine/Tasks/TaskCompletionSource.h"
#include "Tests/Testing/World.h"

namespace Engine::Testing {
namespace {

class TaskTest : public World {};

TEST_F(TaskTest, PoolTaskCompletesWithItsResult) {
    const auto mainThread = std::this_thread::get_id();
    auto task = Task<int>::Run([&] {
        EXPECT_NE(std::this_thread::get_id(), mainThread);
        return 6 * 7;
    });
    // The work runs on another thread, so the handle may be read for its outcome only after Wait
    // has returned.
    ASSERT_TRUE(task.Wait());
    EXPECT_EQ(task.status(), TaskStatus::Completed);
    EXPECT_TRUE(task.isCompletedSuccessfully());
    EXPECT_FALSE(task.isCanceled());
    EXPECT_EQ(task.result(), 42);
    EXPECT_EQ(task.exception(), nullptr);
}

TEST_F(TaskTest, WhatTheWorkThrowsFaultsTheTask) {
    auto failing = Task<std::string>::Run([]() -> std::string { throw std::runtime_error("disk full"); });
    // An int is thrown because it has no what() to copy: the task must still fault, keep the
    // exception with its own type and offer some message.
    auto failingVoid = Task<>::Run([] { throw 17; });
    failing.Wait();
    failingVoid.Wait();

    EXPECT_EQ(failing.status(), TaskStatus::Faulted);
    EXPECT_TRUE(failing.isDone());
    EXPECT_FALSE(failing.isCompletedSuccessfully());
    // Asking a faulted task for its result does not rethrow; it gives the default value, so
    // callers have to look at the status to tell failure from an empty answer.
    EXPECT_EQ(failing.result(), "");
    EXPECT_EQ(failing.errorMessage(), "disk full");
    EXPECT_THROW(std::rethrow_exception(failing.exception()), std::runtime_error);

    EXPECT_TRUE(failingVoid.isFaulted());
    EXPECT_THROW(std::rethrow_exception(failingVoid.exception()), int);
    EXPECT_FALSE(failingVoid.errorMessage().empty());
}

TEST_F(TaskTest, HeldTasksWaitForReleaseAndRunInOrderOnTheReleasingThread) {
    TaskScheduler::SetMode(TaskMode::Held);
    std::vector<int> order;
    std::vector<Task<int>> tasks;
    const auto mainThread = std::this_thread::get_id();
    for (int i = 0; i < 3; ++i)
        tasks.push_back(Task<int>::Run([&order, i, mainThread] {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            order.push_back(i);
            return i * 10 + 1;
        }));
    EXPECT_EQ(TaskScheduler::heldCount(), 3);
    for (auto& t : tasks) {
        EXPECT_EQ(t.status(), TaskStatus::Running);
        EXPECT_EQ(t.result(), 0);  // the default until it has run
    }
    // This thread is also the one that would release the task, so Wait refuses with false and an
    // error instead of blocking.
    EXPECT_FALSE(tasks[0].Wait());  // would wait forever
    EXPECT_TRUE(console().Contains(LogType::Error, "held by the test scheduler"));

    // ReleaseNext runs the oldest held task to its end before it returns, so the result can be
    // read with no Wait.
    ASSERT_TRUE(TaskScheduler::ReleaseNext());
    EXPECT_EQ(order, std::vector<int>{0});
    EXPECT_EQ(tasks[0].result(), 1);
    EXPECT_TRUE(tasks[0].isDone());
    EXPECT_FALSE(tasks[1].isDone());

    // A released task that starts another: that one is held too, behind the rest.
    auto spawner = Task<>::Run([&] {
        // This runs during ReleaseAll, so the scheduler has to accept a new held task while it is
        // working through the queue.
        tasks.push_back(Task<int>::Run([&order] {
            order.push_back(99);
            return 99;
        }));
    });
    // Task 0 has already run, which leaves tasks 1 and 2, the spawner and the task it adds: four.
    // ReleaseAll therefore goes on until the queue is empty rather than stopping at the length it
    // started with.
    EXPECT_EQ(TaskScheduler::ReleaseAll(), 4);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 99}));
    EXPECT_EQ(tasks[2].result(), 21);
    EXPECT_EQ(tasks[3].result(), 99);
    EXPECT_TRUE(spawner.isCompletedSuccessfully());
    EXPECT_FALSE(TaskScheduler::ReleaseNext());
}

TEST_F(TaskTest, InlineModeRunsTheWorkInsideRun) {
    TaskScheduler::SetMode(TaskMode::Inline);
    const auto mainThread = std::this_thread::get_id();
    std::thread::id ranOn;
    auto task = Task<int>::Run([&] {
        ranOn = std::this_thread::get_id();
        return 5;
    });
    // No Wait comes before this check, because in Inline mode the work is over when Run returns.
    EXPECT_EQ(ranOn, mainThread);
    EXPECT_TRUE(task.isCompletedSuccessfully());
    EXPECT_EQ(task.result(), 5);
    // The exception is caught and stored in the task even here; it must not escape from Run into
    // the caller.
    auto failing = Task<>::Run([] { throw std::logic_error("inline failure"); });
    EXPECT_EQ(failing.errorMessage(), "inline failure");
}

TEST_F(TaskTest, ManyTasksShareThePoolAndAllFinish) {
    constexpr int kTasks = 2000;
    std::mutex seenMutex;
    std::set<std::thread::id> seen;
    std::vector<Task<long long>> tasks;
    tasks.reserve(kTasks);
    for (int i = 0; i < kTasks; ++i) {
        tasks.push_back(Task<long long>::Run([i, &seenMutex, &seen] {
            {
                // Several workers insert at the same time and std::set has no locking of its own.
                std::lock_guard lock(seenMutex);
                seen.insert(std::this_thread::get_id());
            }
            return static_cast<long long>(i) * i;
        }));
    }
    // Waiting for the whole pool replaces a Wait on each task, and it also makes it sound to read
    // seen below without the lock.
    TaskScheduler::WaitForIdle();
    long long sum = 0;
    for (auto& t : tasks) {
        ASSERT_TRUE(t.isCompletedSuccessfully());
        sum += t.result();
    }
    // The squares from 0 to n - 1 add up to (n - 1)n(2n - 1) / 6, which is 2,664,667,000 for 2000
    // tasks. That is more than a 32-bit int holds, so the cast comes on the first factor, before
    // any multiplication.
    EXPECT_EQ(sum, static_cast<long long>(kTasks - 1) * kTasks * (2 * kTasks - 1) / 6);
    // An upper bound is all that can be asked: a worker may get no task at all if the others are
    // quicker.
    EXPECT_LE(static_cast<int>(seen.size()), TaskScheduler::workerCount());
    EXPECT_FALSE(seen.contains(std::this_thread::get_id()));
}

TEST_F(TaskTest, MoveOnlyWorkIsAccepted) {
    auto owned = std::make_unique<int>(11);
    // Owning a unique_ptr makes the lambda move-only, so this line compiles only while Run moves
    // its work along and never copies it.
    auto task = Task<int>::Run([p = std::move(owned)] { return *p + 1; });
    task.Wait();
    EXPECT_EQ(task.result(), 12);
}

TEST_F(TaskTest, CompletionSourceEndsItsTaskOnceInAnyOfThreeWays) {
    TaskCompletionSource<int> succeeds;
    auto t = succeeds.task();
    EXPECT_EQ(t.status(), TaskStatus::Running);
    EXPECT_TRUE(succeeds.SetResult(3));
    // The first ending wins. Later attempts return false and leave the result at 3.
    EXPECT_FALSE(succeeds.SetResult(4));
    EXPECT_FALSE(succeeds.SetException(std::make_exception_ptr(std::runtime_error("late"))));
    EXPECT_EQ(t.result(), 3);

    TaskCompletionSource<int> cancelled;
    EXPECT_TRUE(cancelled.SetCanceled());
    // Cancelling counts as an ending, so the status alone looks like success; isCanceled or
    // isCompletedSuccessfully tells the two apart.
    EXPECT_EQ(cancelled.task().status(), TaskStatus::Completed);
    EXPECT_TRUE(cancelled.task().isCanceled());
    EXPECT_FALSE(cancelled.task().isCompletedSuccessfully());
    EXPECT_EQ(cancelled.task().result(), 0);

    TaskCompletionSource<> faults;
    EXPECT_TRUE(faults.SetException(std::make_exception_ptr(std::runtime_error("refused"))));
    EXPECT_FALSE(faults.SetResult());
    EXPECT_EQ(faults.task().errorMessage(), "refused");
    EXPECT_EQ(faults.task().status(), TaskStatus::Faulted);
}

TEST_F(TaskTest, WaitReturnsWhenAnotherThreadCompletesTheSource) {
    TaskCompletionSource<std::string> source;
    std::thread producer([&] { source.SetResult("written"); });
    // The producer may finish before or after Wait begins, and both orders must return true. An
    // ASSERT that failed here would leave the function before the join, and destroying a joinable
    // thread terminates the program.
    EXPECT_TRUE(source.task().Wait());
    EXPECT_EQ(source.task().result(), "written");
    producer.join();
}

TEST_F(TaskTest, EmptyHandleIsNeverDone) {
    // A default-made handle has no work behind it, so Wait must return false at once instead of
    // waiting for an end that cannot come.
    Task<int> none;
    EXPECT_FALSE(none.valid());
    EXPECT_FALSE(none.isDone());
    EXPECT_EQ(none.result(), 0);
    EXPECT_FALSE(none.Wait());
    auto ready = Task<int>::FromResult(8);
    EXPECT_TRUE(ready.isCompletedSuccessfully());
    EXPECT_EQ(ready.result(), 8);
}

TEST_F(TaskTest, ResetDrainsThePoolCancelsHeldTasksAndRestoresPoolMode) {
    std::atomic<int> finished = 0;
    std::vector<Task<>> running;
    for (int i = 0; i < 16; ++i)
        running.push_back(Task<>::Run([&finished] {
            // The sleep makes it likely that work is still queued or running when the reset
            // arrives, so the reset really has to wait. The counter is atomic because several
            // workers raise it.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ++finished;
        }));
    // The mode changes after the sixteen tasks were started, so they stay with the pool and only
    // the next one is held.
    TaskScheduler::SetMode(TaskMode::Held);
    auto held = Task<int>::Run([] { return 1; });

    // The reset has to wait for the pool, not abandon it: the work writes to finished, a local of
    // this test. The held task never ran, so it is cancelled instead.
    Application::Reset();

    EXPECT_EQ(finished.load(), 16);
    for (auto& t : running) EXPECT_TRUE(t.isCompletedSuccessfully());
    EXPECT_TRUE(held.isDone());
    EXPECT_TRUE(held.isCanceled());
    EXPECT_EQ(TaskScheduler::heldCount(), 0);
    EXPECT_EQ(TaskScheduler::mode(), TaskMode::Pool);

    // The pool comes back on demand.
    auto after = Task<int>::Run([] { return 2; });
    after.Wait();
    EXPECT_EQ(after.result(), 2);
}

// The intended use: a behaviour starts work and polls it from its Update, so only the main loop sees it end.
struct LoadingScreen : Behaviour {
    Task<int> work;
    // A negative value means no result yet. Update stops polling once it is zero or more, so the
    // work must not return a negative number.
    int seenResult = -1;
    int framesPolled = 0;
    void Start() override {
        work = Task<int>::Run([] { return 64; });
    }
    void Update() override {
        if (seenResult >= 0) return;
        ++framesPolled;
        if (work.isDone()) seenResult = work.result();
    }
};

TEST_F(TaskTest, MainLoopPollsAHeldTaskAndSeesItEndAfterRelease) {
    TaskScheduler::SetMode(TaskMode::Held);
    auto& screen = Make("Loading").AddComponent<LoadingScreen>();
    Step(3);
    EXPECT_EQ(screen.seenResult, -1);
    EXPECT_EQ(screen.framesPolled, 3);
    // The work is finished here, but the screen learns of it in its next Update, which is why the
    // count of polls ends at 4 and not 3.
    TaskScheduler::ReleaseAll();
    Step();
    EXPECT_EQ(screen.seenResult, 64);
    EXPECT_EQ(screen.framesPolled, 4);
}

}  // namespace
}  // namespace Engine::Testing
