#pragma once
// A teleport gate the hero walks into: stepping on it plays its timeline, takes his gravity away and walks
// him to the entry point, and the timeline's signals move him to the far side and give his movement and
// gravity back.
#include <boost/describe.hpp>

#include "Engine/Core/Ref.h"
#include "Engine/Core/Transform.h"
#include "Game/Scenario/TeleportPad.h"

class TeleportingShortcut : public TeleportPad {
public:
    static constexpr float kWalkSpeed = 2.f;

    // Authored.
    Engine::Ref<Engine::Transform> teleportationDestination;
    Engine::Ref<TeleportingShortcut> otherTeleporter;
    Engine::Ref<Engine::Transform> moveToDestination;

    // The paired gate has no hero recorded.
    bool CanTeleport() const;

    // Timeline signal: the hero goes to the far side.
    void Teleport();

    void OnTriggerEnter(Engine::Collider& other) override;

protected:
    TeleportPad* Pair() const override { return otherTeleporter.get(); }

private:
    BOOST_DESCRIBE_CLASS(TeleportingShortcut, (TeleportPad),
                         (teleportationDestination, otherTeleporter, moveToDestination, Teleport), (), ())
};
