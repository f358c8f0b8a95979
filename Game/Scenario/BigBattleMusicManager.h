#pragma once
// Plays the battle music over the level music while a battle runs, and hands the music back to the
// region a little after the battle ended, following the battle manager's battle start and end.
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Z_External/QuorvelFramework/Audio/MusicAsset.h"

class Battle;
class BattleManager;

class BigBattleMusicManager : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<Quorvel::Audio::MusicAsset> battleMusic;
    float stoppingDelay = 2.f;

    BattleManager* Battles() const { return battleManager.get(); }
    void StartBattleMusic(Battle& battle);
    // The battle music keeps playing for the stopping delay; a battle started meanwhile keeps it.
    void StopBattleMusic(Battle& battle);
    bool StopPending() const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine DelayedStop();

    Engine::Ref<BattleManager> battleManager;
    Engine::RoutineHandle stopRoutine;

    BOOST_DESCRIBE_CLASS(BigBattleMusicManager, (Engine::Behaviour), (battleMusic, stoppingDelay), (), ())
};
