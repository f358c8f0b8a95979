#pragma once
// The shared state behind a task handle: written once by whoever finishes the task (a pool worker, a
// completion source, the test scheduler), read by any thread. Callers use Task<T>; this is its plumbing.
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace Engine {

// A cancelled task counts as completed (see Task::isCanceled).
enum class TaskStatus { Running = 0, Completed = 1, Faulted = 2 };

namespace detail {

class TaskStateBase {
public:
    virtual ~TaskStateBase() = default;

    TaskStatus status() const { return current.load(std::memory_order_acquire); }
    bool isDone() const { return status() != TaskStatus::Running; }
    bool isCanceled() const { return status() == TaskStatus::Completed && canceled; }
    // Read only once status() is Faulted.
    std::exception_ptr exception() const { return isDone() ? error : nullptr; }

    // Each returns false when the task had already ended; the first finisher wins.
    bool Fault(std::exception_ptr e) {
        if (!e) e = std::make_exception_ptr(std::runtime_error("task faulted without an exception"));
        return Finish(TaskStatus::Faulted, [&] { error = std::move(e); });
    }
    bool Cancel() {
        return Finish(TaskStatus::Completed, [&] { canceled = true; });
    }

    // Blocks until the task ends.
    void Wait() const {
        std::unique_lock lock(mutex);
        ended.wait(lock, [&] { return isDone(); });
    }

    // Set while the task sits in the test scheduler's hold queue: waiting on it would never return.
    std::atomic<bool> held{false};

protected:
    template <class Store>
    bool Finish(TaskStatus outcome, Store&& store) {
        {
            std::lock_guard lock(mutex);
            if (isDone()) return false;
            store();
            current.store(outcome, std::memory_order_release);
        }
        ended.notify_all();
        return true;
    }

private:
    mutable std::mutex mutex;
    mutable std::condition_variable ended;
    std::atomic<TaskStatus> current{TaskStatus::Running};
    std::exception_ptr error;
    bool canceled = false;
};

template <class T>
class TaskState : public TaskStateBase {
public:
    template <class... V>
    bool Succeed(V&&... value) {
        return Finish(TaskStatus::Completed, [&] {
            if constexpr (!std::is_void_v<T>) value_.emplace(std::forward<V>(value)...);
        });
    }

    // The result of a task that completed without cancellation; the default value of T otherwise.
    const auto& value() const requires(!std::is_void_v<T>) {
        static const T empty{};
        return status() == TaskStatus::Completed && value_ ? *value_ : empty;
    }

private:
    std::conditional_t<std::is_void_v<T>, std::monostate, std::optional<T>> value_;
};

// Blocks until `state` ends; refuses (false, with an error) an empty handle or a held task.
bool WaitForTask(const TaskStateBase* state);

}  // namespace detail
}  // namespace Engine
