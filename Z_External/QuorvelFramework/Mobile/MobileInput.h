#pragma once
// Touch questions about one finger. Where a mouse is present its left button stands in for finger 0, but
// only while no touch carries finger id 0, so a real finger always wins over the pointer.
#include "Engine/Input/Touch.h"
#include "Engine/Math/Vector2.h"

namespace Quorvel::Mobile {

class MobileInput {
public:
    // The finger is on the screen (neither lifted nor cancelled).
    static bool IsFingerPressing(int id);
    // The finger went down this frame.
    static bool IsFingerFramePressed(int id);
    // The finger was lifted this frame.
    static bool IsFingerFrameReleased(int id);
    // Screen pixels while the finger is down; zero otherwise.
    static Engine::Vector2 GetTouchPosition(int id);

private:
    // The first current touch with this finger id, or null.
    static const Engine::Touch* FindTouch(int id);
    static bool MouseStandsIn(int id);
};

}  // namespace Quorvel::Mobile
