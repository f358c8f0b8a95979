/*
 * Decides each frame what the hero does: it reads the joystick, keeps or seeks a target, and picks
 * between idling, harvesting and attacking. A bit mask of allowed actions gates these steps, and
 * scripted walks and turns run as routines that can take the Move bit away and return it. A second
 * path follows the cell under the hero, announces each newly entered cell to the interface, and
 * turns the build request that comes back into a construction site. Saving and loading pass the
 * hero's wallet to and from the level data.
 */
#include "Game/Characters/PlayerController.h"

#include <algorithm>

#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Layers.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Physics.h"
#include "Game/Characters/CharacterAnimator.h"
#include "Game/Characters/EquipmentManager.h"
#include "Game/Characters/EquipmentSwitcher.h"
#include "Game/Characters/PlayerCharacter.h"
#include "Game/City/Harvester.h"
#include "Game/City/PlayerCity.h"
#include "Game/City/ResourcesContainer.h"
#include "Game/Interface/BuyBuildingPanel.h"
#include "Game/Interface/PlayerPanel.h"
#include "Game/World/HexMap/HexCell.h"
#include "Game/World/HexMap/HexGrid.h"
#include "Game/World/PersistentLevelData.h"
#include "Game/World/PlayerInterface.h"
#include "Z_External/QuorvelFramework/Profile/Profiler.h"

ENGINE_REGISTER_TYPE(PlayerController, Engine::Behaviour, "PlayerController")

namespace {

using Action = PlayerController::ControllerAction;

constexpr float kStill = 1e-10f;

int32_t Bits(Action action) {
    return static_cast<int32_t>(action);
}

void Run(const PlayerController::Callback& callback) {
    if (callback) callback();
}

}  // namespace

bool PlayerController::IsAllowed(ControllerAction action) const {
    // Every requested bit has to be present: with a mask of 0110, asking for 0010 succeeds and
    // asking for 1010 fails.
    return (Bits(allowedActions) & Bits(action)) == Bits(action);
}

void PlayerController::Awake() {
    playerCharacter = GetComponent<::PlayerCharacter>();
    city = Engine::FindObjectOfType<PlayerCity>();
    equipmentManager = GetComponent<EquipmentManager>();
    equipmentSwitcher = GetComponent<EquipmentSwitcher>();
    harvester = GetComponentInChildren<Harvester>(true);
    // A panel that sleeps until the hero arrives is still the scene's: it turns the cell tracking on.
    playerPanel = Engine::FindObjectOfType<PlayerPanel>(true);
    touchJoystick = Engine::FindObjectOfType<Quorvel::Mobile::TouchJoystick>();
    // A scene without a joystick gets one made under the hero, so the movement code has a source
    // of input either way.
    if (!touchJoystick) {
        Engine::GameObject& generated = Engine::GameObject::Create("Generated_Joystick", &transform());
        generated.transform().SetLocalPosition(Engine::Vector3::zero());
        touchJoystick = generated.AddComponent<Quorvel::Mobile::TouchJoystick>();
    }
    // OnDestroy has to unregister with the same event, object and method, or the interface would
    // keep calling a controller that is gone.
    PlayerInterface::RegisterInterfaceEvent(BuyBuildingPanel::BuildEvent, this,
                                            &PlayerController::OnBuildRequest);
    // Dropping the target at death keeps the hero from turning back to an old opponent later.
    if (::PlayerCharacter* hero = playerCharacter.get())
        hero->OnDeath.Add(this, &PlayerController::ClearTarget);
}

void PlayerController::Start() {
    // The duration is taken over here, so later changes to the field do not alter the running
    // timer.
    switchBackToWeapon = Timer(automaticSwitchBackToWeaponDuration, false);
    switchBackToWeapon.ForceSetCurrent(0.f);
}

void PlayerController::OnDestroy() {
    PlayerInterface::UnregisterInterfaceEvent(BuyBuildingPanel::BuildEvent, this,
                                              &PlayerController::OnBuildRequest);
    if (::PlayerCharacter* hero = playerCharacter.get())
        hero->OnDeath.Remove(this, &PlayerController::ClearTarget);
}

// Allowed actions.

void PlayerController::RefreshAllowedActions() {
    if (Quorvel::Mobile::TouchJoystick* joystick = touchJoystick.get())
        joystick->SetEnabled(Bits(allowedActions) < 0);
}

void PlayerController::EnableActions(ControllerAction actions) {
    allowedActions = static_cast<ControllerAction>(Bits(allowedActions) | Bits(actions));
    RefreshAllowedActions();
}

void PlayerController::DisableActions(ControllerAction actions) {
    // Clears only the given bits. No count is kept, so one enable undoes any number of earlier
    // disables.
    allowedActions = static_cast<ControllerAction>(Bits(allowedActions) & ~Bits(actions));
    RefreshAllowedActions();
}

void PlayerController::EnableMove() {
    EnableActions(ControllerAction::Move);
    if (::PlayerCharacter* hero = playerCharacter.get()) hero->SetIsBusy(false);
}

void PlayerController::DisableMove() {
    ::PlayerCharacter* hero = playerCharacter.get();
    // The zero move comes first, because UpdateCharacter sends no movement once the bit is cleared
    // and the hero would go on counting as moving.
    if (hero) hero->Move(Engine::Vector2::zero());
    DisableActions(ControllerAction::Move);
    if (hero) hero->SetIsBusy(true);
}

// Each frame.

void PlayerController::Update() {
    {
        auto scope = Quorvel::Profiler::ProfileScope("UpdateCharacter");
        UpdateCharacter();
    }
    auto scope = Quorvel::Profiler::ProfileScope("UpdatePlayerInterface");
    UpdatePlayerInterface();
}

// The caller must have made sure that the hero exists. While he walks, the search runs every
// frame, since another opponent may have become the nearest; while he stands, a living target in
// sight is kept.
bool PlayerController::NeedsNewTarget(const Engine::Vector2& direction) const {
    const Game::Character* target = currentTarget.get();
    const ::PlayerCharacter* hero = playerCharacter.get();
    return direction.sqrMagnitude() >= kStill || !target || target->IsDead() ||
           !hero->InLineOfSight(*target, Game::Character::kNoRange);
}

void PlayerController::UpdateCharacter() {
    ::PlayerCharacter* hero = playerCharacter.get();
    if (!hero) return;
    const bool canMove = IsAllowed(ControllerAction::Move);
    const Harvester* reach = harvester.get();
    const bool canHarvest =
        reach && reach->ReachingHarvestables() && canMove && IsAllowed(ControllerAction::CanHarvest);
    // Combat and attack states are noted before Move below, which can cancel the attack when
    // walking begins. The decision needs the state from before that.
    const bool wasCombating = hero->IsCombating();
    const PlayerCharacterAnimator* animator = hero->CharacterAnimator();
    const bool wasAttacking = animator && animator->IsAttacking();

    if (canMove) {
        Engine::Vector2 direction = touchJoystick ? touchJoystick->AnalogValue() : Engine::Vector2::zero();
        // Only the direction of the stick counts: any push beyond the tiny threshold becomes
        // length 1, so the hero walks at full speed or not at all.
        direction = direction.magnitude() > 1e-5f ? direction.normalized() : Engine::Vector2::zero();
        hero->Move(direction);
        if (IsAllowed(ControllerAction::Attack)) {
            if (NeedsNewTarget(direction)) {
                currentTarget = GetTarget();
                // Raised after every search, also when the result is the same opponent or none, so
                // listeners must accept null and repeats.
                OnNewTarget.Raise(currentTarget.get());
            }
        } else {
            currentTarget = nullptr;
        }
    }

    Game::Character* target = currentTarget.get();
    // Outside combat, harvesting comes before a target in range. In combat the target comes first,
    // and he attacks only while standing; walking with a target counts as idle.
    enum class Decision { Idle, Harvest, Attack } decision;
    if (!target)
        decision = canHarvest ? Decision::Harvest : Decision::Idle;
    else if (!wasCombating && canHarvest)
        decision = Decision::Harvest;
    else
        decision = hero->IsMoving() ? Decision::Idle : Decision::Attack;

    switch (decision) {
        case Decision::Idle:
            hero->FinishHarvest();
            // The frame that breaks off an attack ends here, so the timer that brings the weapon
            // back does not advance in it.
            if (wasAttacking) {
                hero->CancelAttack();
                return;
            }
            if (switchBackToWeapon.Update(Engine::Time::deltaTime()) && equipmentSwitcher)
                equipmentSwitcher->EquipWeapon();
            return;
        case Decision::Harvest:
            // Work and fighting both restart the wait, so the weapon replaces a tool only after a
            // stretch of idle frames.
            switchBackToWeapon.Reset();
            if (wasAttacking) hero->CancelAttack();
            hero->Harvest();
            return;
        case Decision::Attack:
            switchBackToWeapon.Reset();
            hero->Attack(*target);
            return;
    }
}

Game::Character* PlayerController::GetTarget() {
    ::PlayerCharacter* hero = playerCharacter.get();
    if (!hero || hero->IsDead()) return nullptr;
    const Engine::Vector3 origin = transform().position();
    // The range is that of the favourite weapon when none is held, so opponents are also found
    // with a tool in hand. The scratch buffer is a member and is reused between searches.
    Engine::Physics::OverlapSphereNonAlloc(origin, hero->GetWeaponRange(), overlapScratch,
                                           Engine::Layers::GetMask({"Opponent"}));
    Game::Character* nearest = nullptr;
    float nearestDistance = 0.f;
    for (Engine::Collider* collider : overlapScratch) {
        Game::Character* opponent = collider ? collider->GetComponent<Game::Character>() : nullptr;
        // Dead opponents can still have colliders in the sphere, and the hero himself must never
        // become his own target.
        if (!opponent || opponent == hero || opponent->IsDead()) continue;
        if (!hero->InLineOfSight(*opponent, Game::Character::kNoRange)) continue;
        const float distance = (opponent->transform().position() - origin).magnitude();
        // Strictly nearer: on a tie the first met in the query stays.
        if (!nearest || distance < nearestDistance) {
            nearest = opponent;
            nearestDistance = distance;
        }
    }
    return nearest;
}

// The cell under the hero.

Quorvel::HexMap::HexGrid* PlayerController::Grid() {
    // Looked up on first use and then kept; while none is found, each call searches again.
    if (!grid) grid = Engine::FindObjectOfType<Quorvel::HexMap::HexGrid>();
    return grid.get();
}

// A hero made before the level's city finds it when he first needs it.
PlayerCity* PlayerController::City() {
    if (!city) city = Engine::FindObjectOfType<PlayerCity>();
    return city.get();
}

void PlayerController::UpdatePlayerInterface() {
    // Without a player panel in the level there is nobody to tell.
    if (!playerPanel) return;
    const Quorvel::HexMap::HexGrid* hexGrid = Grid();
    Quorvel::HexMap::HexCell* cell = hexGrid ? hexGrid->GetCellWithWorldPos(transform().position()) : nullptr;
    // The panel hears of a cell only on entering it, not on each frame spent inside.
    if (cell && oldCell.get() != cell) {
        // The event goes out even without construction data. An empty value means that nothing can
        // be built here: there is no city, building is not allowed, the cell is outside the active
        // tier, or the city has no data for it.
        BuyBuildingPanel::BuildAction action{cell, std::nullopt};
        const PlayerCity* playerCity = City();
        if (playerCity && IsAllowed(ControllerAction::ConstructSite) && playerCity->IsInActiveTier(cell))
            action.data = playerCity->GetConstructionData(cell);
        PlayerInterface::TriggerEvent(BuyBuildingPanel::ReceiveConstructionData, std::move(action));
    }
    // Off the grid the last cell is forgotten: stepping back on raises it again.
    oldCell = cell;
}

void PlayerController::OnBuildRequest(const InterfaceEvent& event) {
    // Permission is tested again here, as it may have changed since the panel received the cell.
    // The type test has to precede RetrieveData below.
    if (!IsAllowed(ControllerAction::ConstructSite) || !event.DataIsType<BuyBuildingPanel::BuildAction>())
        return;
    const auto action = event.RetrieveData<BuyBuildingPanel::BuildAction>();
    PlayerCity* playerCity = City();
    if (!playerCity) {
        // The warning appears once per controller, so repeated requests do not fill the log.
        if (!loggedNoCity)
            Engine::Console::LogWarning("No player city to open the construction site in", this);
        loggedNoCity = true;
        return;
    }
    if (action.cell && action.data) playerCity->CreateConstructionSite(*action.cell, *action.data, false);
}

// Scripted motion.

void PlayerController::MoveToward(const Engine::Vector3& movePosition, float moveSpeed, bool disableMove,
                                  bool enableMoveAtEnd, Callback callback) {
    // One walk at a time. A walk that is replaced does not reach its final steps, so its callback
    // is not run and it does not give movement back.
    StopRoutine(moveRoutine);
    moveRoutine = StartRoutine(
        MoveTowardRoutine(movePosition, moveSpeed, disableMove, enableMoveAtEnd, std::move(callback)));
}

// The arguments are taken by value because the routine goes on after MoveToward has returned, when
// references to the caller's variables could be dead.
Engine::Routine PlayerController::MoveTowardRoutine(Engine::Vector3 movePosition, float moveSpeed,
                                                    bool disableMove, bool enableMoveAtEnd,
                                                    Callback callback) {
    // With Move still allowed, UpdateCharacter would go on sending joystick input and work against
    // the scripted steps.
    if (disableMove) DisableActions(ControllerAction::Move);
    const Engine::Vector3 direction = movePosition - transform().position();
    Engine::Vector3 remaining = direction;
    float distance = remaining.magnitude();
    // PlayerCharacter::Move cuts lengths above 1, so moveSpeed acts as a share of the hero's
    // current speed: 0.5 walks at half of it, and 3 is the same as 1.
    const Engine::Vector2 step = Engine::Vector2{direction.x, direction.z}.normalized() * moveSpeed;
    // The dot product turns negative once he has passed the goal, so a long frame that jumps over
    // the arrival distance still ends the walk.
    while (distance > kArrivalDistance && Engine::Vector3::Dot(direction, remaining) > 0.f) {
        if (::PlayerCharacter* hero = playerCharacter.get()) hero->Move(step);
        remaining = movePosition - transform().position();
        distance = remaining.magnitude();
        co_await Engine::NextFrame{};
    }
    // Removes the small rest or overshoot, then lets physics know, because the position was
    // written directly and not through the body.
    transform().SetPosition(movePosition);
    Engine::Physics::SyncTransforms();
    if (::PlayerCharacter* hero = playerCharacter.get()) hero->Move(Engine::Vector2::zero());
    if (enableMoveAtEnd) EnableActions(ControllerAction::Move);
    Run(callback);
}

void PlayerController::LookAt(const Engine::Vector3& lookPosition, float speed, bool disableMoveAtStart,
                              bool enableMoveAtEnd, Callback callback) {
    StopRoutine(lookRoutine);
    // The -1 selects turning at a rate; the speed is then the share of the turn added per second.
    lookRoutine = StartRoutine(
        LookAtRoutine(lookPosition, speed, -1.f, disableMoveAtStart, enableMoveAtEnd, std::move(callback)));
}

void PlayerController::TimedLookAt(Engine::Vector3 lookPosition, float timer, bool disableMoveAtStart,
                                   bool enableMoveAtEnd, Callback callback) {
    StopRoutine(timedLookRoutine);
    // The timer must not be negative, as the routine would take that for a turn at a rate, and the
    // speed passed here is 0. With a timer of 0 the loop is skipped and he faces the point at
    // once.
    timedLookRoutine = StartRoutine(
        LookAtRoutine(lookPosition, 0.f, timer, disableMoveAtStart, enableMoveAtEnd, std::move(callback)));
}

// One routine for both turns: at a rate (timer < 0) until within a degree, or over a duration.
Engine::Routine PlayerController::LookAtRoutine(Engine::Vector3 lookPosition, float speed, float timer,
                                                bool disableMoveAtStart, bool enableMoveAtEnd,
                                                Callback callback) {
    if (disableMoveAtStart) DisableActions(ControllerAction::Move);
    Engine::Transform& hero = transform();
    // Only the horizontal direction is kept, so a point above or below does not tilt him.
    Engine::Vector3 flat = lookPosition - hero.position();
    flat.y = 0.f;
    flat = flat.normalized();
    // Standing on the point leaves nothing to turn towards: the turn is over at once, and whoever waits
    // for it still gets their movement back and their callback.
    if (flat.sqrMagnitude() == 0.f) {
        if (enableMoveAtEnd) EnableActions(ControllerAction::Move);
        Run(callback);
        co_return;
    }
    // The starting direction is fixed here, and each frame blends from it. Blending from the
    // current direction instead would slow the turn down towards its end.
    const Engine::Vector3 start = hero.forward();
    const bool timed = timer >= 0.f;
    float progress = 0.f;
    float angle = Engine::Vector3::Angle(hero.forward(), flat);
    while (timed ? progress < timer : angle > kLookAtTolerance) {
        // In a turn at a rate, progress itself is the blend: a speed of 2 reaches 1 after half a
        // second. In a timed turn it is elapsed time, so 0.5 s out of 2 s gives 0.25.
        const float blend = std::clamp(timed ? (timer > 0.f ? progress / timer : 1.f) : progress, 0.f, 1.f);
        const Engine::Vector3 facing = start + (flat - start) * blend;
        // For a target exactly behind him the blend passes through zero length halfway, where
        // there is no direction to set; that frame keeps the previous facing.
        if (facing.sqrMagnitude() > 1e-10f) hero.SetForward(facing);
        progress += (timed ? 1.f : speed) * Engine::Time::deltaTime();
        angle = Engine::Vector3::Angle(hero.forward(), flat);
        co_await Engine::NextFrame{};
    }
    // Closes the last bit of angle that the tolerance or the final frame left over.
    hero.SetForward(flat);
    if (enableMoveAtEnd) EnableActions(ControllerAction::Move);
    Run(callback);
}

// Construction.

void PlayerController::EquipConstructionEquipment() {
    if (EquipmentSwitcher* switcher = equipmentSwitcher.get()) switcher->EquipConstructionTool();
}

void PlayerController::PlayConstructionAnimation() {
    PlayerInterface::TriggerEvent("SheetPanel_ForceClosePanel");
    const ::PlayerCharacter* hero = playerCharacter.get();
    // The tool is used only if the hero has an animator, while the request to close the panel
    // above goes out regardless.
    Tool* tool = equipmentManager ? equipmentManager->GetEquipment<Tool>() : nullptr;
    if (tool && hero && hero->CharacterAnimator()) tool->UseTool();
}

// ---- Level slot ------------------------------------------------------------------------------------------

void PlayerController::Save(std::shared_ptr<Quorvel::Save::PersistentData>& data) {
    // Without level data in the slot there is nowhere to put the inventory, and the call leaves
    // the data untouched.
    auto* level = data ? data->Get<PersistentLevelData>() : nullptr;
    // The component is looked up directly when the cached reference is empty, so saving does not
    // depend on Awake having run; Load does the same.
    const ::PlayerCharacter* hero =
        playerCharacter ? playerCharacter.get() : GetComponent<::PlayerCharacter>();
    if (level && hero && hero->Wallet()) level->SavePlayerInventory(*hero->Wallet());
}

void PlayerController::Load(Quorvel::Save::PersistentData& data) {
    const auto* level = data.Get<PersistentLevelData>();
    const ::PlayerCharacter* hero =
        playerCharacter ? playerCharacter.get() : GetComponent<::PlayerCharacter>();
    // A level with no stored inventory leaves the wallet as it is, including any default resources
    // it was given on awaking.
    if (level && level->playerInventory && hero && hero->Wallet())
        level->playerInventory->Apply(*hero->Wallet());
}
