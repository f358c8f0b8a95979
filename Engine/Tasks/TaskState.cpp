/*
 * Guards the blocking wait on a task's shared state.
 */
#include "Engine/Tasks/TaskState.h"

#include "Engine/Core/Console.h"

namespace Engine::detail {

bool WaitForTask(const TaskStateBase* state) {
    if (!state) {
        Console::LogError("Task::Wait on an empty task handle");
        return false;
    }
    // A task cancelled while held keeps its flag, so isDone() is checked too and the wait returns
    // at once.
    if (state->held.load() && !state->isDone()) {
        Console::LogError("Task::Wait on a task held by the test scheduler: release it first");
        return false;
    }
    state->Wait();
    return true;
}

}  // namespace Engine::detail
