#pragma once
// Routines of which at most a given number run at a time, stepped once per update. Nothing in the game
// uses it; it is part of the framework's toolbox.
#include <vector>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Z_External/QuorvelFramework/Utils/Queue.h"

namespace Quorvel::Utils {

class CoroutineQueue {
public:
    // With autoUpdate, `owner` runs a routine that updates the queue once per frame.
    CoroutineQueue(Engine::Behaviour& owner, int maxExecCoroutine, bool autoUpdate);
    ~CoroutineQueue();
    CoroutineQueue(const CoroutineQueue&) = delete;
    CoroutineQueue& operator=(const CoroutineQueue&) = delete;
    void ExecuteCoroutine(Engine::Routine routine) { waitingQueue.Enqueue(std::move(routine)); }
    void UpdateCoroutinesQueue();
    int runningCount() const { return static_cast<int>(currentExecutedCoroutines.size()); }
    int waitingCount() const { return waitingQueue.CurrentSize(); }

private:
    Engine::Routine AutoUpdate();

    Engine::Ref<Engine::Behaviour> owner;
    Engine::RoutineHandle updater;
    int maxActiveCoroutines;
    Stack<Engine::Routine> waitingQueue{-1};
    std::vector<Engine::Routine> currentExecutedCoroutines;
};

}  // namespace Quorvel::Utils
