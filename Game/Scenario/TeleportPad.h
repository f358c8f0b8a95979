#pragma once
// What the two kinds of teleport gate share: the hero who last stepped on the gate, the switch that keeps
// the arrival gate from sending him straight back, and the begin and end signals of the gate's own
// timeline, which take the hero's movement away and give it back.
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"

class PlayerCharacter;
namespace Engine {
class Collider;
class PlayableDirector;
}  // namespace Engine

class TeleportPad : public Engine::Behaviour {
public:
    PlayerCharacter* Player() const { return player.get(); }
    bool IsTeleporting() const { return teleporting; }

    // Timeline signals.
    void BeginTeleportSequence();
    void EndTeleportSequence();

    void OnTriggerExit(Engine::Collider& other) override;

protected:
    void Awake() override;

    // The gate the hero arrives at.
    virtual TeleportPad* Pair() const = 0;
    // Once the hero is back on his feet at the arrival.
    virtual void OnArrived() {}
    // The hero of `other` when the gate takes him now: the pair is not teleporting and this gate accepts
    // entries. He is recorded either way.
    PlayerCharacter* AcceptHero(const Engine::Collider& other);
    // The recorded hero, or none with the error every signal gives without one.
    PlayerCharacter* SignalledHero() const;
    static PlayerCharacter* HeroOf(const Engine::Collider& other);
    // The hero is free to go: not busy with an action nor fighting.
    static bool IsFree(const PlayerCharacter& hero);
    // Plays the gate's timeline unless it is already playing; false without a timeline.
    bool PlayTimeline();

    Engine::Ref<Engine::PlayableDirector> director;
    Engine::Ref<PlayerCharacter> player;
    bool canTeleport = true;
    bool teleporting = false;

    BOOST_DESCRIBE_CLASS(TeleportPad, (Engine::Behaviour), (BeginTeleportSequence, EndTeleportSequence), (),
                         ())
};
