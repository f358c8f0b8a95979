#pragma once
// Keeps a 3D view framed on phones of different shapes: once, when it starts, it pulls the camera (or its
// own object) back along the view direction, the more the narrower the screen is than the reference.
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Rendering/Camera.h"

namespace Quorvel::Mobile::Display {

class CameraResolutionAdapter : public Engine::Behaviour {
public:
    Engine::Vector2 defaultResolution{800.f, 1000.f};  // the shape at which nothing moves
    Engine::Vector2 maxResolution{1440.f, 2960.f};     // the shape at which the whole offset applies
    float maxOffset = 0.15f;                           // world units
    bool applyOnThisObject = false;
    Engine::Ref<Engine::Camera> targetCamera;  // replaced when the component starts

    static float GetFormat(Engine::Vector2 resolution) { return resolution.x / resolution.y; }

    void Start() override;

private:
    Engine::Camera* GetCamera() const;
    void ApplyChanges();

    BOOST_DESCRIBE_CLASS(CameraResolutionAdapter, (Engine::Behaviour),
                         (defaultResolution, maxResolution, maxOffset, applyOnThisObject, targetCamera), (),
                         ())
};

}  // namespace Quorvel::Mobile::Display
