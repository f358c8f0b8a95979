/*
 * Moves a screen-space cursor object toward the mouse each frame, turns first-finger presses and
 * releases into animator triggers, and fades the hand image in and out. Update drives the movement
 * and input from the state left by earlier frames, then reads the shortcut keys. Show and Hide
 * start a routine that changes the image's alpha over several frames and sets isHidden, which in
 * turn affects cursor speed and whether input is processed.
 */
#include "Z_External/QuorvelFramework/Video/AutomaticHandIcon.h"

#include <algorithm>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Input/Input.h"
#include "Engine/Rendering/Screen.h"
#include "Z_External/QuorvelFramework/Log.h"
#include "Z_External/QuorvelFramework/Mobile/MobileInput.h"

ENGINE_REGISTER_TYPE(Quorvel::Video::AutomaticHandIcon, Engine::Behaviour, "Quorvel.Video.AutomaticHandIcon")

namespace Quorvel::Video {

using Engine::Vector2;

namespace {
constexpr float kHiddenSpeed = 1000.f;  // pixels per frame
}

Engine::Camera* AutomaticHandIcon::MainCam() {
    if (!mainCam) mainCam = Engine::Camera::main();
    return mainCam.get();
}

void AutomaticHandIcon::Start() {
    // A recording aid only: a scene that still holds it does not keep the cursor.
    Engine::Destroy(this);
}

void AutomaticHandIcon::Update() {
    // The shortcuts are read last, so a freeze or axis lock toggled now first affects the cursor
    // on the next frame.
    UpdateCursor();
    ProcessInput();
    if (Engine::Input::GetKeyDown(fadeInOutShortcut)) SwitchHiddenState();
    if (Engine::Input::GetKeyDown(lockUnlockShortcut)) isStatic = !isStatic;
    if (Engine::Input::GetKeyDown(lockOnXAxis)) lockAxis.x = lockAxis.x == 0.f ? 1.f : 0.f;
    if (Engine::Input::GetKeyDown(lockOnYAxis)) lockAxis.y = lockAxis.y == 0.f ? 1.f : 0.f;
}

void AutomaticHandIcon::UpdateCursor() {
    if (isStatic || !targettedObject) return;
    const Engine::Vector3 mouse = Engine::Input::mousePosition();
    const Engine::Vector3 here = targettedObject->position();
    const Vector2 m{mouse.x, mouse.y};
    const Vector2 t{here.x, here.y};
    const Vector2 speed =
        infiniteSpeedWhenHidden && isHidden ? Vector2{kHiddenSpeed, kHiddenSpeed} : maxSpeed;
    const Vector2 toPointer = m - t;
    // A pointer practically on the cursor gives a zero direction, since normalizing so short a
    // vector has no useful result.
    const Vector2 dir = toPointer.magnitude() > 0.00001f ? toPointer.normalized() : Vector2::zero();
    const Vector2 step{lockAxis.x * speed.x * dir.x, lockAxis.y * speed.y * dir.y};
    // Lands on the pointer when the step would reach or pass it, so the cursor does not overshoot.
    // With the pointer 10 pixels to the right and a speed of 4, it moves 4, 4, then the last 2.
    // Scaling by lockAxis keeps a locked axis still here too.
    Vector2 next =
        step.magnitude() >= toPointer.magnitude() ? t + Vector2::Scale(toPointer, lockAxis) : t + step;
    if (lockOnScreen) {
        const float width = static_cast<float>(Engine::Screen::width());
        const float height = static_cast<float>(Engine::Screen::height());
        // Margins wider than the screen pin the cursor to the lower bound instead of inverting the range.
        next.x = std::max(screenAnchorsMin.x, std::min(next.x, width - screenAnchorsMax.x));
        next.y = std::max(screenAnchorsMin.y, std::min(next.y, height - screenAnchorsMax.y));
    }
    targettedObject->SetPosition({next.x, next.y, 0.f});
}

void AutomaticHandIcon::ProcessInput() {
    if (isHidden && !processEventsWhenHidden) return;
    EInputEvent happened;
    // The stored state makes touches and releases alternate: a release counts only after a
    // recorded touch.
    if (currentState == ECurrentState::eReleased && Mobile::MobileInput::IsFingerFramePressed(0)) {
        currentState = ECurrentState::ePressed;
        happened = EInputEvent::eOnTouch;
    } else if (currentState == ECurrentState::ePressed && Mobile::MobileInput::IsFingerFrameReleased(0)) {
        currentState = ECurrentState::eReleased;
        happened = EInputEvent::eOnRelease;
    } else {
        return;
    }
    for (const HandIconAnimationEvent& event : animationEvents)
        if (event.inputEvent == happened) ProcessEvent(event);
}

void AutomaticHandIcon::ProcessEvent(const HandIconAnimationEvent& event) {
    if (!animator) {
        Log::LogMsg(Log::MsgType::Error, "AutomaticHandIcon", "Unable to process anim event, No animator!",
                    &gameObject());
        return;
    }
    if (event.eventType == HandIconAnimationEvent::EEventType::eEnableTrigger)
        animator->SetTrigger(event.animationTrigger);
    else
        animator->ResetTrigger(event.animationTrigger);
}

void AutomaticHandIcon::SwitchHiddenState() {
    if (isHidden)
        Show();
    else
        Hide();
}

void AutomaticHandIcon::Show() {
    if (!handImage) return;
    // Stops the running fade first, or two routines would write the alpha in turn. The new one
    // starts from the present alpha, so a reversal does not jump.
    StopAllRoutines();
    StartRoutine(Fade(handImage->color.a, maxAlpha, false));
}

void AutomaticHandIcon::Hide() {
    if (!handImage) return;
    StopAllRoutines();
    StartRoutine(Fade(handImage->color.a, 0.f, true));
}

void AutomaticHandIcon::SetHandIconAlpha(float alpha) {
    if (handImage) handImage->color.a = alpha;
}

Engine::Routine AutomaticHandIcon::Fade(float from, float to, bool endHidden) {
    float progress = 0.f;
    for (;;) {
        // With fadeTime 0.2 and frames of 0.05 s, progress grows by 0.25 a frame. A fadeTime of 0
        // or less finishes at once and avoids the division.
        progress += fadeTime > 0.f ? Engine::Time::deltaTime() / fadeTime : 1.f;
        SetHandIconAlpha(from + (to - from) * std::clamp(progress, 0.f, 1.f));
        if (progress >= 1.f) break;
        co_await Engine::NextFrame{};
    }
    // Set only once the fade ends, so a toggle during it still sees the old state and restarts the
    // same fade.
    isHidden = endHidden;
    co_await Engine::NextFrame{};
}

}  // namespace Quorvel::Video
