#pragma once
// A handle on work that ends later: running, then completed (possibly cancelled) or faulted with the
// exception it threw. Handles are cheap shared copies. Nothing is ever called back on completion: the main
// loop polls isDone() (a routine's Until{} or an Update), so game code never runs on a worker thread.
#include <exception>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "Engine/Core/ExceptionMessage.h"
#include "Engine/Tasks/TaskScheduler.h"
#include "Engine/Tasks/TaskState.h"

namespace Engine {

template <class T>
class TaskCompletionSource;

template <class T = void>
class Task {
public:
    // An empty handle: not valid, never done.
    Task() = default;

    // Runs `fn` on the thread pool (or as the test scheduler's mode says). What `fn` throws faults the task.
    template <class F>
    static Task Run(F&& fn);

    // A task that has already completed with `value` (or, for Task<void>, with nothing).
    template <class... V>
    static Task FromResult(V&&... value) {
        Task t(std::make_shared<detail::TaskState<T>>());
        t.state->Succeed(std::forward<V>(value)...);
        return t;
    }

    bool valid() const { return state != nullptr; }
    TaskStatus status() const { return state ? state->status() : TaskStatus::Running; }
    // Ended in any way: completed, cancelled or faulted.
    bool isDone() const { return state && state->isDone(); }
    bool isCompletedSuccessfully() const { return status() == TaskStatus::Completed && !isCanceled(); }
    bool isFaulted() const { return status() == TaskStatus::Faulted; }
    bool isCanceled() const { return state && state->isCanceled(); }

    // The value once completed successfully; the default value of T before that, or after a fault.
    const auto& result() const requires(!std::is_void_v<T>) {
        static const T none{};
        return state ? state->value() : none;
    }
    // What the work threw, once faulted; null otherwise.
    std::exception_ptr exception() const { return state ? state->exception() : nullptr; }
    // The fault's message for logs ("" when not faulted).
    std::string errorMessage() const;

    // Blocks the calling thread until the task ends. Refused (false, with an error) for an empty handle and
    // for a task held by the test scheduler, which would never end while this thread waits.
    bool Wait() const;

private:
    friend class TaskCompletionSource<T>;
    explicit Task(std::shared_ptr<detail::TaskState<T>> s) : state(std::move(s)) {}

    std::shared_ptr<detail::TaskState<T>> state;
};

template <class T>
template <class F>
Task<T> Task<T>::Run(F&& fn) {
    using R = std::invoke_result_t<std::decay_t<F>&>;
    static_assert(std::is_void_v<T> ? std::is_void_v<R> : std::is_convertible_v<R, T>,
                  "the work's return type must match the task's result type");
    auto s = std::make_shared<detail::TaskState<T>>();
    // std::function needs a copyable target; sharing the callable keeps move-only captures usable.
    auto work = std::make_shared<std::decay_t<F>>(std::forward<F>(fn));
    TaskScheduler::Schedule(s, [s, work] {
        try {
            if constexpr (std::is_void_v<T>) {
                (*work)();
                s->Succeed();
            } else {
                s->Succeed((*work)());
            }
        } catch (...) {
            s->Fault(std::current_exception());
        }
    });
    return Task(std::move(s));
}

template <class T>
std::string Task<T>::errorMessage() const {
    return ExceptionMessage(exception(), "an exception that is not a std::exception");
}

template <class T>
bool Task<T>::Wait() const {
    return detail::WaitForTask(state.get());
}

}  // namespace Engine
