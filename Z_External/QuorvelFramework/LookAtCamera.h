#pragma once
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Rendering/Camera.h"

// Goes on a world-space sprite, label or gauge: after each frame's updates it faces the way the camera
// faces, so every billboard shares the camera's orientation.
class LookAtCamera : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Camera> specifiedCamera;  // authored; the main camera when empty

    void Start() override;
    void LateUpdate() override;

private:
    Engine::Ref<Engine::Camera> camera;

    BOOST_DESCRIBE_CLASS(LookAtCamera, (Engine::Behaviour), (specifiedCamera), (), ())
};
