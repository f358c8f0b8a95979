/*
 * Keeps a saved list of area names and checks it before reporting a visit. Start reads the list
 * once into hasBeenVisited, and OnTriggerEnter relies on that flag, so later entries cost no
 * further lookup. Both static methods open the list, use it and release it within the call.
 */
#include "Game/Scenario/AreaVisitedTrigger.h"

#include <algorithm>
#include <vector>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/Collider.h"
#include "Game/Characters/PlayerCharacter.h"
#include "Game/Scenario/ScenarioAnalytics.h"
#include "Z_External/QuorvelFramework/Data/PrefsData.h"

ENGINE_REGISTER_TYPE(AreaVisitedTrigger, Engine::Behaviour, "AreaVisitedTrigger")

namespace {

bool Holds(const Quorvel::Data::PrefsListString& visited, const std::string& area) {
    const std::vector<std::string>& names = Quorvel::Data::PrefsData::CellsOf(visited.list);
    return std::find(names.begin(), names.end(), area) != names.end();
}

}  // namespace

bool AreaVisitedTrigger::IsVisited(const std::string& area) {
    Quorvel::Data::PrefsListString visited(AreaVisitiedId, std::vector<std::string>{});
    // The answer is taken before the release, because Holds reads the list itself.
    const bool found = Holds(visited, area);
    visited.Release();
    return found;
}

void AreaVisitedTrigger::RegisterVisit(const std::string& area) {
    Quorvel::Data::PrefsListString visited(AreaVisitiedId, std::vector<std::string>{});
    // Saving happens only when a name was added, so a repeated visit writes nothing.
    if (!Holds(visited, area) && visited.list) {
        visited.list->push_back(area);
        visited.Save();
    }
    visited.Release();
}

void AreaVisitedTrigger::Start() {
    hasBeenVisited = IsVisited(areaName);
}

void AreaVisitedTrigger::OnTriggerEnter(Engine::Collider& other) {
    // Colliders without a PlayerCharacter on their own object do not count as a visit.
    if (hasBeenVisited || !other.gameObject().GetComponent<PlayerCharacter>()) return;
    ScenarioAnalytics::DesignAtPlayTime("AreaVisited:" + areaName);
    RegisterVisit(areaName);
    hasBeenVisited = true;
}
