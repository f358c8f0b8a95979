/*
 * Declares a keyboard-driven behaviour that keeps its own progress state, starting at waiting,
 * next to the authored keys, level number and slider settings. It refers to two menu panels
 * instead of drawing anything itself. The event handlers and the slider coroutine are private,
 * while the state and the panel references are public and described for reflection with the
 * settings.
 */
#pragma once
// Walks the default level menus through their states from the keyboard: win, lose and, once the level is
// over, back to the start menu.
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Input/KeyCode.h"
#include "Z_External/QuorvelFramework/UI/DefaultLevelMenu/DefaultLevelPanels.h"

namespace Quorvel::Sample {

class SampleCanvas : public Engine::Behaviour {
public:
    // A new enumerator must be added to the describe list below as well, because Boost.Describe
    // knows only the names it is given.
    enum class ECurrentState : int32_t {
        eWaiting = 0,
        ePlaying = 1,
        eLose = 2,
        eWin = 3,
        eFinished = 4,
        eFinal = 5
    };
    BOOST_DESCRIBE_NESTED_ENUM(ECurrentState, eWaiting, ePlaying, eLose, eWin, eFinished, eFinal)

    Engine::KeyCode winKey = Engine::KeyCode::W;    // authored
    Engine::KeyCode loseKey = Engine::KeyCode::L;   // authored
    Engine::KeyCode resetKey = Engine::KeyCode::R;  // authored
    bool triggerFinishLevelOnWin = true;            // authored
    int currentLevelNumber = 1;                     // authored
    bool updateSlider = true;                       // authored
    float updateDuration = 1.f;                     // authored, seconds
    ECurrentState currentState = ECurrentState::eWaiting;
    Engine::Ref<UI::DefaultLevelMenu::DefaultLevelPanel> levelPanel;
    Engine::Ref<UI::DefaultLevelMenu::DefaultLevelNumberPanel> levelNumberPanel;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Event_OnStartLevel();
    void Event_Final();
    Engine::Routine SliderRoutine();

    // Reflection sees just the members listed here, so a new authored field has to be added by
    // hand. The two empty lists are the protected and private members.
    BOOST_DESCRIBE_CLASS(SampleCanvas, (Engine::Behaviour),
                         (winKey, loseKey, resetKey, triggerFinishLevelOnWin, currentLevelNumber,
                          updateSlider, updateDuration, currentState, levelPanel, levelNumberPanel),
                         (), ())
};

}  // namespace Quorvel::Sample
