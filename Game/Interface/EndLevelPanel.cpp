/*
 * Connects the two buttons and the two interface events when the panel wakes, and drops the event
 * registrations on destruction. Both events lead to OpenPanel, which sets up the close button by
 * event id before showing the panel.
 */
#include "Game/Interface/EndLevelPanel.h"

#include <string>

#include "Engine/Core/Scene.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Scenes/SceneManager.h"

ENGINE_REGISTER_TYPE(EndLevelPanel, Engine::Behaviour, "EndLevelPanel")

namespace {
const std::string kLevelEnd = "LevelEnd";
const std::string kLevelPause = "LevelPause";
}  // namespace

void EndLevelPanel::OnPanelAwake() {
    if (Engine::Button* button = restartLevelButton.get()) button->onClick.Add(this, [] { RestartLevel(); });
    if (Engine::Button* button = closeButton.get()) button->onClick.Add(this, [this] { Close(); });
    PlayerInterface::RegisterInterfaceEvent(kLevelEnd, this, &EndLevelPanel::OpenPanel);
    PlayerInterface::RegisterInterfaceEvent(kLevelPause, this, &EndLevelPanel::OpenPanel);
}

void EndLevelPanel::OnDestroy() {
    PlayerInterface::UnregisterInterfaceEvent(kLevelEnd, this, &EndLevelPanel::OpenPanel);
    PlayerInterface::UnregisterInterfaceEvent(kLevelPause, this, &EndLevelPanel::OpenPanel);
}

void EndLevelPanel::OpenPanel(const InterfaceEvent& event) {
    Engine::Button* close = closeButton.get();
    if (event.Id() == kLevelEnd) {
        // A finished level can't be resumed, so the close button is hidden here; the pause branch
        // has to switch it on again because the same panel serves both events.
        if (close) close->gameObject().SetActive(false);
    } else if (event.Id() == kLevelPause) {
        if (Engine::UIText* text = endLevelText.get()) text->text = "Pause";
        if (close) close->gameObject().SetActive(true);
    }
    Open();
}

void EndLevelPanel::RestartLevel() {
    // Set before the load, so the next scene starts at normal speed whatever scale was in force.
    Engine::Time::SetTimeScale(1.f);
    const int count = Engine::SceneManager::sceneCountInBuildSettings();
    const Engine::Scene& active = Engine::SceneManager::GetActiveScene();
    // With 3 scenes, index 2 leads to (2 + 1) % 3 = 0. The check also keeps the modulo from
    // dividing by zero.
    if (count >= 1)
        Engine::SceneManager::LoadScene((active.buildIndex() + 1) % count);
    else
        Engine::SceneManager::LoadScene(active.name());
}
