/*
 * Each question looks for a real touch first and turns to the mouse only when none has the id. A
 * touch that is found settles the answer alone: if finger 0 has just ended, it is not pressing
 * even while the left button is held. Nothing is kept between calls, so answers follow the current
 * input state.
 */
#include "Z_External/QuorvelFramework/Mobile/MobileInput.h"

#include "Engine/Input/Input.h"

namespace Quorvel::Mobile {

namespace {
constexpr int kLeftButton = 0;
}

const Engine::Touch* MobileInput::FindTouch(int id) {
    // A handful of fingers at most: a scan is the cheapest lookup.
    for (const Engine::Touch& touch : Engine::Input::touches())
        if (touch.fingerId == id) return &touch;
    return nullptr;
}

bool MobileInput::MouseStandsIn(int id) {
    return id == 0 && Engine::Input::mousePresent();
}

bool MobileInput::IsFingerPressing(int id) {
    if (const Engine::Touch* touch = FindTouch(id)) return touch->isDown();
    return MouseStandsIn(id) && Engine::Input::GetMouseButton(kLeftButton);
}

bool MobileInput::IsFingerFramePressed(int id) {
    if (const Engine::Touch* touch = FindTouch(id)) return touch->phase == Engine::TouchPhase::Began;
    return MouseStandsIn(id) && Engine::Input::GetMouseButtonDown(kLeftButton);
}

// Only the Ended phase counts, so a cancelled touch stops pressing without ever reporting a
// release.
bool MobileInput::IsFingerFrameReleased(int id) {
    if (const Engine::Touch* touch = FindTouch(id)) return touch->phase == Engine::TouchPhase::Ended;
    return MouseStandsIn(id) && Engine::Input::GetMouseButtonUp(kLeftButton);
}

// Zero is also a real screen corner, so callers check IsFingerPressing before they trust the
// position.
Engine::Vector2 MobileInput::GetTouchPosition(int id) {
    if (const Engine::Touch* touch = FindTouch(id))
        return touch->isDown() ? touch->position : Engine::Vector2{};
    if (MouseStandsIn(id) && Engine::Input::GetMouseButton(kLeftButton)) {
        const Engine::Vector3 mouse = Engine::Input::mousePosition();
        return {mouse.x, mouse.y};
    }
    return {};
}

}  // namespace Quorvel::Mobile
