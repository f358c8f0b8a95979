#pragma once
// A character's health and damage reduction; the hero's and the opponents' settings derive from it.
#include <boost/describe.hpp>

#include "Engine/Core/Object.h"

class CharacterSettings : public Engine::Object {
public:
    float healthPoint = 25.f;
    float damageReduction = 0.f;

    float HealthPoint() const { return healthPoint; }
    float DamageReduction() const { return damageReduction; }

    BOOST_DESCRIBE_CLASS(CharacterSettings, (Engine::Object), (healthPoint, damageReduction), (), ())
};
