/*
 * Each Update reads the joystick and shows the circle and the stick only while a finger steers.
 * The joystick's normalised centre and size become pixels, and the canvas then converts those into
 * the local space of a rectangle. The circle is placed first, within localRect, and the stick
 * second, within the circle. The display writes nothing back to the joystick.
 */
#include "Z_External/QuorvelFramework/Mobile/TouchJoystickDisplay.h"

#include <cmath>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/RectTransformUtility.h"

ENGINE_REGISTER_TYPE(Quorvel::Mobile::TouchJoystickDisplay, Engine::Behaviour,
                     "Quorvel.Mobile.TouchJoystickDisplay")

namespace Quorvel::Mobile {

using Engine::Vector2;

namespace {
void Place(Engine::RectTransform& rect, Vector2 local, Vector2 size) {
    rect.transform().SetLocalPosition({local.x, local.y, 0.f});
    rect.sizeDelta = size;
}
}  // namespace

// Only references left empty are looked up, so assigned ones are kept. Update and the helpers
// tolerate those that are still missing.
void TouchJoystickDisplay::Awake() {
    if (!canvas) canvas = gameObject().GetComponentInParent<Engine::Canvas>();
    if (!localRect) localRect = gameObject().GetComponent<Engine::RectTransform>();
    if (!joystick) joystick = Engine::FindObjectOfType<TouchJoystick>();
}

// Update no longer runs once this is disabled, so the graphics must be hidden here or they would
// stay on screen.
void TouchJoystickDisplay::OnDisable() {
    SetDisplayEnabled(false);
}

void TouchJoystickDisplay::Update() {
    if (!joystick) return;
    if (!joystick->enabled()) {
        SetDisplayEnabled(false);
        return;
    }
    const bool steering = joystick->IsInterracting();
    SetDisplayEnabled(steering);
    if (!steering || !localRect) return;

    const Vector2 screen = TouchJoystick::GetScreenSize();
    const Vector2 centre = ConvertPixelToRect(*localRect, Vector2::Scale(joystick->CurrentCenter(), screen));
    if (!joyBounds) return;
    const Vector2 circlePixels = Vector2::Scale(joystick->StickSize(), screen);
    Place(*joyBounds, centre, ConvertPixelSizeToCanvasSize(*localRect, circlePixels) * stickScale);

    if (!joyPosition) return;
    // The stick's position is measured inside joyBounds, so the circle must already be in place
    // for this frame. The result is set as a local position, which fits a stick parented to the
    // circle.
    const Vector2 stick = ConvertPixelToRect(*joyBounds, GetStickPixelPosition());
    const Vector2 stickPixels = circlePixels * (stickSize * stickScale);
    Place(*joyPosition, stick * stickScale, ConvertPixelSizeToCanvasSize(*joyBounds, stickPixels));
}

Vector2 TouchJoystickDisplay::GetStickPixelPosition() const {
    if (!joystick) return Vector2::zero();
    Vector2 offset = joystick->CurrentStickPosition();
    // stickMax limits only how far the stick is drawn from the centre; the joystick's value is
    // unaffected.
    if (offset.magnitude() > stickMax) offset = offset.normalized() * stickMax;
    const Vector2 screen = TouchJoystick::GetScreenSize();
    // An offset of 1 reaches the rim of the circle.
    return Vector2::Scale(joystick->CurrentCenter(), screen) +
           Vector2::Scale(offset * 0.5f, Vector2::Scale(joystick->StickSize(), screen));
}

void TouchJoystickDisplay::SetDisplayEnabled(bool shown) {
    if (joyBounds) joyBounds->gameObject().SetActive(shown);
    if (joyPosition) joyPosition->gameObject().SetActive(shown);
}

// The conversion gets a camera only for a canvas drawn through one; other render modes, or no
// canvas at all, give null.
const Engine::Camera* TouchJoystickDisplay::CanvasCamera() const {
    return canvas && canvas->renderMode == Engine::RenderMode::ScreenSpaceCamera ? canvas->worldCamera.get()
                                                                                 : nullptr;
}

Vector2 TouchJoystickDisplay::ConvertPixelToRect(const Engine::RectTransform& rect,
                                                 Vector2 screenPosition) const {
    Vector2 local;
    Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screenPosition, CanvasCamera(),
                                                                     local);
    return local;
}

// The local extent of a pixel size, measured around the rectangle's centre.
Vector2 TouchJoystickDisplay::ConvertPixelSizeToCanvasSize(const Engine::RectTransform& rect,
                                                           Vector2 pixelSize) const {
    const Vector2 c = rect.rect().center();
    // Two points pixelSize apart are converted and subtracted, so the rectangle's own position
    // drops out and only the scale between pixels and local units remains.
    const Vector2 a = ConvertPixelToRect(rect, c - pixelSize * 0.5f);
    const Vector2 b = ConvertPixelToRect(rect, c + pixelSize * 0.5f);
    // The absolute values keep the size positive when an axis is mirrored.
    return {std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

}  // namespace Quorvel::Mobile
