#pragma once
// One of the small inhabitants walking the city's crossroads: from crossroad to crossroad at a random
// speed over the level's navigation mesh, now and then pausing, cheering while the hero is near and
// cowering while a living opponent is. Spawned and started by the city display.
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Vector3.h"
#include "Game/City/CityDisplay.h"

namespace Engine {
class Animator;
class Collider;
class NavMeshAgent;
}  // namespace Engine
class IOpponentCharacter;
class IPlayerCharacter;

class MinionCityWalker : public Engine::Behaviour {
public:
    using Pathway = CityDisplay::Pathway;

    enum class MinionState { Roaming = 0, Idling = 1, Scared = 2, Cheering = 3 };
    BOOST_DESCRIBE_NESTED_ENUM(MinionState, Roaming, Idling, Scared, Cheering)

    // Authored.
    float minMoveSpeed = 1.f;
    float maxMoveSpeed = 2.f;
    float pauseProbability = 0.25f;
    float minPauseDuration = 1.f;
    float maxPauseDuration = 3.f;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    void Initialize(CityDisplay& cityDisplay, Pathway& startPathway);
    void SetNextDestination(const Pathway& current);
    void SetRoamingState();
    void SetIdlingState();
    void SetScaredState();
    void SetCheeringState();
    // Called by the end of the cheer animations.
    void CheerEnded() { SetRoamingState(); }
    bool ArrivedAtDestination() const;
    bool FinishedIdling() const { return currentPauseDuration < timeIdling; }
    void OnOpponentDeath(IOpponentCharacter& dead);

    MinionState CurrentState() const { return currentState; }
    // None once the display that owns the crossroads is gone.
    const Pathway* CurrentDestination() const { return display ? currentDestination : nullptr; }
    float CurrentMoveSpeed() const { return currentMoveSpeed; }
    bool HasHero() const { return static_cast<bool>(playerObject); }
    bool HasOpponent() const { return opponentRecorded; }

private:
    void Trigger(const char* name);
    Engine::Vector3 DestinationPosition() const;
    // Walks the navigation mesh when the minion stands on one, else straight towards the crossroad.
    void Walk(float dt);
    void StopWalking();
    void Face(const Engine::Vector3& target);
    Engine::Behaviour* OpponentBehaviour() const { return opponentObject.get(); }

    MinionState currentState = MinionState::Roaming;
    float currentPauseDuration = 0.f;
    float timeIdling = 0.f;
    float currentMoveSpeed = 0.f;
    Pathway* currentDestination = nullptr;
    std::vector<const Pathway*> visitedPathways;
    Engine::Ref<CityDisplay> display;
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::NavMeshAgent> agent;
    const Pathway* agentHeading = nullptr;  // the crossroad the agent was last sent to
    IPlayerCharacter* player = nullptr;
    Engine::Ref<Engine::Behaviour> playerObject;
    IOpponentCharacter* opponent = nullptr;
    Engine::Ref<Engine::Behaviour> opponentObject;
    bool opponentRecorded = false;

    BOOST_DESCRIBE_CLASS(MinionCityWalker, (Engine::Behaviour),
                         (minMoveSpeed, maxMoveSpeed, pauseProbability, minPauseDuration, maxPauseDuration),
                         (), ())
};
