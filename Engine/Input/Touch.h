#pragma once
// One finger on the screen during one frame. Positions are screen pixels, origin bottom-left.
#include <boost/describe/enum.hpp>

#include "Engine/Math/Vector2.h"

namespace Engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };
BOOST_DESCRIBE_ENUM(TouchPhase, Began, Moved, Stationary, Ended, Canceled)

struct Touch {
    int fingerId = 0;
    Vector2 position;
    // Movement since the previous frame; zero on the frame the finger went down.
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;

    // Still on the screen this frame (neither lifted nor cancelled).
    bool isDown() const { return phase != TouchPhase::Ended && phase != TouchPhase::Canceled; }
};

}  // namespace Engine
