/*
 * Update measures the stick for the current screen, places its centre and stores the finger's
 * offset in radii, limited to length 1. The value getters work from that offset while a finger is
 * down and from the named axes otherwise, then apply the dead zone. Reading can change state:
 * GetCurrentAnalog overwrites the stored stick position when it falls back to the axes.
 */
#include "Z_External/QuorvelFramework/Mobile/TouchJoystick.h"

#include "Engine/Core/TypeRegistry.h"
#include "Engine/Input/Input.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Rendering/Screen.h"
#include "Z_External/QuorvelFramework/Mobile/MobileInput.h"

ENGINE_REGISTER_TYPE(Quorvel::Mobile::TouchJoystick, Engine::Behaviour, "Quorvel.Mobile.TouchJoystick")

namespace Quorvel::Mobile {

using Engine::Vector2;

namespace {
constexpr int kFinger = 0;
constexpr Vector2 kScreenCentre{0.5f, 0.5f};
}  // namespace

Vector2 TouchJoystick::GetScreenSize() {
    return {static_cast<float>(Engine::Screen::width()), static_cast<float>(Engine::Screen::height())};
}

Vector2 TouchJoystick::GetTouchScreenPosition(int fingerIndex) const {
    const Vector2 screen = GetScreenSize();
    const Vector2 pixel = MobileInput::GetTouchPosition(fingerIndex);
    return {pixel.x / screen.x, pixel.y / screen.y};
}

void TouchJoystick::Awake() {
    cachedCenter = kScreenCentre;
}

// A disabled joystick gets no Update to notice the finger lifting, so the touch state is cleared
// here.
void TouchJoystick::OnDisable() {
    ResetStick();
}

void TouchJoystick::ResetStick() {
    cachedCenter = kScreenCentre;
    isInterracting = false;
    currentStickPosition = Vector2::zero();
}

void TouchJoystick::Update() {
    const Vector2 screen = GetScreenSize();
    const float reference = screenReferenceForSize == StickSizeReference::Height ? screen.y : screen.x;
    // A circle of stickSize * reference pixels, expressed per axis in normalised coordinates.
    analogSize = {stickSize * reference / screen.x, stickSize * reference / screen.y};

    isInterracting = MobileInput::IsFingerPressing(kFinger);
    // The last offset stays stored after a release; GetCurrentAnalog does not return it, since it
    // answers with the axes or zero.
    if (!isInterracting) return;

    const Vector2 touch = GetTouchScreenPosition(kFinger);
    UpdateCachedCenter(touch, kFinger);
    const Vector2 radius = AnalogSize();
    const Vector2 offset = touch - cachedCenter;
    // Dividing per axis by the radius undoes the screen's shape, so length 1 is the rim in every
    // direction.
    currentStickPosition = {offset.x / radius.x, offset.y / radius.y};
    if (currentStickPosition.magnitude() > 1.f) currentStickPosition = currentStickPosition.normalized();
}

void TouchJoystick::UpdateCachedCenter(Vector2 touch, int fingerIndex) {
    switch (analogPlacement) {
        case StickType::Fixed:
            cachedCenter = fixedCenterPosition;
            break;
        case StickType::Adaptative:
            if (MobileInput::IsFingerFramePressed(fingerIndex)) cachedCenter = touch;
            break;
        case StickType::Dynamic: {
            if (MobileInput::IsFingerFramePressed(fingerIndex)) {
                cachedCenter = touch;
                break;
            }
            // The centre trails a finger that runs past the stick's reach.
            const Vector2 delta = touch - cachedCenter;
            const float reach = analogSize.x * 0.5f + maxDynamicPlacementDelta;
            const float distance = delta.magnitude();
            // The centre moves just far enough along the line to the finger to leave it at the
            // reach: with reach 0.1 and distance 0.16, it moves 0.06.
            if (distance > reach) cachedCenter = touch - delta / distance * reach;
            break;
        }
    }
}

Vector2 TouchJoystick::GetCurrentAnalog() {
    if (isInterracting) return currentStickPosition;
    if (!enableControllerDeviceInput) return Vector2::zero();
    currentStickPosition = {Engine::Input::GetAxis("Horizontal"), Engine::Input::GetAxis("Vertical")};
    return currentStickPosition;
}

bool TouchJoystick::IsInsideDeadZone() {
    return GetCurrentAnalog().magnitude() < deadZone;
}

Vector2 TouchJoystick::GetDeadZonePoint(Vector2 analog) const {
    return analog.normalized() * deadZone;
}

Vector2 TouchJoystick::GetAnalogValue() {
    // The dead zone applies to the axes as well as to touch, because both come through
    // GetCurrentAnalog.
    if (IsInsideDeadZone()) return Vector2::zero();
    return GetAnalogValue(GetCurrentAnalog(), normalizeAnalogOutsideDeadzone);
}

// With deadZone 0.1, an analog of (0.3, 0.4) has direction (0.6, 0.8) and edge (0.06, 0.08). Both
// factors are 0.24 / 0.54 = 0.32 / 0.72, about 0.44, so the direction is kept and the length
// becomes (0.5 - 0.1) / 0.9.
Vector2 TouchJoystick::GetAnalogValue(Vector2 analog, bool normalizeValue) const {
    if (!normalizeValue) return analog;
    const Vector2 direction = analog.normalized();
    const Vector2 edge = GetDeadZonePoint(analog);
    // Per axis, how far the stick is from the dead-zone edge towards the rim; an axis the direction does
    // not use stays zero.
    auto factor = [](float value, float edgeValue, float directionValue) {
        // Equal values, as on an unused axis where both are 0, would divide by zero. On a negative
        // axis both differences are negative, so the factor stays positive.
        if (edgeValue == directionValue) return 0.f;
        return Engine::Mathf::Clamp01((value - edgeValue) / (directionValue - edgeValue));
    };
    return {direction.x * factor(analog.x, edge.x, direction.x),
            direction.y * factor(analog.y, edge.y, direction.y)};
}

}  // namespace Quorvel::Mobile
