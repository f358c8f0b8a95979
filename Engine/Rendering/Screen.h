#pragma once
// The display the game draws to. Headless: a settable model (tests and the runner choose the size).
#include "Engine/Math/Rect.h"

namespace Engine {

enum class ScreenOrientation {
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5
};

struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 60;
};

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static Resolution currentResolution();
    // The part of the screen not hidden by notches and rounded corners; the whole screen unless set.
    static Rect safeArea();
    static ScreenOrientation orientation();

    static void SetResolution(int width, int height, bool fullscreen = true);
    static void SetDpi(float value);
    static void SetSafeArea(const Rect& value);
    static void SetOrientation(ScreenOrientation value);

    // Back to the default phone-shaped screen (1080 x 1920, portrait).
    static void Reset();
};

}  // namespace Engine
