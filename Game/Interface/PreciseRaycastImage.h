#pragma once
// Lets touches through the nearly transparent pixels of the image on its object.
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"

class PreciseRaycastImage : public Engine::Behaviour {
public:
    float alphaThreshold = 0.5f;  // authored

    void Awake() override;

private:
    BOOST_DESCRIBE_CLASS(PreciseRaycastImage, (Engine::Behaviour), (alphaThreshold), (), ())
};
