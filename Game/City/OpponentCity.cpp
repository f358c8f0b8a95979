/*
 * Holds the city's state and polls its buildings until none has anything left, then reports the
 * city destroyed.
 */
#include "Game/City/OpponentCity.h"

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(OpponentCity, Engine::Behaviour, "OpponentCity")

void OpponentCity::Update() {
    if (destroyedEventSent) return;
    // An entry that is gone or is no city building does not hold the city back.
    for (const auto& held : cityBuildings) {
        const auto* building = dynamic_cast<const IOpponentCityBuilding*>(held.get());
        if (building && !building->IsEmpty()) return;
    }
    destroyedEventSent = true;
    OnCityDestroyed.Raise();
}

void OpponentCity::SetCityState(CityState state) {
    if (state == currentState) return;
    currentState = state;
    if (state == CityState::Conquered) {
        OnCityConquered.Raise();
        for (const auto& held : cityBuildings)
            if (Engine::Behaviour* building = held.get()) building->SetEnabled(true);
    } else if (state == CityState::Destroyed) {
        OnCityDestroyed.Raise();
    }
}

void OpponentCity::DestroyCity() {
    for (const auto& held : cityBuildings)
        if (auto* building = dynamic_cast<IOpponentCityBuilding*>(held.get())) building->SetDestroyed();
    // Assigned directly, not through SetCityState, so no conquered event is raised; the flag below
    // keeps Update from reporting the emptied buildings.
    currentState = CityState::Conquered;
    destroyedEventSent = true;
}
