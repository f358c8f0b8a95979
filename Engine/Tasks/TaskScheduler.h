#pragma once
// Where Task::Run sends its work: the thread pool, or, for tests, a hold queue released by hand or the
// calling thread at once. Application::Reset waits for the pool to drain, shuts it down, cancels what is
// still held and returns to pool mode.
#include <functional>
#include <memory>

namespace Engine {

namespace detail {
class TaskStateBase;
}

enum class TaskMode {
    Pool = 0,    // worker threads (the default)
    Held = 1,    // queued until ReleaseNext/ReleaseAll runs them on the releasing thread, in order
    Inline = 2,  // run inside Task::Run, before it returns
};

class TaskScheduler {
public:
    static TaskMode mode();
    // Affects tasks started from now on; tasks already held stay held until released.
    static void SetMode(TaskMode value);

    static int heldCount();
    // Runs the oldest held task on this thread; false when none is held.
    static bool ReleaseNext();
    // Runs held tasks in order until none is left (also those that released tasks start); returns how many.
    static int ReleaseAll();

    // Blocks until the pool has nothing queued or running (held tasks are not waited for).
    static void WaitForIdle();
    // Size of the pool (started on first use).
    static int workerCount();

    // Used by Task::Run: `run` finishes `state` itself; the scheduler only cancels it when dropping it.
    static void Schedule(std::shared_ptr<detail::TaskStateBase> state, std::function<void()> run);
};

}  // namespace Engine
