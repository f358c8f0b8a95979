#pragma once
// Knows the current level slot and makes the game settings available when it wakes.
#include <boost/describe.hpp>

#include "Engine/Core/Ref.h"
#include "Game/World/GameSettings.h"
#include "Z_External/QuorvelFramework/SingletonBehaviour.h"

class GameManager : public Quorvel::SingletonBehaviour<GameManager> {
public:
    // Authored.
    Engine::Ref<GameSettings> gameSettings;  // optional: else the asset at "Settings/GameSettings"
    int currentLevelIndex = 0;               // the level save slot

    int CurrentLevelIndex() const { return currentLevelIndex; }

protected:
    void SingletonAwake() override;

private:
    BOOST_DESCRIBE_CLASS(GameManager, (Quorvel::SingletonBehaviour<GameManager>),
                         (gameSettings, currentLevelIndex), (), ())
};
