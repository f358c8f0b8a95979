#pragma once
// The end-of-level and pause panel: opened by "LevelEnd" and "LevelPause", with restart and close buttons.
#include <boost/describe.hpp>

#include "Engine/Core/Ref.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/UIText.h"
#include "Game/Interface/PlayerInterfacePanel.h"

class EndLevelPanel : public PlayerInterfacePanel {
public:
    Engine::Ref<Engine::UIText> endLevelText;
    Engine::Ref<Engine::Button> restartLevelButton;
    Engine::Ref<Engine::Button> closeButton;

    void OnDestroy() override;
    void OpenPanel(const InterfaceEvent& event);
    // Loads the next scene of the build list (wrapping), or reloads the active one without a list.
    static void RestartLevel();

protected:
    void OnPanelAwake() override;

private:
    BOOST_DESCRIBE_CLASS(EndLevelPanel, (PlayerInterfacePanel),
                         (endLevelText, restartLevelButton, closeButton), (), ())
};
