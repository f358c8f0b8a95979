#pragma once
// The start menu: the first one of a run shows its logo and stays; every later one hides its logo and, by
// default, closes as it starts. Leaving it (or pressing its button) starts the level on the bus.
#include <boost/describe.hpp>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/UI/Button.h"
#include "Z_External/QuorvelFramework/Helper/UIHelper.h"
#include "Z_External/QuorvelFramework/UI/Panels/Panel.h"

namespace Quorvel::UI::DefaultLevelMenu {

class DefaultStartMenuPanel : public Panel {
public:
    Helper::UIHelper::ButtonEvent OnStartPressed;  // subscribe before the panel wakes
    Engine::Ref<Engine::Button> startLevelButton;
    Engine::Ref<Engine::GameObject> logoObject;
    bool dispatchGlobalGameEvent = true;
    bool dispatchEventOnClose = true;
    bool showLogoOnlyFirstTime = true;
    bool showOnlyOnFirstLevelPlayed = true;

    // One for the whole run: no start menu has started yet.
    static inline bool isFirstTime = true;

protected:
    virtual void StartPressed() {}
    void OnPanelAwake() override;
    void OnPanelStart() override;
    void OnClose() override;

    BOOST_DESCRIBE_CLASS(DefaultStartMenuPanel, (Panel),
                         (startLevelButton, logoObject, dispatchGlobalGameEvent, dispatchEventOnClose,
                          showLogoOnlyFirstTime, showOnlyOnFirstLevelPlayed),
                         (), ())
};

}  // namespace Quorvel::UI::DefaultLevelMenu
