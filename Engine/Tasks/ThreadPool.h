#pragma once
// A fixed set of worker threads taking work items first in, first out.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine {

class ThreadPool {
public:
    explicit ThreadPool(int threads);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // Items must not throw (the task wrapper catches); one that does is logged and dropped.
    void Submit(std::function<void()> item);
    // Blocks until nothing is queued or running.
    void WaitIdle();
    // Runs what is queued (including work those items submit), then joins the workers. Idempotent.
    void Shutdown();

    int size() const { return static_cast<int>(workers.size()); }

private:
    void WorkerLoop();

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::function<void()>> queue;
    int running = 0;
    bool stopping = false;
    std::vector<std::thread> workers;
};

}  // namespace Engine
