#pragma once
// Turns a piece of world-space interface to look the way the camera looks, after the frame's moves.
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Rendering/Camera.h"

class FaceCameraWorldInterface : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Camera> camera;  // authored

    void LateUpdate() override;

private:
    BOOST_DESCRIBE_CLASS(FaceCameraWorldInterface, (Engine::Behaviour), (camera), (), ())
};
