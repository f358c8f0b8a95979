#pragma once
// A top-down camera panned with one or two fingers and zoomed by pinching, gliding on after the fingers
// lift, kept inside ground bounds and between a lowest and a highest height. A focus travel moves it to
// look at a point and ignores gestures meanwhile.
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Animation/AnimationCurve.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Routine.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"

class FreeCameraController : public Engine::Behaviour {
public:
    enum class FocusTravelMode { Instant = 0, Continuous = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(FocusTravelMode, Instant, Continuous)

    // Authored.
    float startCameraHeight = 40.f;
    float maxCameraHeight = 100.f;
    float minCameraHeight = 20.f;
    Engine::Vector2 minMaxX{-20.f, 100.f};
    Engine::Vector2 minMaxZ{-40.f, 60.f};
    float cameraHeightReference = 40.f;
    float panSpeed = 450.f;
    float panVelocityDampening = 5.f;
    int velocityBufferFrames = 5;
    float zoomSpeed = 75.f;
    float zoomVelocityDampening = 5.f;
    Engine::AnimationCurve focusTravelPosition;
    Engine::AnimationCurve focusTravelTimer;

    bool LockCamera() const { return lockCamera; }
    const Engine::Vector3& PanVelocity() const { return panVelocity; }
    const Engine::Vector3& ZoomVelocity() const { return zoomVelocity; }

    void FocusPosition(Engine::Vector3 focusPosition, FocusTravelMode travelMode);
    // The point on the camera's viewing line through the focus at the camera's height; the camera's own
    // position when it looks level (no line reaches the focus from its height).
    Engine::Vector3 GetCameraPositionFromFocusPosition(Engine::Vector3 focus) const;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // One decaying glide after a gesture stream ends.
    struct Inertia {
        Engine::Vector3 start = Engine::Vector3::zero();
        float timeSpent = 0.f;
        bool running = false;
    };

    void UpdateMoveVelocity(Engine::Vector2 delta);
    void UpdateZoomVelocity(float scaleMultiplier);
    void ApplyZoom();
    void Dampen(Engine::Vector3& velocity, const std::vector<Engine::Vector3>& history, Inertia& inertia,
                bool& changed, float dampening, float dt) const;
    Engine::Routine FocusTravel(Engine::Vector3 focus);

    Engine::Vector3 panVelocity = Engine::Vector3::zero();
    Engine::Vector3 zoomVelocity = Engine::Vector3::zero();
    std::vector<Engine::Vector3> panVelocityBuffer;
    std::vector<Engine::Vector3> zoomVelocityBuffer;
    int cacheCounter = 0;
    Inertia panInertia;
    Inertia zoomInertia;
    bool moveVelocityChanged = false;
    bool zoomVelocityChanged = false;
    bool lockCamera = false;
    bool subscribed = false;

    BOOST_DESCRIBE_CLASS(FreeCameraController, (Engine::Behaviour),
                         (startCameraHeight, maxCameraHeight, minCameraHeight, minMaxX, minMaxZ,
                          cameraHeightReference, panSpeed, panVelocityDampening, velocityBufferFrames,
                          zoomSpeed, zoomVelocityDampening, focusTravelPosition, focusTravelTimer),
                         (), ())
};
