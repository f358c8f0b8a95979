/*
 * Decides what one opponent does by wiring six states into a machine and ticking it. Awake gathers
 * the body, waypoints, facing and random-move tuning; Start needs these to build the states and
 * their transitions; Update then runs the healing timer and the machine. The guards at the end
 * hold the rules: they combine the body's target, range and retreat data with the hero's position
 * and condition. A request to drop aggression waits in a flag until a guard that ends combat reads
 * it.
 */
#include "Game/Characters/OpponentCharacterController.h"

#include <algorithm>

#include "Engine/Core/Console.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Game/Characters/CombatManager.h"
#include "Game/Characters/OpponentStates.h"
#include "Game/Characters/PlayerCharacter.h"

ENGINE_REGISTER_TYPE(OpponentCharacterController, Engine::Behaviour, "OpponentCharacterController")

namespace {

// An unknown name yields the type of void, which matches no state, so a missing registration makes
// that state count as not calm instead of failing.
std::type_index RegisteredState(const char* name) {
    const Engine::TypeInfo* info = Engine::TypeRegistry::Find(name);
    return info ? info->type : std::type_index(typeid(void));
}

}  // namespace

// Defined here and not in the header, where the state classes are only forward-declared:
// destroying the unique_ptr members needs the complete types.
OpponentCharacterController::OpponentCharacterController() = default;
OpponentCharacterController::~OpponentCharacterController() = default;

// The names are looked up on the first call only, so the states must be registered by then.
const std::vector<std::type_index>& OpponentCharacterController::IdlingStatesTypes() {
    static const std::vector<std::type_index> types{
        RegisteredState("IdleState"), RegisteredState("PatrolState"), RegisteredState("RetreatState")};
    return types;
}

bool OpponentCharacterController::InIdlingState() const {
    if (!stateMachine || !stateMachine->currentState()) return false;
    const auto& calm = IdlingStatesTypes();
    return std::find(calm.begin(), calm.end(), stateMachine->CurrentStateType()) != calm.end();
}

std::string OpponentCharacterController::CurrentStateName() const {
    if (!stateMachine || !stateMachine->currentState()) return {};
    const Engine::TypeInfo* info = Engine::TypeRegistry::Find(stateMachine->CurrentStateType());
    return info ? info->name : stateMachine->CurrentStateTypeName();
}

void OpponentCharacterController::Awake() {
    controlledCharacter = GetComponent<OpponentCharacter>();
    OpponentCharacter* character = controlledCharacter.get();
    // Without a body the reference stays null, so Start builds no machine and Update returns at
    // once.
    if (!character) {
        Engine::Console::LogError("No OpponentCharacter beside the controller of " + gameObject().name(),
                                  this);
        return;
    }
    character->OnDeath.Add(this, &OpponentCharacterController::OnDie);
    if (const OpponentCharacterSettings* settings = character->Settings())
        randomMoveData = settings->randomMoveData;
    std::erase_if(patrolWaypoints, [](const Engine::Ref<Engine::Transform>& t) { return !t; });
    // Dead references were removed just above; the opponent's own transform then stands in for an
    // empty list, so the patrol state has at least one waypoint.
    if (patrolWaypoints.empty()) patrolWaypoints.emplace_back(&transform());
    startDirection = transform().forward();
}

void OpponentCharacterController::OnDestroy() {
    if (OpponentCharacter* character = controlledCharacter.get())
        character->OnDeath.Remove(this, &OpponentCharacterController::OnDie);
}

// Death can come before Start, when there is no machine yet. Update does not tick a dead opponent,
// so the reset machine waits until it lives again.
void OpponentCharacterController::OnDie() {
    if (stateMachine) stateMachine->Reset();
}

void OpponentCharacterController::Start() {
    if (controlledCharacter) BuildStateMachine();
}

void OpponentCharacterController::BuildStateMachine() {
    OpponentCharacter& character = *controlledCharacter;
    // The transitions below take the states by reference, so all six must exist first. The guards
    // capture this controller, which owns both machine and states.
    stateMachine = std::make_unique<::StateMachine>();
    idleState =
        std::make_unique<IdleState>(character, visionRange, aggroRange, visionConeAngle, visionConeOffset);
    patrolState =
        std::make_unique<PatrolState>(character, patrolWaypoints, patrolMode, visionRange, aggroRange,
                                      visionConeAngle, visionConeOffset, patrolSpeed, startDirection);
    pursuitState = std::make_unique<PursuitState>(character, rangeSecurityDistance, character.PursuitSpeed(),
                                                  pursuitPositionRefreshRate);
    attackState = std::make_unique<AttackState>(character, lookAtSpeed);
    retreatState = std::make_unique<RetreatState>(character, retreatSpeed);
    randomMoveState = std::make_unique<RandomMoveState>(character, rangeSecurityDistance, aggroResetDistance,
                                                        randomMoveData);

    ::StateMachine& m = *stateMachine;
    m.AddTransition(*idleState, *pursuitState, [this] { return CombatStart(); });
    m.AddTransition(*patrolState, *pursuitState, [this] { return CombatStart(); });
    // The flag changes only the way out of pursuit: island opponents judge by the hero's distance
    // from the retreat point. Leaving an attack uses StopCombat for both kinds.
    if (islandOpponent)
        m.AddTransition(*pursuitState, *retreatState, [this] { return IslandOpponentDropAggro(); });
    else
        m.AddTransition(*pursuitState, *retreatState, [this] { return StopCombat(); });
    m.AddTransition(*pursuitState, *attackState, [this] { return pursuitState->TargetInRangeAndVisible(); });
    m.AddTransition(*attackState, *retreatState, [this] { return StopCombat(); });
    m.AddTransition(*attackState, *randomMoveState, [this] { return DoRandomMove(); });
    m.AddTransition(*attackState, *pursuitState,
                    [this] { return attackState->AttackFinished() && attackState->TargetTooFar(); });
    // This guard and the next split one exit by opposite range tests, so a finished random move
    // leads to either attack or pursuit.
    m.AddTransition(*randomMoveState, *attackState,
                    [this] { return InRangeAndVisible() && randomMoveState->ExitRandomMoveState(); });
    m.AddTransition(*randomMoveState, *pursuitState,
                    [this] { return !InRangeAndVisible() && randomMoveState->ExitRandomMoveState(); });
    m.AddTransition(*retreatState, *patrolState,
                    [this] { return controlledCharacter->AgentReachedDestination(); });
    if (battleOpponent)
        m.AddTransition(*retreatState, *pursuitState, [this] { return CombatStart(); });
    else
        m.AddTransition(*retreatState, *pursuitState, [this] { return EndRetreat(); });

    // With speeds of 2 for patrol, 4 for pursuit and 5 for retreat, the limit becomes 5, enough
    // for the fastest state.
    character.SetAgentMaxSpeed(std::max({patrolSpeed, character.PursuitSpeed(), retreatSpeed}));
    m.SetState(*patrolState);
    idlingTimer = Timer(regenerateLifepointsDuration, false);
    idlingTimer.ForceSetCurrent(0.f);
}

void OpponentCharacterController::Update() {
    OpponentCharacter* character = controlledCharacter.get();
    if (!character || !stateMachine || character->IsDead()) return;
    // Healing needs one unbroken calm stretch: with a duration of 10, nine calm seconds followed
    // by a pursuit count for nothing. This runs before the tick, so it judges the state left by
    // the previous one. Revive acts on a living opponent here, as the dead have returned above.
    if (character->SelfManageHealing()) {
        if (InIdlingState()) {
            if (idlingTimer.Update(Engine::Time::deltaTime())) character->Revive();
        } else {
            idlingTimer.Reset();
        }
    }
    stateMachine->Tick();
}

// ---- Conditions ------------------------------------------------------------------------------------------

Game::Character* OpponentCharacterController::Hero() const {
    return controlledCharacter->Hero();
}

float OpponentCharacterController::WeaponRange() const {
    return controlledCharacter->GetWeaponRange();
}

bool OpponentCharacterController::HasTarget() const {
    return controlledCharacter->CombatTarget() != nullptr;
}

bool OpponentCharacterController::IsVisible() const {
    const Game::Character* target = controlledCharacter->CombatTarget();
    return target && controlledCharacter->InLineOfSight(*target, Game::Character::kNoRange);
}

bool OpponentCharacterController::InCombat() const {
    return controlledCharacter->IsCombating();
}

bool OpponentCharacterController::IsPlayerBusy() const {
    const auto* hero = dynamic_cast<const PlayerCharacter*>(Hero());
    return hero && hero->IsBusy();
}

// An opponent already in combat needs neither a target nor sight of one, but a busy hero blocks
// both ways in.
bool OpponentCharacterController::CombatStart() const {
    return ((HasTarget() && IsVisible()) || InCombat()) && !IsPlayerBusy();
}

// With a reset distance of 5, a weapon range of 10 and a margin of 2, the hero must be less than
// 13 from the retreat point, and also alive and within aggroRange of the opponent.
bool OpponentCharacterController::PlayerCloseEnough() const {
    const Game::Character* hero = Hero();
    if (!hero) return false;
    const Engine::Vector3 heroAt = hero->transform().position();
    const float fromRetreat = Engine::Vector3::Distance(controlledCharacter->RetreatPosition(), heroAt);
    return fromRetreat < aggroResetDistance + WeaponRange() - rangeSecurityDistance && !hero->IsDead() &&
           controlledCharacter->GetTargetDistance(heroAt) < aggroRange;
}

// The weapon range is not added here: 5 minus 2 leaves 3, so a hero 4 away from the retreat point
// is too far. No hero counts as too far.
bool OpponentCharacterController::PlayerTooFar() const {
    const Game::Character* hero = Hero();
    if (!hero) return true;
    return Engine::Vector3::Distance(controlledCharacter->RetreatPosition(), hero->transform().position()) >
           aggroResetDistance - rangeSecurityDistance;
}

// Not const, because ShouldDropAggro clears the request it reads. If an earlier test already
// returns true, the request stays pending. An opponent beyond its reset distance fights on while
// the hero is close enough.
bool OpponentCharacterController::StopCombat() {
    const Game::Character* target = controlledCharacter->CombatTarget();
    if (target && target->IsDead()) return true;
    if (controlledCharacter->RetreatDistance() > aggroResetDistance && !PlayerCloseEnough()) return true;
    if (ShouldDropAggro()) return true;
    return IsPlayerBusy();
}

bool OpponentCharacterController::IslandOpponentDropAggro() {
    const Game::Character* target = controlledCharacter->CombatTarget();
    if ((target && target->IsDead()) || PlayerTooFar()) return true;
    if (ShouldDropAggro()) return true;
    return IsPlayerBusy();
}

bool OpponentCharacterController::EndRetreat() const {
    return InCombat() || PlayerCloseEnough();
}

// The draw is made only once the attack has finished, and anew each time the guard is evaluated.
bool OpponentCharacterController::DoRandomMove() const {
    return attackState->AttackFinished() && Engine::Random::value() < randomMoveData.randomMoveChance;
}

// Range is tested before line of sight, so an out-of-range target costs no sight check.
bool OpponentCharacterController::InRangeAndVisible() const {
    const Game::Character* target = controlledCharacter->CombatTarget();
    return target && controlledCharacter->InAttackRange(target->transform(), 0.f) && IsVisible();
}
