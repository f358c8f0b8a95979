#include "Z_External/QuorvelFramework/Utils/MainThreadDispatcher.h"

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Quorvel::Utils::MainThreadDispatcher, Engine::Behaviour,
                     "Quorvel.Utils.MainThreadDispatcher")

namespace Quorvel::Utils {

// The lock is held while actions run, as other threads may expect; an action that enqueues from the main
// thread takes it again, hence recursive.
std::recursive_mutex& MainThreadDispatcher::Lock() {
    static std::recursive_mutex m;
    return m;
}

std::deque<std::function<void()>>& MainThreadDispatcher::Queue() {
    static std::deque<std::function<void()>> q;
    return q;
}

void MainThreadDispatcher::EnqueueAction(std::function<void()> action) {
    std::lock_guard lock(Lock());
    Queue().push_back(std::move(action));
}

Engine::Task<> MainThreadDispatcher::EnqueueAsync(std::function<void()> action) {
    Engine::TaskCompletionSource<> source;
    EnqueueAction([source, action = std::move(action)]() mutable {
        try {
            action();
            source.SetResult();
        } catch (...) {
            source.SetException(std::current_exception());
        }
    });
    return source.task();
}

void MainThreadDispatcher::ExecuteQueue() {
    std::lock_guard lock(Lock());
    auto& queue = Queue();
    while (!queue.empty()) {
        auto action = std::move(queue.front());
        queue.pop_front();
        action();  // a throwing plain action ends the drain; the engine logs it
    }
}

int MainThreadDispatcher::pendingCount() {
    std::lock_guard lock(Lock());
    return static_cast<int>(Queue().size());
}

void MainThreadDispatcher::Update() {
    if (executionTime == EExecutionTime::eUpdate) ExecuteQueue();
}
void MainThreadDispatcher::LateUpdate() {
    if (executionTime == EExecutionTime::eLateUpdate) ExecuteQueue();
}
void MainThreadDispatcher::FixedUpdate() {
    if (executionTime == EExecutionTime::eFixedUpdate) ExecuteQueue();
}

}  // namespace Quorvel::Utils
