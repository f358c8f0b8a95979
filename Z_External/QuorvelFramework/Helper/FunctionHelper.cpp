/*
 * Holds the coroutines behind the public delay helpers, which bind any arguments beforehand so
 * that only a plain call arrives here. The delayed calls share one shape: wait for the condition,
 * wait one more queue point, call, then yield a last frame. YieldLerp instead calls its function
 * on every frame until the end value is reached.
 */
#include "Z_External/QuorvelFramework/Helper/FunctionHelper.h"

#include <algorithm>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Time.h"
#include "Z_External/QuorvelFramework/FrameworkLog.h"
#include "Z_External/QuorvelFramework/Helper/AnimationHelper.h"

namespace Quorvel::Helper {

// Hands the coroutine to the engine's own awaiter for the chosen point, which resumes it there.
void FunctionHelper::YieldInstruction::await_suspend(Engine::Routine::Handle handle) const {
    switch (queue) {
        case EExecutionQueue::eEndOfFrame:
            Engine::EndOfFrame{}.await_suspend(handle);
            break;
        case EExecutionQueue::eFixedUpdate:
            Engine::FixedStep{}.await_suspend(handle);
            break;
        default:
            Engine::NextFrame{}.await_suspend(handle);
            break;
    }
}

Engine::Routine FunctionHelper::WaitForTime(float secondsToWait, bool unscaled, DelayedFunction function,
                                            EExecutionQueue executionQueue) {
    float delay = secondsToWait;
    // Takes off the frame that the queue wait below adds: 1 second becomes about 0.983 plus one
    // update. The other queues wait the full time first.
    if (executionQueue == EExecutionQueue::eUpdate) delay -= frameTime;
    if (unscaled)
        co_await Engine::RealSeconds{delay};
    else
        co_await Engine::Seconds{delay};
    co_await GetYieldInstruction(executionQueue);
    function();
    // Whoever awaits this routine resumes a frame after the call.
    co_await Engine::NextFrame{};
}

Engine::Routine FunctionHelper::WaitForFrames(int frameToWait, DelayedFunction function,
                                              EExecutionQueue executionQueue) {
    int remaining = frameToWait;
    // The wait after the loop counts as one frame. For 3 frames the loop waits twice and the last
    // wait makes three; for 0 the loop is skipped and one wait remains.
    if (executionQueue == EExecutionQueue::eUpdate) remaining -= 1;
    while (remaining > 0) {
        --remaining;
        co_await GetYieldInstruction(executionQueue);
    }
    co_await GetYieldInstruction(executionQueue);
    function();
    co_await Engine::NextFrame{};
}

// The animator is held by Ref, not by plain reference, so its destruction can be noticed after
// each suspension.
Engine::Routine FunctionHelper::WaitForAnimation(Engine::Ref<Engine::Animator> animator,
                                                 DelayedFunction function, EExecutionQueue executionQueue) {
    co_await GetYieldInstruction(executionQueue);
    if (!animator) co_return;
    // Sampled after the first wait, so a clip change made before then decides which clip is waited
    // on. Null is valid and holds the loop while no clip plays.
    const Engine::AnimationClip* playing = AnimationHelper::GetCurrentPlayedAnimationClip(*animator);
    while (animator && AnimationHelper::AnimatorIsPlayingAnimation(*animator, playing))
        co_await GetYieldInstruction(executionQueue);
    // The loop ends for two reasons; only a changed clip may lead to the call.
    if (!animator) {
        Quorvel::detail::LogWarning("FunctionHelper",
                                    "The animator waited on was destroyed: the delayed call is dropped");
        co_return;
    }
    co_await GetYieldInstruction(executionQueue);
    function();
    co_await Engine::NextFrame{};
}

Engine::Routine FunctionHelper::YieldLerp(float start, float end, float duration, TimedFunction timedFunction,
                                          BasicTimedFunction endCallback) {
    float lerp = 0.f;
    // Runs at least once, so even a zero duration delivers the end value. The clamp absorbs
    // overshoot: from 0 to 10 over 1 second with frames of 0.4, the values are 4, 8 and 10.
    do {
        // A zero duration is over at once rather than dividing zero by zero.
        lerp = duration > 0.f ? lerp + Engine::Time::deltaTime() / duration : 1.f;
        timedFunction(start + (end - start) * std::clamp(lerp, 0.f, 1.f));
        co_await Engine::NextFrame{};
    } while (lerp < 1.f);
    if (endCallback) endCallback();
}

}  // namespace Quorvel::Helper
