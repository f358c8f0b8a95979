#pragma once
// A handle on a background task: measures how long it runs and raises OnCompleted on the main loop,
// from a routine hosted by the hidden "Generated_AsyncTaskManager" object.
#include <memory>

#include "Engine/Core/Event.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Routine.h"
#include "Engine/Tasks/Task.h"
#include "Z_External/QuorvelFramework/Profile/Stopwatch.h"
#include "Z_External/QuorvelFramework/SingletonBehaviour.h"

namespace Quorvel::Async {

// Hosts the completion routines of every operation; created once and kept across scene changes.
class AsyncOperationManager : public SingletonBehaviour<AsyncOperationManager> {
public:
    static AsyncOperationManager& BehaviourInstance();

    BOOST_DESCRIBE_CLASS(AsyncOperationManager, (SingletonBehaviour<AsyncOperationManager>), (), (), ())
};

// Operations are shared: the completion routine keeps its operation alive until it has reported.
template <class T>
class AsyncOperation : public std::enable_shared_from_this<AsyncOperation<T>> {
public:
    Engine::Event<AsyncOperation&> OnCompleted;

    static std::shared_ptr<AsyncOperation> Start(Engine::Task<T> task) {
        std::shared_ptr<AsyncOperation> op(new AsyncOperation());
        op->HandOver(std::move(task));
        return op;
    }

    bool IsFinished() const { return task.isDone(); }
    bool TaskSucceed() const { return IsFinished() && succeed; }
    // Whether the task ended with a value of its own (not faulted, not cancelled); readable at once from
    // the main loop, before the completion event has been raised.
    bool HasResult() const { return task.isCompletedSuccessfully(); }
    // The task's value once it has ended; the default value before that.
    T Result() const { return task.isDone() ? T(task.result()) : T{}; }
    float ExecutionDurationSeconds() const { return static_cast<float>(duration.ElapsedSeconds()); }
    double ExecutionDurationMilliseconds() const { return duration.ElapsedMilliseconds(); }
    Engine::Until WaitForOperation() const {
        auto self = this->shared_from_this();
        return Engine::Until{[self] { return self->IsFinished(); }};
    }

private:
    AsyncOperation() = default;

    void HandOver(Engine::Task<T> work) {
        if (task.valid()) return;
        duration.Start();
        task = std::move(work);
        AsyncOperationManager::BehaviourInstance().StartRoutine(Complete(this->shared_from_this()));
    }

    // Completion is first checked on the next frame, so listeners added right after Start are reached
    // even when the task had already ended.
    static Engine::Routine Complete(std::shared_ptr<AsyncOperation> self) {
        do {
            co_await Engine::NextFrame{};
        } while (!self->task.isDone());
        if (self->duration.IsRecording()) self->duration.Stop();
        self->succeed = !self->task.isFaulted();
        self->OnCompleted.Raise(*self);
    }

    Engine::Task<T> task;
    bool succeed = false;
    Profile::Stopwatch duration{"Unnamed"};
};

}  // namespace Quorvel::Async
