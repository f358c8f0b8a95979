#pragma once
// The producer side of a task that is finished by hand rather than by running a function.
#include <exception>
#include <memory>
#include <utility>

#include "Engine/Tasks/Task.h"

namespace Engine {

template <class T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : state(std::make_shared<detail::TaskState<T>>()) {}

    Task<T> task() const { return Task<T>(state); }

    // Each ends the task once and returns true; later calls change nothing and return false.
    template <class... V>
    bool SetResult(V&&... value) {
        return state->Succeed(std::forward<V>(value)...);
    }
    bool SetException(std::exception_ptr error) { return state->Fault(std::move(error)); }
    bool SetCanceled() { return state->Cancel(); }

private:
    std::shared_ptr<detail::TaskState<T>> state;
};

}  // namespace Engine
