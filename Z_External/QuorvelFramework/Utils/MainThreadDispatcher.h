#pragma once
// A class-wide queue of actions that any thread may fill and that the dispatcher component drains on the
// main loop, in the phase its authored execution time chooses. Nothing in the game posts to it.
#include <deque>
#include <exception>
#include <functional>
#include <mutex>

#include <boost/describe/enum.hpp>

#include "Engine/Tasks/Task.h"
#include "Engine/Tasks/TaskCompletionSource.h"
#include "Z_External/QuorvelFramework/SingletonBehaviour.h"

namespace Quorvel::Utils {

class MainThreadDispatcher : public SingletonBehaviour<MainThreadDispatcher> {
public:
    enum class EExecutionTime { eUpdate = 0, eLateUpdate = 1, eFixedUpdate = 2 };
    EExecutionTime executionTime = EExecutionTime::eUpdate;  // authored

    static void EnqueueAction(std::function<void()> action);
    template <class P>
    static void EnqueueAction(std::function<void(P)> action, P param) {
        EnqueueAction([action = std::move(action), param] { action(param); });
    }
    template <class P1, class P2>
    static void EnqueueAction(std::function<void(P1, P2)> action, P1 p1, P2 p2) {
        EnqueueAction([action = std::move(action), p1, p2] { action(p1, p2); });
    }
    // The returned task completes after the action ran on the main loop, or faults with what it threw.
    static Engine::Task<> EnqueueAsync(std::function<void()> action);

    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

    static int pendingCount();

private:
    // Runs every queued action; actions queued meanwhile (also by the actions) run in the same drain.
    static void ExecuteQueue();
    static std::recursive_mutex& Lock();
    static std::deque<std::function<void()>>& Queue();

    BOOST_DESCRIBE_CLASS(MainThreadDispatcher, (SingletonBehaviour<MainThreadDispatcher>), (executionTime),
                         (), ())
};

}  // namespace Quorvel::Utils

BOOST_DESCRIBE_ENUM(Quorvel::Utils::MainThreadDispatcher::EExecutionTime, eUpdate, eLateUpdate, eFixedUpdate)
