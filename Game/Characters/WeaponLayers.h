#pragma once
// The scene's marker for the weapon layers: one per scene, with nothing of its own.
#include <boost/describe.hpp>

#include "Z_External/QuorvelFramework/SingletonBehaviour.h"

class WeaponLayers : public Quorvel::SingletonBehaviour<WeaponLayers> {
    BOOST_DESCRIBE_CLASS(WeaponLayers, (Quorvel::SingletonBehaviour<WeaponLayers>), (), (), ())
};
