/*
 * Declares a panel that other code steers by named interface events instead of direct calls. Two
 * of the private handlers pass straight on to Open and Close, while the other two take their
 * event's data. OnOpen puts the panel in the Dodge state, so a state chosen before that call is
 * replaced.
 */
#pragma once
// The tutorial's fight instructions: a dodge popup with its counter and an attack popup, driven by the
// tutorial's fight step through interface events.
#include <cstdint>
#include <string>

#include <boost/describe.hpp>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/UI/UIText.h"
#include "Game/Interface/PlayerInterfacePanel.h"

class TutorialFightPanel : public PlayerInterfacePanel {
public:
    static inline const std::string UpdateDodgeText = "TutorialFight_UpdateDodgeText";
    static inline const std::string SetTutorialState = "TutorialFight_SetCurrentState";
    static inline const std::string OpenTutorialPanel = "TutorialFight_OpenPanel";
    static inline const std::string CloseTutorialPanel = "TutorialFight_ClosePanel";

    enum class State { Dodge = 0, Fight = 1 };
    // Makes the enumerators' names available to Boost.Describe. A new State value has to be added
    // to this list as well, or reflection will not find it.
    BOOST_DESCRIBE_NESTED_ENUM(State, Dodge, Fight)
    struct DodgeData {
        int32_t current = 0;
        int32_t max = 0;
    };

    Engine::Ref<Engine::GameObject> dodgePopupWindow;
    Engine::Ref<Engine::GameObject> attackPopupWindow;
    Engine::Ref<Engine::UIText> dodgeCountText;
    std::string dodgeCountFormat = "X/Y";

    void OnDestroy() override;
    void SetDodgeCount(int32_t current, int32_t max);
    void SetState(State state);

protected:
    void OnPanelAwake() override;
    void OnOpen() override { SetState(State::Dodge); }

private:
    void Interface_UpdateDodge(const InterfaceEvent& event);
    void Interface_SetState(const InterfaceEvent& event);
    void Interface_Open(const InterfaceEvent&) { Open(); }
    void Interface_Close(const InterfaceEvent&) { Close(); }

    // Of the panel's fields, only those listed here can be found through reflection, so a new
    // authored field must be added.
    BOOST_DESCRIBE_CLASS(TutorialFightPanel, (PlayerInterfacePanel),
                         (dodgePopupWindow, attackPopupWindow, dodgeCountText, dodgeCountFormat), (), ())
};
