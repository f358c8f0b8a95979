#pragma once
// Plays the battle music over the level music while a battle runs, and hands the music back to the
// region a little after the battle ended. The battles call StartBattleMusic and StopBattleMusic.
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Z_External/QuorvelFramework/Audio/MusicAsset.h"

class BigBattleMusicManager : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<Quorvel::Audio::MusicAsset> battleMusic;
    float stoppingDelay = 2.f;

    void StartBattleMusic();
    // The battle music keeps playing for the stopping delay; a battle started meanwhile keeps it.
    void StopBattleMusic();
    bool StopPending() const;

private:
    Engine::Routine DelayedStop();

    Engine::RoutineHandle stopRoutine;

    BOOST_DESCRIBE_CLASS(BigBattleMusicManager, (Engine::Behaviour), (battleMusic, stoppingDelay), (), ())
};
