#pragma once
// The game-flow manager of the endless-runner demonstration: counts its own level number in the
// preference store and sets up each loaded level with it.
#include <memory>
#include <string_view>

#include <boost/describe.hpp>

#include "Engine/Core/Ref.h"
#include "Z_External/QuorvelFramework/Data/PrefsData.h"
#include "Z_External/QuorvelFramework/Game/IGameManager.h"
#include "Z_External/QuorvelFramework/Sample/SampleLevel.h"

namespace Quorvel::Sample {

class SampleSceneGameManager : public Game::IGameManager {
public:
    static constexpr std::string_view kCurrentLevelKey = "SampleCurrentLevel";

    bool clearPrefsOnStart = true;  // authored: the level number restarts at 1 every run

    int GetLevelNumber() override;
    SampleLevel* CurrentLevel() const { return currentLevel.get(); }

protected:
    void SingletonAwake() override;
    void SingletonDestroy() override;
    void NextLevel() override;
    void OnLevelLoaded() override;

private:
    std::unique_ptr<Data::PrefsInt> currentLevelNumber;
    Engine::Ref<SampleLevel> currentLevel;

    BOOST_DESCRIBE_CLASS(SampleSceneGameManager, (Game::IGameManager), (clearPrefsOnStart), (), ())
};

}  // namespace Quorvel::Sample
