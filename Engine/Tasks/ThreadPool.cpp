/*
 * Workers sleep on one condition variable, take items from a shared queue and run them unlocked,
 * while a second condition variable tells waiters when the pool falls idle. One mutex guards the
 * queue, the running count and the stop flag.
 */
#include "Engine/Tasks/ThreadPool.h"

#include <exception>
#include <string>

#include "Engine/Core/Console.h"

namespace Engine {

ThreadPool::ThreadPool(int threads) {
    workers.reserve(static_cast<std::size_t>(threads));
    for (int i = 0; i < threads; ++i) workers.emplace_back([this] { WorkerLoop(); });
}

ThreadPool::~ThreadPool() {
    Shutdown();
}

void ThreadPool::Submit(std::function<void()> item) {
    {
        std::lock_guard lock(mutex);
        queue.push_back(std::move(item));
    }
    wake.notify_one();
}

// Must not be called from a work item: that item is itself counted as running, so the wait would
// never end.
void ThreadPool::WaitIdle() {
    std::unique_lock lock(mutex);
    idle.wait(lock, [&] { return queue.empty() && running == 0; });
}

void ThreadPool::Shutdown() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    for (auto& w : workers)
        if (w.joinable()) w.join();
    workers.clear();
}

void ThreadPool::WorkerLoop() {
    std::unique_lock lock(mutex);
    for (;;) {
        // Keep working through the queue while stopping, so shutdown never drops a task half-way.
        wake.wait(lock, [&] { return stopping || !queue.empty(); });
        // An empty queue here means stopping is set, as the wait lets nothing else through.
        if (queue.empty()) return;
        auto item = std::move(queue.front());
        queue.pop_front();
        // Counted under the same lock as the pop, so WaitIdle cannot see the item as neither
        // queued nor running.
        ++running;
        lock.unlock();
        try {
            item();
        } catch (const std::exception& e) {
            Console::LogError(std::string("ThreadPool: a work item threw: ") + e.what());
        } catch (...) {
            Console::LogError("ThreadPool: a work item threw a non-standard exception");
        }
        item = nullptr;  // release captures before reporting idle
        lock.lock();
        --running;
        if (queue.empty() && running == 0) idle.notify_all();
    }
}

}  // namespace Engine
