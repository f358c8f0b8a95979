/*
 * Holds authored values in public fields and returns them unchanged through getters, so a changed
 * field shows in the next read.
 */
#pragma once
// Game-wide settings read by the pickups and the quest arrow; authored values override the defaults.
#include <boost/describe.hpp>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Z_External/QuorvelFramework/GlobalSettings.h"

class GameSettings : public Quorvel::GlobalSettings<GameSettings> {
public:
    float pickableResourcesLifetime = 15.f;                   // s
    float pickableResourcePlayerDistanceBeforeDestroy = 5.f;  // world units
    // A separate, shorter time than the 15 s lifetime above; both are stored independently, and
    // nothing here keeps one below the other.
    float pickableResourcesAwayLifetime = 5.f;                // s
    Engine::Ref<Engine::GameObject> questMarkersArrowPrefab;

    float PickableResourceLifetime() const { return pickableResourcesLifetime; }
    float PickableResourcePlayerDistanceBeforeDestroy() const {
        return pickableResourcePlayerDistanceBeforeDestroy;
    }
    float PickableResourcesAwayLifetime() const { return pickableResourcesAwayLifetime; }
    // Null when no prefab is assigned, so test the result before using it.
    Engine::GameObject* QuestMarkersArrowPrefab() const { return questMarkersArrowPrefab.get(); }

private:
    // A renamed or removed field must be changed in this list too, or the description no longer
    // compiles.
    BOOST_DESCRIBE_CLASS(GameSettings, (Quorvel::GlobalSettings<GameSettings>),
                         (pickableResourcesLifetime, pickableResourcePlayerDistanceBeforeDestroy,
                          pickableResourcesAwayLifetime, questMarkersArrowPrefab),
                         (), ())
};
