#pragma once
// Plays and stops sound events from the keyboard: music at the origin, ambient sounds around it, and
// sounds attached to a moving object.
#include <string>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Input/KeyCode.h"

namespace Quorvel::Sample {

class SampleAudio : public Engine::Behaviour {
public:
    Engine::KeyCode musicTriggerKey = Engine::KeyCode::M;
    Engine::KeyCode musicStopKey = Engine::KeyCode::L;
    Engine::KeyCode soundTriggerKey = Engine::KeyCode::P;
    Engine::KeyCode stopSoundKey = Engine::KeyCode::O;
    Engine::KeyCode soundOnObjectTriggerKey = Engine::KeyCode::I;
    Engine::KeyCode stopOnObjectTriggerKey = Engine::KeyCode::J;
    std::string musicEventId = "Music";
    std::string soundEventId = "SFX_Ambient";
    Engine::Ref<Engine::GameObject> movingObject;  // optional

    void Update() override;

    BOOST_DESCRIBE_CLASS(SampleAudio, (Engine::Behaviour),
                         (musicTriggerKey, musicStopKey, soundTriggerKey, stopSoundKey,
                          soundOnObjectTriggerKey, stopOnObjectTriggerKey, musicEventId, soundEventId,
                          movingObject),
                         (), ())
};

// Circles the origin at a radius of 5 on real time.
class MovingObject : public Engine::Behaviour {
public:
    void Update() override;

    BOOST_DESCRIBE_CLASS(MovingObject, (Engine::Behaviour), (), (), ())
};

}  // namespace Quorvel::Sample
