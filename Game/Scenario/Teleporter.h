#pragma once
// One pad of a pair of teleport pads. The hero stepping on it plays the pad's own timeline, whose signals
// take his movement away, put him at the pad's destination and give his movement back with a puff of
// arrival particles. Biome doors switch their pads on when they open.
#include <boost/describe.hpp>

#include "Engine/Core/Ref.h"
#include "Engine/Core/Transform.h"
#include "Engine/Particles/ParticleSystem.h"
#include "Game/Scenario/TeleportPad.h"

class Teleporter : public TeleportPad {
public:
    // Authored.
    Engine::Ref<Teleporter> otherTeleporter;
    Engine::Ref<Engine::Transform> destination;
    Engine::Ref<Engine::ParticleSystem> prefabArrivalParticles;  // a template; optional
    float fadeDuration = 0.15f;

    bool CanTeleport() const { return canTeleport; }

    // Timeline signal: the hero goes to the destination.
    void TeleportObject();

    void OnTriggerEnter(Engine::Collider& other) override;

protected:
    TeleportPad* Pair() const override { return otherTeleporter.get(); }
    void OnArrived() override;

private:
    BOOST_DESCRIBE_CLASS(Teleporter, (TeleportPad),
                         (otherTeleporter, destination, prefabArrivalParticles, fadeDuration, TeleportObject),
                         (), ())
};
