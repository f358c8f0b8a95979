#pragma once
// Switches the layered music between its "Fight" and "Peace" tracks as the hero's combat starts and ends.
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Game/Characters/PlayerCharacter.h"
#include "Z_External/QuorvelFramework/Audio/MultiTrackController.h"

class MusicManager : public Engine::Behaviour {
public:
    static constexpr const char* kFightTrack = "Fight";
    static constexpr const char* kPeaceTrack = "Peace";

    void SetFightMode();
    void SetPeaceMode();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Ref<Quorvel::Audio::MultiTrackController> multiTrackController;
    Engine::Ref<PlayerCharacter> player;

    BOOST_DESCRIBE_CLASS(MusicManager, (Engine::Behaviour), (), (), ())
};
