/*
 * Checks the helpers that tie background work to the main loop: task wrappers, a dispatcher, a
 * coroutine queue, a stopwatch and an id generator. The task wrapper and the dispatcher do their
 * main-loop work during Step, so a test first sets up or ends the work, then steps, then looks at
 * the result. The coroutine queue is driven by direct calls to its update method instead. Warnings
 * are read back from the console of the World fixture.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "Engine/Tasks/TaskCompletionSource.h"
#include "Engine/Tasks/TaskScheduler.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Async/AsyncOperation.h"
#include "Z_External/QuorvelFramework/Profile/Stopwatch.h"
#include "Z_External/QuorvelFramework/Utils/CoroutineQueue.h"
#include "Z_External/QuorvelFramework/Utils/MainThreadDispatcher.h"
#include "Z_External/QuorvelFramework/Utils/UniqueIdentifierGenerator.h"

namespace Engine::Testing {
namespace {

using Quorvel::Async::AsyncOperation;

class AsyncOperationTest : public World {};

TEST_F(AsyncOperationTest, CompletesOnTheMainLoopAfterTheTaskEnds) {
    // Lets the test decide exactly when the task ends.
    TaskCompletionSource<int> source;
    auto op = AsyncOperation<int>::Start(source.task());
    int completions = 0;
    op->OnCompleted.Add([&](AsyncOperation<int>& o) {
        ++completions;
        EXPECT_TRUE(o.TaskSucceed());
    });
    Step(2);
    EXPECT_FALSE(op->IsFinished());
    EXPECT_EQ(op->Result(), 0) << "the default before the end";
    source.SetResult(42);
    // IsFinished follows the task at once, while TaskSucceed and the listeners wait for the next
    // step.
    EXPECT_TRUE(op->IsFinished());
    EXPECT_FALSE(op->TaskSucceed()) << "not judged until the main loop sees the end";
    Step();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(op->Result(), 42);
    // More frames must not report the same end again.
    Step(3);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(FindObjectsOfType<Quorvel::Async::AsyncOperationManager>().size(), 1u);
    EXPECT_NE(GameObject::Find("Generated_AsyncTaskManager"), nullptr);
}

TEST_F(AsyncOperationTest, AlreadyEndedTaskStillReachesListenersAddedRightAfter) {
    auto op = AsyncOperation<int>::Start(Task<int>::FromResult(5));
    bool reached = false;
    // The task had ended before this listener was added. It is still called, because completion is
    // reported during a step and not inside Start.
    op->OnCompleted.Add([&](AsyncOperation<int>&) { reached = true; });
    EXPECT_TRUE(op->IsFinished());
    Step();
    EXPECT_TRUE(reached);
}

TEST_F(AsyncOperationTest, FaultedTaskCompletesWithoutSuccessAndStopsItsClock) {
    TaskCompletionSource<int> source;
    auto op = AsyncOperation<int>::Start(source.task());
    source.SetException(std::make_exception_ptr(std::runtime_error("disk full")));
    bool completed = false;
    op->OnCompleted.Add([&](AsyncOperation<int>& o) {
        completed = true;
        EXPECT_FALSE(o.TaskSucceed());
    });
    Step();
    EXPECT_TRUE(completed);
    double measured = op->ExecutionDurationMilliseconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // An exact match after a 5 ms sleep shows that the clock stopped with the task and is not read
    // again at each call.
    EXPECT_EQ(op->ExecutionDurationMilliseconds(), measured);
}

TEST_F(AsyncOperationTest, DispatcherDrainsWorkerActionsAndReentrantOnes) {
    auto& dispatcher = Make("Dispatcher").AddComponent<Quorvel::Utils::MainThreadDispatcher>();
    std::vector<std::string> ran;
    std::thread worker([&] {
        Quorvel::Utils::MainThreadDispatcher::EnqueueAction([&] {
            ran.push_back("from worker");
            // Queued while the dispatcher is already draining, and still run within the same step.
            Quorvel::Utils::MainThreadDispatcher::EnqueueAction([&] { ran.push_back("re-entrant"); });
        });
    });
    // Joining first ensures that the action is in the queue before the step that must run it.
    worker.join();
    // The exception ends up in the returned task. It does not escape from the step or keep the
    // other actions from running.
    auto task = Quorvel::Utils::MainThreadDispatcher::EnqueueAsync([] { throw std::runtime_error("nope"); });
    Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"from worker", "re-entrant"}));
    EXPECT_TRUE(task.isFaulted());

    dispatcher.executionTime = Quorvel::Utils::MainThreadDispatcher::EExecutionTime::eFixedUpdate;
    Quorvel::Utils::MainThreadDispatcher::EnqueueAction([&] { ran.push_back("fixed"); });
    // A frame of 0.001 s is too short to bring a fixed step, so the action stays queued until the
    // 0.05 s frame.
    Step(1, 0.001f);
    EXPECT_EQ(ran.size(), 2u) << "no fixed step this frame";
    Step(1, 0.05f);
    EXPECT_EQ(ran.back(), "fixed");
}

TEST_F(AsyncOperationTest, CoroutineQueueRunsAtMostItsLimit) {
    auto& owner = Make("Owner").AddComponent<Behaviour>();
    Quorvel::Utils::CoroutineQueue queue(owner, 2, false);
    std::vector<int> order;
    // The coroutine uses the lambda's captured reference after it resumes or starts late, so the
    // lambda must outlive each routine made from it.
    auto job = [&order](int id) -> Routine {
        order.push_back(id);
        co_await NextFrame{};
    };
    for (int i = 0; i < 5; ++i) queue.ExecuteCoroutine(job(i));
    queue.UpdateCoroutinesQueue();
    // Five jobs are queued but the limit is 2, so three are left waiting.
    EXPECT_EQ(queue.runningCount(), 2);
    EXPECT_TRUE(order.empty()) << "moved routines take their first step at the next update";
    queue.UpdateCoroutinesQueue();
    EXPECT_EQ(order, (std::vector<int>{0, 1}));
    // Each job needs a further update to finish before its place is free, so the remaining three
    // take several rounds. They still start in the order they were queued.
    for (int i = 0; i < 6; ++i) queue.UpdateCoroutinesQueue();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(AsyncOperationTest, StopwatchWarnsAndResumesAndIdentifiersAreNeverZero) {
    Quorvel::Profile::Stopwatch watch("save");
    watch.Start();
    // The repeated Start and the repeated Stop each log a warning, which is checked below.
    watch.Start();
    watch.Stop();
    watch.Stop();
    double first = watch.ElapsedMilliseconds();
    watch.Start();
    watch.Stop();
    // A restart adds to the time already measured. Equality is allowed because the second run may
    // be too short to register.
    EXPECT_GE(watch.ElapsedMilliseconds(), first);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that leaves the measured time out.
    EXPECT_EQ(watch.ToString().rfind("save [Elapsed:", 0), 0u);
    EXPECT_TRUE(
        console().Contains(LogType::Warning, "<StopWatch>Unable to start watch : save is already started"));
    EXPECT_TRUE(
        console().Contains(LogType::Warning, "<StopWatch>Unable to stop watch : save is not started"));
    for (int i = 0; i < 1000; ++i) EXPECT_NE(Quorvel::Utils::UniqueIdentifierGenerator::GenerateInt(), 0);
}

}  // namespace
}  // namespace Engine::Testing
