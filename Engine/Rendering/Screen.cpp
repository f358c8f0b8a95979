/*
 * Models the display as a set of stored values that callers can change, with no real window behind
 * them. Setters call RenderingSystem::Ensure before writing, so that a system reset also restores
 * the default screen. Just the resolution is validated.
 */
#include "Engine/Rendering/Screen.h"

#include <optional>
#include <string>

#include "Engine/Core/Console.h"
#include "Engine/Rendering/RenderingSystem.h"

namespace Engine {

namespace {
struct ScreenState {
    int width = 1080;
    int height = 1920;
    float dpi = 420.0f;
    std::optional<Rect> safeArea;  // empty: follows the whole screen
    ScreenOrientation orientation = ScreenOrientation::Portrait;
};
ScreenState& State() {
    static ScreenState state;
    return state;
}
}  // namespace

int Screen::width() {
    return State().width;
}
int Screen::height() {
    return State().height;
}
float Screen::dpi() {
    return State().dpi;
}
Resolution Screen::currentResolution() {
    // The refresh rate is fixed at 60; width and height follow the state.
    return {State().width, State().height, 60};
}
ScreenOrientation Screen::orientation() {
    return State().orientation;
}

Rect Screen::safeArea() {
    const ScreenState& s = State();
    // Computed on each call, so the default area tracks the resolution: after SetResolution(800,
    // 600) it is 800 x 600. An area set explicitly is returned as it is, even after the size
    // changes.
    return s.safeArea ? *s.safeArea : Rect{0.0f, 0.0f, float(s.width), float(s.height)};
}

void Screen::SetResolution(int width, int height, bool /*fullscreen*/) {
    // One bad side rejects the whole request, so width and height always change together.
    if (width <= 0 || height <= 0) {
        Console::LogError("Screen.SetResolution: " + std::to_string(width) + " x " + std::to_string(height) +
                          " is not a screen size; keeping " + std::to_string(State().width) + " x " +
                          std::to_string(State().height));
        return;
    }
    RenderingSystem::Ensure();
    State().width = width;
    State().height = height;
}

void Screen::SetDpi(float value) {
    RenderingSystem::Ensure();
    State().dpi = value;
}

void Screen::SetSafeArea(const Rect& value) {
    RenderingSystem::Ensure();
    State().safeArea = value;
}

void Screen::SetOrientation(ScreenOrientation value) {
    RenderingSystem::Ensure();
    State().orientation = value;
}

void Screen::Reset() {
    // Also empties the optional safe area, which makes it follow the whole screen again.
    State() = ScreenState{};
}

}  // namespace Engine
