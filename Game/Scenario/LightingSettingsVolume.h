#pragma once
// A volume placed where the lighting should change; it holds its collider and changes nothing yet.
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Physics/Collider.h"

class LightingSettingsVolume : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<Engine::Collider> collider;

    BOOST_DESCRIBE_CLASS(LightingSettingsVolume, (Engine::Behaviour), (collider), (), ())
};
