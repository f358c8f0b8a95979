/*
 * Each update steps the running routines, drops the finished ones and then fills the free places
 * from the waiting ones. A routine moved in is therefore first stepped by the next update.
 */
#include "Z_External/QuorvelFramework/Utils/CoroutineQueue.h"

namespace Quorvel::Utils {

CoroutineQueue::CoroutineQueue(Engine::Behaviour& owner, int maxExecCoroutine, bool autoUpdate)
    : owner(owner), maxActiveCoroutines(maxExecCoroutine) {
    // Without autoUpdate nothing here advances the queue; the caller must call
    // UpdateCoroutinesQueue.
    if (autoUpdate) updater = owner.StartRoutine(AutoUpdate());
}

// The update routine steps this queue: it must not outlive it.
CoroutineQueue::~CoroutineQueue() {
    if (Engine::Behaviour* b = owner.get()) b->StopRoutine(updater);
}

Engine::Routine CoroutineQueue::AutoUpdate() {
    for (;;) {
        UpdateCoroutinesQueue();
        co_await Engine::NextFrame{};
    }
}

void CoroutineQueue::UpdateCoroutinesQueue() {
    // A stepped routine may add new ones, which only wait, but must not update this queue: that
    // would change the vector during the loop.
    for (auto& routine : currentExecutedCoroutines) routine.Step();
    std::erase_if(currentExecutedCoroutines, [](const Engine::Routine& r) { return r.done(); });
    while (waitingQueue.CurrentSize() > 0 && runningCount() < maxActiveCoroutines)
        currentExecutedCoroutines.push_back(waitingQueue.Dequeue());
}

}  // namespace Quorvel::Utils
