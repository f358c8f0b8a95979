#pragma once
// Routines that call a function later: after seconds of the scaled or the unscaled clock, after a number
// of frames or once an animator leaves its clip, each resuming at a chosen point of the frame. The caller
// starts the returned routine on one of its own behaviours and owns it; stopping it before the call means the
// function is never called. The arguments are the values given here, not values read at call time.
#include <cstdint>
#include <functional>
#include <type_traits>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"

namespace Quorvel::Helper {

class FunctionHelper {
public:
    FunctionHelper() = delete;

    // Where in the frame a routine resumes after each of its waits.
    enum class EExecutionQueue : int32_t { eUpdate = 0, eEndOfFrame = 1, eFixedUpdate = 2 };

    using DelayedFunction = std::function<void()>;
    template <class A>
    using DelayedFunction1 = std::function<void(A inParam)>;
    template <class A, class B>
    using DelayedFunction2 = std::function<void(A inParamFirst, B inParamSecond)>;
    template <class A, class B, class C>
    using DelayedFunction3 = std::function<void(A inParamFirst, B inParamSecond, C inParamThird)>;
    using BasicTimedFunction = std::function<void()>;
    using TimedFunction = std::function<void(float val)>;

    // The assumed length of one frame: an update-queue delay waits this much less, since its last wait is
    // one frame.
    static constexpr float frameTime = 1.f / 60.f;

    // One wait of the given kind: the next update pass, the end of this frame, or the next physics step.
    // Any other value waits like eUpdate.
    struct YieldInstruction {
        EExecutionQueue queue;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Engine::Routine::Handle handle) const;
        void await_resume() const noexcept {}
    };
    static YieldInstruction GetYieldInstruction(EExecutionQueue queue) { return {queue}; }

    static Engine::Routine WaitForSecondsAndExecute(
        float secondsToWait, DelayedFunction function,
        EExecutionQueue executionQueue = EExecutionQueue::eUpdate) {
        return WaitForTime(secondsToWait, false, std::move(function), executionQueue);
    }
    template <class A>
    static Engine::Routine WaitForSecondsAndExecute(
        float secondsToWait, std::type_identity_t<DelayedFunction1<A>> function, A inParamFirst,
        EExecutionQueue executionQueue = EExecutionQueue::eUpdate) {
        return WaitForTime(secondsToWait, false, Bind(std::move(function), std::move(inParamFirst)),
                           executionQueue);
    }
    template <class A, class B>
    static Engine::Routine WaitForSecondsAndExecute(
        float secondsToWait, std::type_identity_t<DelayedFunction2<A, B>> function, A inParamFirst,
        B inParamSecond, EExecutionQueue executionQueue = EExecutionQueue::eUpdate) {
        return WaitForTime(secondsToWait, false,
                           Bind(std::move(function), std::move(inParamFirst), std::move(inParamSecond)),
                           executionQueue);
    }
    template <class A, class B, class C>
    static Engine::Routine WaitForSecondsAndExecute(
        float secondsToWait, std::type_identity_t<DelayedFunction3<A, B, C>> function, A inParamFirst,
        B inParamSecond, C inParamThird, EExecutionQueue executionQueue = EExecutionQueue::eUpdate) {
        return WaitForTime(secondsToWait, false,
                           Bind(std::move(function), std::move(inParamFirst), std::move(inParamSecond),
                                std::move(inParamThird)),
                           executionQueue);
    }

    // The unscaled clock: runs on while the game is paused.
    static Engine::Routine WaitForRealtimeAndExecute(
        float secondsToWait, DelayedFunction function,
        EExecutionQueue executionQueue = EExecutionQueue::eUpdate) {
        return WaitForTime(secondsToWait, true, std::move(function), executionQueue);
    }
    template <class A>
    static Engine::Routine WaitForRealtimeAndExecute(
        float secondsToWait, std::type_identity_t<DelayedFunction1<A>> function, A inParamFirst,
        EExecutionQueue executionQueue = EExecutionQueue::eUpdate) {
        return WaitForTime(secondsToWait, true, Bind(std::move(function), std::move(inParamFirst)),
                           executionQueue);
    }
    template <class A, class B>
    static Engine::Routine WaitForRealtimeAndExecute(
        float secondsToWait, std::type_identity_t<DelayedFunction2<A, B>> function, A inParamFirst,
        B inParamSecond, EExecutionQueue executionQueue = EExecutionQueue::eUpdate) {
        return WaitForTime(secondsToWait, true,
                           Bind(std::move(function), std::move(inParamFirst), std::move(inParamSecond)),
                           executionQueue);
    }
    template <class A, class B, class C>
    static Engine::Routine WaitForRealtimeAndExecute(
        float secondsToWait, std::type_identity_t<DelayedFunction3<A, B, C>> function, A inParamFirst,
        B inParamSecond, C inParamThird, EExecutionQueue executionQueue = EExecutionQueue::eUpdate) {
        return WaitForTime(secondsToWait, true,
                           Bind(std::move(function), std::move(inParamFirst), std::move(inParamSecond),
                                std::move(inParamThird)),
                           executionQueue);
    }

    // With eUpdate the call comes after max(frameToWait, 1) frames; with eEndOfFrame at the
    // (max(frameToWait, 0) + 1)-th end of frame; with eFixedUpdate after max(frameToWait, 0) + 1 physics
    // steps.
    static Engine::Routine WaitForFramesAndExecute(
        int frameToWait, DelayedFunction function,
        EExecutionQueue executionQueue = EExecutionQueue::eUpdate) {
        return WaitForFrames(frameToWait, std::move(function), executionQueue);
    }
    template <class A>
    static Engine::Routine WaitForFramesAndExecute(
        int frameToWait, std::type_identity_t<DelayedFunction1<A>> function, A inParamFirst,
        EExecutionQueue executionQueue = EExecutionQueue::eUpdate) {
        return WaitForFrames(frameToWait, Bind(std::move(function), std::move(inParamFirst)), executionQueue);
    }
    template <class A, class B>
    static Engine::Routine WaitForFramesAndExecute(
        int frameToWait, std::type_identity_t<DelayedFunction2<A, B>> function, A inParamFirst,
        B inParamSecond, EExecutionQueue executionQueue = EExecutionQueue::eUpdate) {
        return WaitForFrames(frameToWait,
                             Bind(std::move(function), std::move(inParamFirst), std::move(inParamSecond)),
                             executionQueue);
    }
    template <class A, class B, class C>
    static Engine::Routine WaitForFramesAndExecute(
        int frameToWait, std::type_identity_t<DelayedFunction3<A, B, C>> function, A inParamFirst,
        B inParamSecond, C inParamThird, EExecutionQueue executionQueue = EExecutionQueue::eUpdate) {
        return WaitForFrames(frameToWait,
                             Bind(std::move(function), std::move(inParamFirst), std::move(inParamSecond),
                                  std::move(inParamThird)),
                             executionQueue);
    }

    // Waits until layer 0 of the animator has left the clip it plays one queue point from now, then one
    // more queue point, then calls. With no clip playing it waits for one to start. An animator destroyed
    // meanwhile ends the routine without the call.
    static Engine::Routine WaitForAnimationAndExecute(
        Engine::Animator& animator, DelayedFunction function,
        EExecutionQueue executionQueue = EExecutionQueue::eUpdate) {
        return WaitForAnimation(animator, std::move(function), executionQueue);
    }
    template <class A>
    static Engine::Routine WaitForAnimationAndExecute(
        Engine::Animator& animator, std::type_identity_t<DelayedFunction1<A>> function, A inParamFirst,
        EExecutionQueue executionQueue = EExecutionQueue::eUpdate) {
        return WaitForAnimation(animator, Bind(std::move(function), std::move(inParamFirst)), executionQueue);
    }
    template <class A, class B>
    static Engine::Routine WaitForAnimationAndExecute(
        Engine::Animator& animator, std::type_identity_t<DelayedFunction2<A, B>> function, A inParamFirst,
        B inParamSecond, EExecutionQueue executionQueue = EExecutionQueue::eUpdate) {
        return WaitForAnimation(animator,
                                Bind(std::move(function), std::move(inParamFirst), std::move(inParamSecond)),
                                executionQueue);
    }
    template <class A, class B, class C>
    static Engine::Routine WaitForAnimationAndExecute(
        Engine::Animator& animator, std::type_identity_t<DelayedFunction3<A, B, C>> function, A inParamFirst,
        B inParamSecond, C inParamThird, EExecutionQueue executionQueue = EExecutionQueue::eUpdate) {
        return WaitForAnimation(animator,
                                Bind(std::move(function), std::move(inParamFirst), std::move(inParamSecond),
                                     std::move(inParamThird)),
                                executionQueue);
    }

    // Feeds timedFunction a value from start to end over duration seconds of the scaled clock, one per frame
    // (the first already one frame time past start, the last exactly end), then calls endCallback a frame
    // after the last value.
    static Engine::Routine YieldLerp(float start, float end, float duration, TimedFunction timedFunction,
                                     BasicTimedFunction endCallback = nullptr);

private:
    template <class F, class... A>
    static DelayedFunction Bind(F function, A... args) {
        return [function = std::move(function), ... args = std::move(args)]() { function(args...); };
    }
    static Engine::Routine WaitForTime(float secondsToWait, bool unscaled, DelayedFunction function,
                                       EExecutionQueue executionQueue);
    static Engine::Routine WaitForFrames(int frameToWait, DelayedFunction function,
                                         EExecutionQueue executionQueue);
    static Engine::Routine WaitForAnimation(Engine::Ref<Engine::Animator> animator, DelayedFunction function,
                                            EExecutionQueue executionQueue);
};

}  // namespace Quorvel::Helper
