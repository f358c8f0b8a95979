#pragma once
// Analytics from the fights: sent through the scene's analytics manager when there is one; without it the
// first event says so once and the others are dropped quietly.
#include "Engine/Core/Console.h"
#include "Z_External/QuorvelFramework/Analytics/AnalyticsEvents.h"
#include "Z_External/QuorvelFramework/Manager/Analytics/GameAnalyticsManager.h"

namespace CharacterAnalytics {

inline void Send(const Quorvel::Analytics::AnalyticsEvents::Event& event) {
    using Quorvel::Manager::Analytics::GameAnalyticsManager;
    if (GameAnalyticsManager::IsValid()) {
        GameAnalyticsManager::Instance()->CustomEvent(event);
        return;
    }
    static bool reported = false;
    if (reported) return;
    reported = true;
    Engine::Console::Log("No analytics manager in the scene: fight analytics are not sent.");
}

inline void Progression(Quorvel::Analytics::AnalyticsEvents::ProgressionStatus status, const char* name) {
    Send(Quorvel::Analytics::AnalyticsEvents::ProgressionEvent(status, name, 0));
}

}  // namespace CharacterAnalytics
