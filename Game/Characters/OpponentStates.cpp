/*
 * Implements the opponent's behaviours, each steering the same OpponentCharacter through its
 * speed, stop flag, destination and combat target. The states do not switch to one another; they
 * leave results in the character or in flags that transitions can read. Leaving a calm state
 * stores the current place as the retreat position, which later limits the random moves and is
 * where the retreat heads. Pursuit enters the character into the combat manager, while idle and
 * retreat take it out again.
 */
#include "Game/Characters/OpponentStates.h"

#include <cmath>

#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Navigation/NavMesh.h"
#include "Engine/Navigation/NavMeshPath.h"
#include "Game/Characters/CombatManager.h"
#include "Game/Characters/PlayerCharacter.h"
#include "Game/Characters/Weapon.h"

// Registered by name: the AI's calm states are named in its data and the debug views print these names.
ENGINE_REGISTER_TYPE(IdleState, void, "IdleState")
ENGINE_REGISTER_TYPE(PatrolState, void, "PatrolState")
ENGINE_REGISTER_TYPE(PursuitState, void, "PursuitState")
ENGINE_REGISTER_TYPE(AttackState, void, "AttackState")
ENGINE_REGISTER_TYPE(RandomMoveState, void, "RandomMoveState")
ENGINE_REGISTER_TYPE(RetreatState, void, "RetreatState")

namespace {

constexpr float kDestinationSampling = 1.f;
// Distance from the destination below which a patrol moves on to its next waypoint.
constexpr float kWaypointReached = 0.5f;
constexpr float kSameDestination = 1e-3f;
// Facing errors up to this angle are left alone, which avoids endless tiny corrections.
constexpr float kTurnTolerance = 0.1f;
// Degrees in one radian, 180 divided by pi.
constexpr float kRadToDeg = 57.29578f;

// Refreshes how far the opponent has strayed from the place where it left its calm state.
void RecordRetreatDistance(OpponentCharacter& character) {
    character.SetRetreatDistance(
        Engine::Vector3::Distance(character.transform().position(), character.RetreatPosition()));
}

// Sums the straight pieces between corners: (0,0,0), (3,0,0), (3,0,4) gives 3 + 4 = 7. Fewer than
// two corners gives -1, which cannot pass a minimum length of zero or more.
float PathLength(const Engine::NavMeshPath& path) {
    const auto& corners = path.corners();
    if (corners.size() < 2) return -1.f;
    float length = 0.f;
    for (size_t i = 1; i < corners.size(); ++i)
        length += Engine::Vector3::Distance(corners[i - 1], corners[i]);
    return length;
}

}  // namespace

// ---- Idle ------------------------------------------------------------------------------------------------

IdleState::IdleState(OpponentCharacter& character, float visionRange, float aggroRange, float visionConeAngle,
                     Engine::Vector3 visionConeOffset)
    : character(character),
      visionRange(visionRange),
      aggroRange(aggroRange),
      visionConeAngle(visionConeAngle),
      visionConeOffset(visionConeOffset) {}

// Clears what a fight leaves behind: target, retreat distance and place in the running combat. The
// manager is asked only if it exists and has a current combat.
void IdleState::OnEnter() {
    character.SetIsStopped(true);
    character.SetRetreatDistance(0.f);
    character.RemoveCombatTarget();
    if (CombatManager* manager = character.CombatManager(); manager && manager->CurrentCombat())
        manager->RemoveCombatant(character);
    character.SetCanCombat(true);
}

// A target that is found is kept by the character, not here; this state takes no further step
// itself.
void IdleState::Tick() {
    character.SearchCombatTarget(visionRange, visionConeAngle, aggroRange, visionConeOffset);
}

// The spot where calm ended becomes the place to return to, so it must be stored before the chase
// moves the opponent.
void IdleState::OnExit() {
    character.SetRetreatPosition(character.transform().position());
}

// ---- Patrol ----------------------------------------------------------------------------------------------

PatrolState::PatrolState(OpponentCharacter& character, const Waypoints& waypoints, TraversalMode mode,
                         float visionRange, float hearingRange, float visionConeAngle,
                         Engine::Vector3 visionConeOffset, float patrolSpeed, Engine::Vector3 startDirection)
    : character(character),
      patrolWaypoints(waypoints, mode),
      visionRange(visionRange),
      patrolSpeed(patrolSpeed),
      startDirection(startDirection),
      hearingRange(hearingRange),
      visionConeAngle(visionConeAngle),
      visionConeOffset(visionConeOffset) {}

// A destination within 0.001 of the present one is skipped, but only while the character is
// active; otherwise the request is made anyway.
void PatrolState::GoTo(const Engine::Transform& destination) {
    // Standing guard, the route's one point is where the opponent already heads: no new path is asked.
    const Engine::Vector3 target = destination.position();
    if (character.IsActive() && Engine::Vector3::Distance(target, character.Destination()) < kSameDestination)
        return;
    character.SetDestination(target, kDestinationSampling, Engine::NavMesh::AllAreas);
}

// The first waypoint is taken only when none is remembered, so a patrol broken off by a fight
// resumes toward the same point. A route of one point is a guard post, where the authored facing
// is restored.
void PatrolState::OnEnter() {
    if (!currentDestination) currentDestination = patrolWaypoints.GetFirst();
    character.SetSpeed(patrolSpeed);
    if (Engine::Transform* destination = currentDestination.get()) GoTo(*destination);
    character.SetCanCombat(true);
    if (patrolWaypoints.Length() == 1) character.FaceDirection(startDirection);
}

void PatrolState::Tick() {
    // The hearing range goes in the argument where the idle state passes its aggro range.
    character.SearchCombatTarget(visionRange, visionConeAngle, hearingRange, visionConeOffset);
    // Measured against the agent's own destination, not the waypoint, so the route advances when
    // the agent is within 0.5 of where it was really sent.
    if (Engine::Vector3::Distance(character.Destination(), character.transform().position()) >=
        kWaypointReached)
        return;
    currentDestination = patrolWaypoints.GetNext();
    if (Engine::Transform* destination = currentDestination.get()) GoTo(*destination);
}

void PatrolState::OnExit() {
    character.SetRetreatPosition(character.transform().position());
}

// ---- Pursuit ---------------------------------------------------------------------------------------------

PursuitState::PursuitState(OpponentCharacter& character, float securityRange, float pursuitSpeed,
                           float refreshRate)
    : character(character),
      pursuitSpeed(pursuitSpeed),
      updateDestinationTimer(refreshRate),
      securityRange(securityRange) {}

// An opponent arriving with a target enters that target into the combat as well; one without a
// target takes the hero. The target is read again afterwards because it may just have been set,
// and can still be null.
void PursuitState::OnEnter() {
    CombatManager* manager = character.CombatManager();
    if (Game::Character* target = character.CombatTarget()) {
        if (manager) manager->AddCombatant(*target);
    } else {
        character.SetCombatTarget(character.Hero());
    }
    if (manager) manager->AddCombatant(character);
    character.SetSpeed(pursuitSpeed);
    character.SetIsStopped(false);
    Game::Character* target = character.CombatTarget();
    pursuitTarget = target ? target->WeaponAimTarget() : nullptr;
    if (target)
        character.SetDestination(target->transform().position(), kDestinationSampling,
                                 Engine::NavMesh::AllAreas);
}

// The visibility flag is worked out afresh each tick, but the path only after the refresh time has
// passed. With a refresh of 0.25 and ticks of 0.1, the sum reaches 0.3 on the third tick; the path
// is renewed and the count restarts from zero.
void PursuitState::Tick() {
    elapsedTime += Engine::Time::deltaTime();
    RecordRetreatDistance(character);
    Game::Character* target = character.CombatTarget();
    const Engine::Transform* aim = pursuitTarget.get();
    targetInRangeAndVisible = target && aim && character.InAttackRange(*aim, securityRange) &&
                              character.InLineOfSight(*target, Game::Character::kNoRange);
    if (target && elapsedTime > updateDestinationTimer) {
        character.SetDestination(target->transform().position(), kDestinationSampling,
                                 Engine::NavMesh::AllAreas);
        elapsedTime = 0.f;
    }
}

// ---- Attack ----------------------------------------------------------------------------------------------

AttackState::AttackState(OpponentCharacter& character, float lookAtSpeed)
    : character(character), lookAtSpeed(lookAtSpeed) {}

// Both flags are cleared so that an attack from an earlier visit cannot count as finished in this
// one.
void AttackState::OnEnter() {
    character.SetIsStopped(true);
    attackFinished = false;
    attacked = false;
}

void AttackState::Tick() {
    // Nothing is aimed or fired until the character has come to rest.
    if (character.IsMoving()) return;
    RecordRetreatDistance(character);
    Weapon* weapon = character.CurrentWeapon();
    // The weapon falling idle after an attack started here marks that attack as finished.
    // Returning at once keeps the finished flag readable until the next tick; going on could start
    // a new attack and clear it.
    if (attacked && weapon && !weapon->IsAttacking()) {
        attackFinished = true;
        attacked = false;
        return;
    }
    Game::Character* target = character.CombatTarget();
    if (!target) return;
    if (weapon && weapon->CanAttack()) {
        attackFinished = false;
        character.Attack(*target);
        attacked = true;
    }
    TurnTowardTarget(*target);
}

// Height is dropped, so the body turns only around the vertical axis. The sign of the angle picks
// the side, and the step is speed times frame time: 120 at 0.02 seconds turns 2.4 degrees.
void AttackState::TurnTowardTarget(const Game::Character& target) {
    Engine::Transform& self = character.transform();
    Engine::Vector3 toward = target.transform().position() - self.position();
    toward.y = 0.f;
    const float angle = OpponentCharacter::SignedAngleXZ(self.forward(), toward.normalized());
    if (std::fabs(angle) <= kTurnTolerance) return;
    const float step = (angle > 0.f ? lookAtSpeed : -lookAtSpeed) * Engine::Time::deltaTime();
    self.SetRotation(Engine::Quaternion::AngleAxis(step, Engine::Vector3::up()) * self.rotation());
}

// A missing weapon or target also counts as too far, since no attack is possible then.
bool AttackState::TargetTooFar() const {
    const Weapon* weapon = character.CurrentWeapon();
    const Game::Character* target = character.CombatTarget();
    if (!weapon || !target) return true;
    return !character.InLineOfSight(*target, weapon->Range());
}

// Undoes the stop made on entry and cancels the attack, so neither carries over into the next
// state.
void AttackState::OnExit() {
    character.SetIsStopped(false);
    character.CancelAttack();
}

// ---- Random move -----------------------------------------------------------------------------------------

RandomMoveState::RandomMoveState(OpponentCharacter& character, float rangeSecurityDistance,
                                 float aggroResetDistance, const RandomMoveData& data)
    : character(character),
      randomMoveChance(data.randomMoveChance),
      rangeSecurityDistance(rangeSecurityDistance),
      topDistanceMarginFar(data.topDistanceMarginFar),
      topDistanceMarginClose(data.topDistanceMarginClose),
      botDistanceMarginFar(data.botDistanceMarginFar),
      botDistanceMarginClose(data.botDistanceMarginClose),
      aggroResetDistance(aggroResetDistance),
      minTravelDist(data.minTravelDistance),
      maxTravelDist(data.maxTravelDistance) {}

// Failure is assumed first, so having no target or using up the attempts leaves pathFailed set and
// ExitRandomMoveState true at once.
void RandomMoveState::OnEnter() {
    pathFailed = true;
    const Game::Character* target = character.CombatTarget();
    if (!target) return;
    for (int attempt = 0; attempt < kAttempts; ++attempt)
        if (TryCandidate(*target)) return;
}

// Picks a distance on the side of the effective range where the opponent already is, with a margin
// chosen by how far off it is. For range 10 and top margins 4 far and 2 close, distance 15 draws
// from 10 to 14 and distance 12 from 10 to 12. Below the range, the bottom margins work the same
// way downwards.
float RandomMoveState::RandomDistanceFromTarget(float distance, float effectiveRange) const {
    if (distance > effectiveRange) {
        const float margin =
            distance > effectiveRange + topDistanceMarginFar ? topDistanceMarginFar : topDistanceMarginClose;
        return Engine::Random::Range(effectiveRange, effectiveRange + margin);
    }
    const float margin =
        distance < effectiveRange - botDistanceMarginFar ? botDistanceMarginFar : botDistanceMarginClose;
    return Engine::Random::Range(effectiveRange - margin, effectiveRange);
}

// Tries one random point around the target and moves there only if it passes every check. The
// cheap distance tests come before the path and sight queries, as this may run many times in one
// entry.
bool RandomMoveState::TryCandidate(const Game::Character& target) {
    const Engine::Vector3 self = character.transform().position();
    const Engine::Vector3 centre = target.transform().position();
    const float range = character.GetWeaponRange();
    const float radius =
        RandomDistanceFromTarget(Engine::Vector3::Distance(self, centre), range - rangeSecurityDistance);
    const float side = Engine::Random::value();
    // Keeps the division below from hitting a zero or negative radius.
    const float safeRadius = radius > 1e-5f ? radius : 1e-5f;
    // Arc length divided by radius is the angle in radians. With radius 10 and travel from 2 to 5,
    // that is 0.2 to 0.5, or about 11.5 to 28.6 degrees.
    const float angle =
        Engine::Random::Range(minTravelDist / safeRadius, maxTravelDist / safeRadius) * kRadToDeg;
    const Engine::Vector3 spoke = (self - centre).normalized() * radius;
    const Engine::Vector3 candidate =
        centre + Engine::Quaternion::AngleAxis(side > 0.5f ? -angle : angle, Engine::Vector3::up()) * spoke;
    // The point must stay near enough to the retreat position that the move does not break the
    // aggro limit.
    if (Engine::Vector3::Distance(candidate, character.RetreatPosition()) >= aggroResetDistance) return false;
    // The top margins can place a point beyond the weapon's range: with range 12, security
    // distance 2 and a drawn radius of 13, it is refused here.
    if (Engine::Vector3::Distance(candidate, centre) >= range) return false;
    Engine::NavMeshPath path;
    if (!Engine::NavMesh::CalculatePath(self, candidate, Engine::NavMesh::AllAreas, path) ||
        path.status() != Engine::NavMeshPathStatus::PathComplete)
        return false;
    if (!character.InLineOfSight(target, candidate, Game::Character::kNoRange)) return false;
    // The arc only estimates the travel; a path around obstacles can be much longer, so its real
    // length is checked too.
    const float length = PathLength(path);
    if (length <= minTravelDist || length >= maxTravelDist) return false;
    // The agent is released only once a point is accepted, so a failed search changes nothing in
    // its movement.
    character.SetIsStopped(false);
    character.SetDestination(candidate, kDestinationSampling, Engine::NavMesh::AllAreas);
    pathFailed = false;
    return true;
}

void RandomMoveState::Tick() {
    if (character.AgentReachedDestination()) randomMoveFinished = true;
}

// The finished flag is cleared here because entry does not reset it; a stale one would end the
// next move immediately.
void RandomMoveState::OnExit() {
    randomMoveFinished = false;
    character.SetIsStopped(true);
}

// ---- Retreat ---------------------------------------------------------------------------------------------

RetreatState::RetreatState(OpponentCharacter& character, float retreatSpeed)
    : character(character), retreatSpeed(retreatSpeed) {}

// Leaves the combat and drops the target before heading back, so the opponent no longer counts as
// fighting on the way.
void RetreatState::OnEnter() {
    if (CombatManager* manager = character.CombatManager(); manager && manager->CurrentCombat())
        manager->RemoveCombatant(character);
    character.RemoveCombatTarget();
    character.SetSpeed(retreatSpeed);
    character.SetDestination(character.RetreatPosition(), kDestinationSampling, Engine::NavMesh::AllAreas);
}

// Only the distance is updated; arrival is not decided in this state.
void RetreatState::Tick() {
    RecordRetreatDistance(character);
}
