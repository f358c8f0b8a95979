#pragma once
// The prize of a battle: harvestable buildings that stay closed while the city is hostile, open once the
// battle is won, and report when they have all been emptied.
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"

enum class CityState { Hostile = 0, Conquered = 1, Destroyed = 2 };
BOOST_DESCRIBE_ENUM(CityState, Hostile, Conquered, Destroyed)

// What an opponent city asks of each of its buildings; the harvestable component implements it.
class IOpponentCityBuilding {
public:
    virtual ~IOpponentCityBuilding() = default;
    virtual bool IsEmpty() const = 0;
    // Restored as already harvested.
    virtual void SetDestroyed() = 0;
};

class OpponentCity : public Engine::Behaviour {
public:
    using OpponentCityEvent = Engine::Event<>;

    OpponentCityEvent OnCityConquered;
    OpponentCityEvent OnCityDestroyed;

    // Authored: the city's buildings, each a behaviour that is an opponent city building.
    std::vector<Engine::Ref<Engine::Behaviour>> cityBuildings;

    CityState CurrentState() const { return currentState; }

    void Awake() override { currentState = CityState::Hostile; }
    void Update() override;

    void SetCityState(CityState state);
    // A city whose battle a save says was won: conquered, its buildings emptied, no destroyed event.
    void DestroyCity();

private:
    CityState currentState = CityState::Hostile;
    bool destroyedEventSent = false;

    BOOST_DESCRIBE_CLASS(OpponentCity, (Engine::Behaviour), (cityBuildings), (), ())
};
