#pragma once
// Relays that play named sound events of the audio manager when an animation event, a button binding or
// their own activation calls them, and the audio listener's holder that never turns.
#include <string>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"

class AnimListenerAudioEvent : public Engine::Behaviour {
public:
    // At the component's world position.
    void TriggerAudioEvent(const std::string& audioEventId);

    BOOST_DESCRIBE_CLASS(AnimListenerAudioEvent, (Engine::Behaviour), (), (), ())
};

class ButtonListenerAudioEvent : public Engine::Behaviour {
public:
    // At the world origin.
    void TriggerAudioEvent(const std::string& audioEventId);

    BOOST_DESCRIBE_CLASS(ButtonListenerAudioEvent, (Engine::Behaviour), (), (), ())
};

// Plays its sound on its own transform whenever it is enabled.
class BodyDisappearListener : public Engine::Behaviour {
public:
    std::string audioTriggerId;  // authored

protected:
    void OnEnable() override;

    BOOST_DESCRIBE_CLASS(BodyDisappearListener, (Engine::Behaviour), (audioTriggerId), (), ())
};

class PlayerAudioFeedback : public Engine::Behaviour {
public:
    // Authored.
    std::string obtainingUpgradeSfxId;
    std::string obtainingTechnologySfxId;

    // Each at the component's world position.
    void PlayBuildingUpgradeSfx();
    void PlayBuildingTechnologySfx();
    void TriggerAudioEvent(const std::string& eventId);

    BOOST_DESCRIBE_CLASS(PlayerAudioFeedback, (Engine::Behaviour),
                         (obtainingUpgradeSfxId, obtainingTechnologySfxId), (), ())
};

// Keeps its object's world rotation at identity, for the object that carries the audio listener.
class AudioListenerPositioner : public Engine::Behaviour {
protected:
    void Update() override;

    BOOST_DESCRIBE_CLASS(AudioListenerPositioner, (Engine::Behaviour), (), (), ())
};
