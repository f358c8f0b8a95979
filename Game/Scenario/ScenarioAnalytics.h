#pragma once
// Design events of the level's scenario pieces (doors, teleporters, visited areas): sent through the scene's
// analytics manager, and simply skipped when the scene has none.
#include <string>

#include "Z_External/QuorvelFramework/Analytics/AnalyticsEvents.h"
#include "Z_External/QuorvelFramework/Manager/Analytics/GameAnalyticsManager.h"

namespace ScenarioAnalytics {

inline void Design(const std::string& eventName, float value) {
    using Quorvel::Manager::Analytics::GameAnalyticsManager;
    if (!GameAnalyticsManager::IsValid()) return;
    GameAnalyticsManager::Instance()->CustomEvent(
        Quorvel::Analytics::AnalyticsEvents::DesignEvent(eventName, value));
}

// Valued with the seconds played so far.
inline void DesignAtPlayTime(const std::string& eventName) {
    Design(eventName, Quorvel::Manager::Analytics::GameAnalyticsManager::GetTotalGameplaySeconds());
}

}  // namespace ScenarioAnalytics
