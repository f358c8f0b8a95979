#pragma once
// The in-level menus: the progress panel, the level-number banner, the lose panel with its restart button
// and the end panel whose closing moves the game on. They listen and speak on the global game-event bus.
#include <cstdint>
#include <optional>
#include <string>

#include <boost/describe.hpp>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/UI/Button.h"
#include "Z_External/QuorvelFramework/Game/GlobalGameEvents.h"
#include "Z_External/QuorvelFramework/Helper/UIHelper.h"
#include "Z_External/QuorvelFramework/UI/DefaultLevelSlider.h"
#include "Z_External/QuorvelFramework/UI/Panels/Panel.h"
#include "Z_External/QuorvelFramework/UI/TextModifier.h"

namespace Quorvel::UI::DefaultLevelMenu {

// Opens on StartLevel, closes on LevelLose and, as chosen, on LevelWin or LevelFinished.
class DefaultLevelPanel : public Panel {
public:
    enum class ECloseEvent : int32_t { eOnWin = 0, eOnFinish = 1, eNone = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(ECloseEvent, eOnWin, eOnFinish, eNone)

    ECloseEvent closeWindowEvent = ECloseEvent::eNone;
    Engine::Ref<DefaultLevelSlider> levelSlider;
    bool automaticLevelNumber = true;

    void SetLevelNumber(int levelNumber);
    void UpdateSlider(float currentValue);

protected:
    void OnPanelAwake() override;
    void OnDestroy() override;

private:
    Game::GlobalEventStruct closeEvent;

    BOOST_DESCRIBE_CLASS(DefaultLevelPanel, (Panel), (closeWindowEvent, levelSlider, automaticLevelNumber),
                         (), ())
};

class DefaultLevelNumberPanel : public Panel {
public:
    Engine::Ref<Engine::GameObject> levelNumberText;
    std::string levelNumberFormat = "Level {0}";
    bool automaticLevelNumber = true;

    void SetLevelNumber(int level);

protected:
    void OnPanelAwake() override;

private:
    std::optional<TextModifier> levelNumberModifier;

    BOOST_DESCRIBE_CLASS(DefaultLevelNumberPanel, (Panel),
                         (levelNumberText, levelNumberFormat, automaticLevelNumber), (), ())
};

// Opens on LevelLose; its button restarts the level.
class DefaultLoseLevelPanel : public Panel {
public:
    Helper::UIHelper::ButtonEvent OnRestartPressed;  // subscribe before the panel starts
    Engine::Ref<Engine::Button> restartLevelButton;
    bool triggerGlobalGameEventOnRestart = true;

protected:
    virtual void RestartPressed() {}
    void OnPanelAwake() override;
    void OnPanelStart() override;
    void OnDestroy() override;

    BOOST_DESCRIBE_CLASS(DefaultLoseLevelPanel, (Panel),
                         (restartLevelButton, triggerGlobalGameEventOnRestart), (), ())
};

// Opens on LevelFinished; leaving it, by whatever closes it, goes to the next level or the main menu.
class DefaultEndLevelPanel : public Panel {
public:
    enum class EContinueEvent : int32_t { eContinue = 0, eGoToMainMenu = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(EContinueEvent, eContinue, eGoToMainMenu)

    Helper::UIHelper::ButtonEvent OnContinuePressed;  // subscribe before the panel wakes
    Engine::Ref<Engine::Button> continueLevelButton;
    EContinueEvent continueButtonEvent = EContinueEvent::eContinue;
    bool triggerGlobalGameEventOnClose = true;

protected:
    virtual void ContinuePressed() {}
    void OnPanelAwake() override;
    void OnClose() override;
    void OnDestroy() override;

private:
    Game::GlobalEventStruct continueEvent;

    BOOST_DESCRIBE_CLASS(DefaultEndLevelPanel, (Panel),
                         (continueLevelButton, continueButtonEvent, triggerGlobalGameEventOnClose), (), ())
};

}  // namespace Quorvel::UI::DefaultLevelMenu
