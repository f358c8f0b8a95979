#pragma once
// Raises the hero's walking speed each time he enters the volume; the bonus stays for the level.
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"

namespace Engine {
class Collider;
}

class AddSpeedBonusTrigger : public Engine::Behaviour {
public:
    // Authored, percent.
    float moveSpeedBonus = 15.f;

    void OnTriggerEnter(Engine::Collider& other) override;

    BOOST_DESCRIBE_CLASS(AddSpeedBonusTrigger, (Engine::Behaviour), (moveSpeedBonus), (), ())
};
