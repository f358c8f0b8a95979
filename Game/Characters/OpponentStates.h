/*
 * Declares the behaviours as IState classes with the same three hooks: OnEnter prepares the
 * character, Tick advances it and OnExit tidies up. Their outcomes are offered through small
 * queries, such as whether an attack has finished or a random move should end, rather than by
 * changing state themselves. Each keeps a plain reference to its character, which must therefore
 * outlive it.
 */
#pragma once
// The opponent AI's live states. Each holds the opponent it moves and the tuning it needs; the
// controller builds them and joins them by guarded transitions.
#include <vector>

#include "Engine/Core/Ref.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Vector3.h"
#include "Game/Characters/OpponentCharacter.h"
#include "Z_External/QuorvelFramework/EnumerableTraversal.h"
#include "Z_External/QuorvelFramework/StateMachine.h"

// Stands still, searches a target; nothing enters it but it counts as calm.
class IdleState : public IState {
public:
    IdleState(OpponentCharacter& character, float visionRange, float aggroRange, float visionConeAngle,
              Engine::Vector3 visionConeOffset);
    void Tick() override;
    void OnEnter() override;
    void OnExit() override;

private:
    OpponentCharacter& character;
    float visionRange;
    float aggroRange;
    float visionConeAngle;
    Engine::Vector3 visionConeOffset;
};

// Walks a list of waypoints while searching for a target; a list of one point works as a guard
// post.
class PatrolState : public IState {
public:
    using Waypoints = std::vector<Engine::Ref<Engine::Transform>>;
    PatrolState(OpponentCharacter& character, const Waypoints& waypoints, TraversalMode mode,
                float visionRange, float hearingRange, float visionConeAngle,
                Engine::Vector3 visionConeOffset, float patrolSpeed, Engine::Vector3 startDirection);
    void Tick() override;
    void OnEnter() override;
    void OnExit() override;

private:
    void GoTo(const Engine::Transform& destination);

    OpponentCharacter& character;
    // Holds the position along the route, which survives leaving and entering the state again.
    EnumerableTraversal<Engine::Ref<Engine::Transform>> patrolWaypoints;
    float visionRange;
    float patrolSpeed;
    Engine::Vector3 startDirection;
    float hearingRange;
    float visionConeAngle;
    Engine::Vector3 visionConeOffset;
    // The waypoint being walked to; empty until the first entry.
    Engine::Ref<Engine::Transform> currentDestination;
};

// Chases the combat target, renewing the path at intervals rather than on each tick.
class PursuitState : public IState {
public:
    PursuitState(OpponentCharacter& character, float securityRange, float pursuitSpeed, float refreshRate);
    void Tick() override;
    void OnEnter() override;
    void OnExit() override {}
    // The answer of the latest Tick; entering the state does not reset it.
    bool TargetInRangeAndVisible() const { return targetInRangeAndVisible; }

private:
    OpponentCharacter& character;
    Engine::Ref<Engine::Transform> pursuitTarget;
    float pursuitSpeed;
    // Seconds that must be exceeded between two path requests.
    float updateDestinationTimer;
    float elapsedTime = 0.f;
    float securityRange;
    bool targetInRangeAndVisible = false;
};

// Stands still, turns to the target and attacks whenever the weapon allows it.
class AttackState : public IState {
public:
    AttackState(OpponentCharacter& character, float lookAtSpeed);
    void Tick() override;
    void OnEnter() override;
    void OnExit() override;
    bool AttackFinished() const { return attackFinished; }
    void SetAttackFinished(bool value) { attackFinished = value; }
    bool TargetTooFar() const;

private:
    void TurnTowardTarget(const Game::Character& target);

    OpponentCharacter& character;
    bool attackFinished = false;
    // Set from the start of an attack until the weapon is seen idle again.
    bool attacked = false;
    float lookAtSpeed;
};

// Shifts to another point around the target, at a distance tied to the weapon's range.
class RandomMoveState : public IState {
public:
    RandomMoveState(OpponentCharacter& character, float rangeSecurityDistance, float aggroResetDistance,
                    const RandomMoveData& data);
    void Tick() override;
    void OnEnter() override;
    void OnExit() override;
    // True both when no point was found and when the point was reached; PathFailed tells the two
    // apart.
    bool ExitRandomMoveState() const { return pathFailed || randomMoveFinished; }
    bool PathFailed() const { return pathFailed; }

    // Upper limit on candidate points per entry, which bounds the path queries made in a single
    // frame.
    static constexpr int kAttempts = 25;

private:
    bool TryCandidate(const Game::Character& target);
    float RandomDistanceFromTarget(float distance, float effectiveRange) const;

    OpponentCharacter& character;
    float randomMoveChance;
    // Subtracted from the weapon's range, so the distances are drawn around a point inside it.
    float rangeSecurityDistance;
    float topDistanceMarginFar;
    float topDistanceMarginClose;
    float botDistanceMarginFar;
    float botDistanceMarginClose;
    float aggroResetDistance;
    // Both travel limits are exclusive for the final path length.
    float minTravelDist;
    float maxTravelDist;
    bool pathFailed = true;
    bool randomMoveFinished = false;
};

// Returns to the stored retreat position at its own speed, out of combat.
class RetreatState : public IState {
public:
    RetreatState(OpponentCharacter& character, float retreatSpeed);
    void Tick() override;
    void OnEnter() override;
    void OnExit() override {}

private:
    OpponentCharacter& character;
    float retreatSpeed;
};
