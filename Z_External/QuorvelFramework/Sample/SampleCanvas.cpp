/*
 * Imitates the course of a level with keys and global events, using currentState to decide which
 * key counts. StartLevel enters ePlaying, where the win and lose keys dispatch the result, and a
 * win leads to LevelFinished at once or on a second press. GoToNextLevel or LevelRestart then sets
 * eFinal, from which the reset key reopens the start menu and returns to eWaiting.
 */
#include "Z_External/QuorvelFramework/Sample/SampleCanvas.h"

#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Input/Input.h"
#include "Z_External/QuorvelFramework/Game/GlobalGameEvents.h"
#include "Z_External/QuorvelFramework/UI/DefaultLevelMenu/DefaultStartMenuPanel.h"

ENGINE_REGISTER_TYPE(Quorvel::Sample::SampleCanvas, Engine::Behaviour, "Quorvel.Sample.SampleCanvas")

namespace Quorvel::Sample {

using Game::GlobalGameEvents;
namespace Events = Game::GlobalEvent;
using namespace UI::DefaultLevelMenu;

namespace {
// Gives null when the scene has no such object, so callers test the result.
template <class T>
T* FindFirst() {
    auto found = Engine::FindObjectsOfType<T>(true);
    return found.empty() ? nullptr : found.front();
}
}  // namespace

// Each registration here needs its twin in OnDestroy, with the same event, object and method.
void SampleCanvas::Awake() {
    GlobalGameEvents::RegisterEvent(Events::Game::StartLevel, this, &SampleCanvas::Event_OnStartLevel);
    GlobalGameEvents::RegisterEvent(Events::Game::GoToNextLevel, this, &SampleCanvas::Event_Final);
    GlobalGameEvents::RegisterEvent(Events::Game::LevelRestart, this, &SampleCanvas::Event_Final);
}

void SampleCanvas::OnDestroy() {
    GlobalGameEvents::UnregisterEvent(Events::Game::StartLevel, this, &SampleCanvas::Event_OnStartLevel);
    GlobalGameEvents::UnregisterEvent(Events::Game::GoToNextLevel, this, &SampleCanvas::Event_Final);
    GlobalGameEvents::UnregisterEvent(Events::Game::LevelRestart, this, &SampleCanvas::Event_Final);
}

void SampleCanvas::Start() {
    // A panel that is already assigned wins; the search is only a fallback.
    if (!levelNumberPanel) levelNumberPanel = FindFirst<DefaultLevelNumberPanel>();
    if (levelNumberPanel) levelNumberPanel->SetLevelNumber(currentLevelNumber);
}

void SampleCanvas::Event_OnStartLevel() {
    currentState = ECurrentState::ePlaying;
    if (!levelPanel) levelPanel = FindFirst<DefaultLevelPanel>();
    if (levelPanel) levelPanel->SetLevelNumber(currentLevelNumber);
    if (updateSlider) StartRoutine(SliderRoutine());
}

void SampleCanvas::Event_Final() {
    currentState = ECurrentState::eFinal;
}

Engine::Routine SampleCanvas::SliderRoutine() {
    if (!levelPanel) co_return;
    float value = 0.f;
    while (value < 1.f) {
        // With an updateDuration of 2, a frame of 0.5 s adds 0.25, so four frames fill the slider.
        // The last value can pass 1, as the test comes before the step.
        value += Engine::Time::deltaTime() / updateDuration;
        // Tested again because the panel may have gone between frames while the routine was
        // waiting.
        if (levelPanel) levelPanel->UpdateSlider(value);
        co_await Engine::NextFrame{};
    }
}

void SampleCanvas::Update() {
    switch (currentState) {
        case ECurrentState::ePlaying:
            // Win is tested first, so it prevails when both keys go down in the same frame.
            if (Engine::Input::GetKeyDown(winKey)) {
                currentState = ECurrentState::eWin;
                GlobalGameEvents::DispatchEvent(Events::Game::LevelWin, this);
                if (triggerFinishLevelOnWin) {
                    // Set before the dispatch, so that if a handler moves the state on to eFinal,
                    // this line does not overwrite it.
                    currentState = ECurrentState::eFinished;
                    GlobalGameEvents::DispatchEvent(Events::Game::LevelFinished, this);
                }
            } else if (Engine::Input::GetKeyDown(loseKey)) {
                currentState = ECurrentState::eLose;
                GlobalGameEvents::DispatchEvent(Events::Game::LevelLose, this);
            }
            break;
        case ECurrentState::eWin:
            // The press that won the level is not seen here, since the switch runs once per update
            // and GetKeyDown holds for one frame only.
            if (Engine::Input::GetKeyDown(winKey)) {
                currentState = ECurrentState::eFinished;
                GlobalGameEvents::DispatchEvent(Events::Game::LevelFinished, this);
            }
            break;
        case ECurrentState::eFinal:
            if (Engine::Input::GetKeyDown(resetKey)) {
                if (auto* panel = FindFirst<DefaultLevelPanel>()) panel->ForceClosePanel();
                if (auto* menu = FindFirst<DefaultStartMenuPanel>()) menu->Open();
                if (levelNumberPanel) levelNumberPanel->SetLevelNumber(currentLevelNumber);
                currentState = ECurrentState::eWaiting;
            }
            break;
        // While waiting, lost or finished, keys do nothing, and only a global event moves the
        // state on.
        default:
            break;
    }
}

}  // namespace Quorvel::Sample
