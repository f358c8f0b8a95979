#pragma once
// The input devices as a model: scripts (tests, the demo) feed finger, mouse and key changes between frames,
// and at the start of each frame they are sampled into the state that Input answers from.
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/EngineSystem.h"
#include "Engine/Input/ButtonFeed.h"
#include "Engine/Input/KeyCode.h"
#include "Engine/Input/Touch.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"

namespace Engine {

class InputSystem : public EngineSystem {
public:
    static constexpr int kMouseButtonCount = 3;

    static InputSystem& Instance();

    // Device side (fed by InputScript).
    void FingerDown(int fingerId, Vector2 position);
    // False when the finger is not down.
    bool FingerUp(int fingerId, bool canceled);
    void SetMousePresent(bool value) { mouseConnected = value; }
    void MoveMouse(Vector2 position) { mouseDevicePosition = position; }
    ButtonFeed* MouseButton(int button);
    void Scroll(Vector2 delta) { pendingScroll += delta; }
    ButtonFeed* Key(KeyCode key);

    // Frame side (read by Input).
    std::span<const Touch> touches() const { return frameTouches; }
    bool mousePresent() const { return mouseConnected; }
    Vector3 mousePosition() const { return {mouseFramePosition.x, mouseFramePosition.y, 0.f}; }
    Vector2 mouseScrollDelta() const { return frameScroll; }
    const ButtonFeed* MouseButton(int button) const;
    const ButtonFeed* Key(KeyCode key) const;
    // "Horizontal" and "Vertical": -1, 0 or 1 from the arrows and WASD; false for any other name.
    bool Axis(std::string_view name, float& value) const;
    // True the first time an unknown axis name is asked for, so it is reported once.
    bool FirstAskForUnknownAxis(std::string_view name);

    int SystemOrder() const override { return -100; }
    void SampleInput() override;
    void Reset() override;

    void EnsureRegistered();

private:
    enum class FingerEnd { None, Lifted, Canceled };
    struct Finger {
        int id = 0;
        Vector2 position;
        Vector2 sampledPosition;
        bool sampled = false;
        bool finished = false;  // reported its end this frame
        FingerEnd end = FingerEnd::None;
    };

    InputSystem() = default;
    Finger* FindFinger(int fingerId);
    float KeyPair(KeyCode positive, KeyCode negative, KeyCode positiveAlt, KeyCode negativeAlt) const;

    std::vector<Finger> fingers;      // in the order they went down
    std::vector<Touch> frameTouches;  // reused every frame
    std::array<ButtonFeed, kKeyCodeCount> keys{};
    std::array<ButtonFeed, kMouseButtonCount> mouseButtons{};
    Vector2 mouseDevicePosition;
    Vector2 mouseFramePosition;
    Vector2 pendingScroll;
    Vector2 frameScroll;
    std::vector<std::string> unknownAxes;
    bool mouseConnected = true;
    bool registered = false;
};

}  // namespace Engine
