#pragma once
// The brain of one opponent: a state machine of patrol, pursuit, attack, random move and retreat joined by
// guarded transitions, ticked once a frame. It heals the opponent after a calm stretch and starts over
// in patrol when the opponent dies. Groups ask it to drop its aggression.
#include <memory>
#include <typeindex>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Vector3.h"
#include "Game/Characters/OpponentCharacter.h"
#include "Z_External/QuorvelFramework/EnumerableTraversal.h"
#include "Z_External/QuorvelFramework/StateMachine.h"
#include "Z_External/QuorvelFramework/Timer.h"

class AttackState;
class IdleState;
class PatrolState;
class PursuitState;
class RandomMoveState;
class RetreatState;

class OpponentCharacterController : public Engine::Behaviour {
public:
    // Authored.
    bool battleOpponent = false;
    bool islandOpponent = false;
    float retreatSpeed = 5.f;
    float aggroRange = 10.f;
    float visionRange = 5.f;
    Engine::Vector3 visionConeOffset = Engine::Vector3::zero();
    float visionConeAngle = 120.f;
    float aggroResetDistance = 5.f;
    float rangeSecurityDistance = 2.f;
    float patrolSpeed = 2.f;
    std::vector<Engine::Ref<Engine::Transform>> patrolWaypoints;
    TraversalMode patrolMode = TraversalMode::RoundTrip;
    float lookAtSpeed = 20.f;
    float regenerateLifepointsDuration = 10.f;
    float pursuitPositionRefreshRate = 0.05f;

    OpponentCharacterController();
    ~OpponentCharacterController() override;

    // None until the controller has started.
    ::StateMachine* StateMachine() const { return stateMachine.get(); }
    OpponentCharacter* ControlledCharacter() const { return controlledCharacter.get(); }
    // Reading the request consumes it.
    bool ShouldDropAggro() {
        const bool value = shouldDropAggro;
        shouldDropAggro = false;
        return value;
    }
    bool HasPendingDropAggro() const { return shouldDropAggro; }
    void DropAggro() { shouldDropAggro = true; }
    // Whether the machine's current state is one of the calm states (idle, patrol, retreat).
    bool InIdlingState() const;
    // The registered name of the current state, empty before start.
    std::string CurrentStateName() const;

    // The calm states, by their registered names.
    static const std::vector<std::type_index>& IdlingStatesTypes();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnDie();
    void BuildStateMachine();
    Game::Character* Hero() const;
    float WeaponRange() const;
    bool HasTarget() const;
    bool IsVisible() const;
    bool InCombat() const;
    bool IsPlayerBusy() const;
    bool CombatStart() const;
    bool PlayerCloseEnough() const;
    bool PlayerTooFar() const;
    bool StopCombat();
    bool IslandOpponentDropAggro();
    bool EndRetreat() const;
    bool DoRandomMove() const;
    bool InRangeAndVisible() const;

    Engine::Ref<OpponentCharacter> controlledCharacter;
    bool shouldDropAggro = false;
    std::unique_ptr<::StateMachine> stateMachine;
    std::unique_ptr<IdleState> idleState;
    std::unique_ptr<PatrolState> patrolState;
    std::unique_ptr<PursuitState> pursuitState;
    std::unique_ptr<AttackState> attackState;
    std::unique_ptr<RandomMoveState> randomMoveState;
    std::unique_ptr<RetreatState> retreatState;
    Timer idlingTimer{10.f, false};
    RandomMoveData randomMoveData;
    Engine::Vector3 startDirection;

    BOOST_DESCRIBE_CLASS(OpponentCharacterController, (Engine::Behaviour),
                         (battleOpponent, islandOpponent, retreatSpeed, aggroRange, visionRange,
                          visionConeOffset, visionConeAngle, aggroResetDistance, rangeSecurityDistance,
                          patrolSpeed, patrolWaypoints, patrolMode, lookAtSpeed, regenerateLifepointsDuration,
                          pursuitPositionRefreshRate),
                         (), ())
};
