/*
 * Sends each piece of scheduled work where the current mode says: to a pool created on first use,
 * to a queue of held tasks, or straight through on the calling thread. Pool and queue live in one
 * function-local state behind a mutex, which is let go before held work runs or the pool drains,
 * because work may schedule more work. Scheduling or setting the mode first registers the system
 * whose Reset drains and clears this state.
 */
#include "Engine/Tasks/TaskScheduler.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

#include "Engine/Core/Application.h"
#include "Engine/Core/EngineSystem.h"
#include "Engine/Tasks/TaskState.h"
#include "Engine/Tasks/ThreadPool.h"

namespace Engine {
namespace {

struct HeldTask {
    std::shared_ptr<detail::TaskStateBase> state;
    std::function<void()> run;
};

struct SchedulerState {
    std::atomic<TaskMode> mode{TaskMode::Pool};
    std::mutex mutex;  // guards pool and held
    std::unique_ptr<ThreadPool> pool;
    std::deque<HeldTask> held;
};

SchedulerState& State() {
    static SchedulerState s;
    return s;
}

// hardware_concurrency may report 0 when the count is unknown; the clamp then still gives 2
// workers. 6 cores give 3, and 16 give 4.
int PoolSize() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores / 2, 2, 4);
}

ThreadPool& Pool() {
    SchedulerState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.pool) s.pool = std::make_unique<ThreadPool>(PoolSize());
    return *s.pool;
}

// Moves the pool out under the lock so the caller can join its workers without holding it. A
// draining task that calls Schedule needs this same mutex and would otherwise deadlock with the
// join.
std::unique_ptr<ThreadPool> TakePool() {
    SchedulerState& s = State();
    std::lock_guard lock(s.mutex);
    return std::move(s.pool);
}

class TaskSystem final : public EngineSystem {
public:
    // Drains before the other systems reset, so no work is still touching them.
    int SystemOrder() const override { return -1000; }

    void Reset() override {
        // A draining task may start another and bring a pool back: repeat until none is left.
        while (auto pool = TakePool()) pool->Shutdown();
        std::deque<HeldTask> dropped;
        {
            std::lock_guard lock(State().mutex);
            dropped.swap(State().held);
        }
        for (auto& h : dropped) h.state->Cancel();
        State().mode = TaskMode::Pool;
    }
};

void EnsureRegistered() {
    static TaskSystem system;
    static std::once_flag once;
    std::call_once(once, [] { Application::RegisterSystem(system); });
}

}  // namespace

TaskMode TaskScheduler::mode() {
    return State().mode;
}

void TaskScheduler::SetMode(TaskMode value) {
    EnsureRegistered();
    State().mode = value;
}

int TaskScheduler::heldCount() {
    std::lock_guard lock(State().mutex);
    return static_cast<int>(State().held.size());
}

bool TaskScheduler::ReleaseNext() {
    HeldTask next;
    {
        std::lock_guard lock(State().mutex);
        if (State().held.empty()) return false;
        next = std::move(State().held.front());
        State().held.pop_front();
    }
    // Cleared before the work runs, so a Wait from another thread now blocks until the end instead
    // of being refused.
    next.state->held = false;
    next.run();
    return true;
}

int TaskScheduler::ReleaseAll() {
    int released = 0;
    while (ReleaseNext()) ++released;
    return released;
}

void TaskScheduler::WaitForIdle() {
    ThreadPool* pool = nullptr;
    {
        std::lock_guard lock(State().mutex);
        pool = State().pool.get();
    }
    if (pool) pool->WaitIdle();
}

int TaskScheduler::workerCount() {
    return Pool().size();
}

void TaskScheduler::Schedule(std::shared_ptr<detail::TaskStateBase> state, std::function<void()> run) {
    EnsureRegistered();
    switch (State().mode.load()) {
        case TaskMode::Inline:
            run();
            return;
        case TaskMode::Held: {
            // Set before the task enters the queue: once it is there, another thread may release
            // it and clear the flag, and a later write would mark a running task as held.
            state->held = true;
            std::lock_guard lock(State().mutex);
            State().held.push_back({std::move(state), std::move(run)});
            return;
        }
        case TaskMode::Pool:
            Pool().Submit(std::move(run));
            return;
    }
}

}  // namespace Engine
