#pragma once
// Tells other components that the hero entered the volume; by default only the first time, after which the
// volume switches itself off for the rest of the scene.
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"

class PlayerCharacter;
namespace Engine {
class Collider;
}

class PlayerTriggerEvent : public Engine::Behaviour {
public:
    Engine::Event<PlayerCharacter&> OnPlayerTrigger;

    // Authored.
    bool uniqueTrigger = true;

    bool IsActive() const { return isActive; }

    void OnTriggerEnter(Engine::Collider& other) override;

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::Collider> internalCollider;
    bool isActive = true;

    BOOST_DESCRIBE_CLASS(PlayerTriggerEvent, (Engine::Behaviour), (uniqueTrigger), (), ())
};
