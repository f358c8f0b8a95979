#pragma once
// Draws the touch joystick on a canvas while a finger steers: a bounds image on the stick's circle and a
// smaller stick image following the finger inside it. It only reads the joystick.
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Vector2.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/RectTransform.h"
#include "Z_External/QuorvelFramework/Mobile/TouchJoystick.h"

namespace Quorvel::Mobile {

class TouchJoystickDisplay : public Engine::Behaviour {
public:
    // Authored; the first three are found when the component wakes if left empty.
    Engine::Ref<Engine::Canvas> canvas;            // the canvas among the object's parents
    Engine::Ref<Engine::RectTransform> localRect;  // the object's own
    Engine::Ref<TouchJoystick> joystick;           // the first one in the scene
    Engine::Ref<Engine::RectTransform> joyBounds;
    Engine::Ref<Engine::RectTransform> joyPosition;  // placed in joyBounds's coordinates: its child
    float stickScale = 1.f;
    float stickMax = 0.95f;   // largest stick offset shown, in stick radii
    float stickSize = 0.25f;  // the stick image's size as a fraction of the bounds

    // Where the stick is drawn, in screen pixels.
    Engine::Vector2 GetStickPixelPosition() const;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    // After the joystick (order 0), so a release hides the images on the frame it happens.
    int ExecutionOrder() const override { return 10; }

private:
    void SetDisplayEnabled(bool shown);
    Engine::Vector2 ConvertPixelToRect(const Engine::RectTransform& rect,
                                       Engine::Vector2 screenPosition) const;
    Engine::Vector2 ConvertPixelSizeToCanvasSize(const Engine::RectTransform& rect,
                                                 Engine::Vector2 pixelSize) const;
    const Engine::Camera* CanvasCamera() const;

    BOOST_DESCRIBE_CLASS(TouchJoystickDisplay, (Engine::Behaviour),
                         (canvas, localRect, joystick, joyBounds, joyPosition, stickScale, stickMax,
                          stickSize),
                         (), ())
};

}  // namespace Quorvel::Mobile
