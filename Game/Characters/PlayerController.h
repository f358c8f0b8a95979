#pragma once
// The hero's per-frame driver: reads the joystick, walks the hero, keeps or picks an opponent to fight and
// decides between harvesting, attacking and standing idle. Every action is gated by one set of flags that
// panels, scripted steps and sites switch. Scripted moments walk and turn the hero through its routines.
#include <cstdint>
#include <functional>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Math/Vector3.h"
#include "Game/City/IPlayerController.h"
#include "Z_External/QuorvelFramework/Mobile/TouchJoystick.h"
#include "Z_External/QuorvelFramework/Save/IPersistent.h"
#include "Z_External/QuorvelFramework/Timer.h"

class EquipmentManager;
class EquipmentSwitcher;
class Harvester;
class InterfaceEvent;
class PlayerCharacter;
class PlayerCity;
class PlayerPanel;
namespace Quorvel::HexMap {
class HexCell;
class HexGrid;
}  // namespace Quorvel::HexMap
namespace Engine {
class Collider;
}
namespace Game {
class Character;
}

class PlayerController : public Engine::Behaviour,
                         public IPlayerController,
                         public Quorvel::Save::IPersistent {
public:
    enum class ControllerAction : int32_t {
        None = 0,
        Select = 1,
        Move = 2,
        Attack = 16,
        CanHarvest = 32,
        ConstructSite = 4096,
        Joystick = INT32_MIN,
        All = -1,
    };
    enum class ActionType { None = 0, Attack = 1, Harvest = 2 };
    // The opponent the hero now fights, or none; raised after every choice, changed or not.
    using PlayerTargetEvent = Engine::Event<Game::Character*>;
    using Callback = std::function<void()>;

    PlayerTargetEvent OnNewTarget;

    // Authored.
    float automaticSwitchBackToWeaponDuration = 2.f;

    ::PlayerCharacter* PlayerCharacter() const { return playerCharacter.get(); }
    Game::Character* CurrentTarget() const { return currentTarget.get(); }
    ControllerAction AllowedActions() const { return allowedActions; }
    bool IsAllowed(ControllerAction action) const;
    Quorvel::Mobile::TouchJoystick* Joystick() const { return touchJoystick.get(); }

    void EnableActions(ControllerAction actions);
    // The hero's wallet into the level slot, and back.
    void Save(std::shared_ptr<Quorvel::Save::PersistentData>& data) override;
    void Load(Quorvel::Save::PersistentData& data) override;
    void DisableActions(ControllerAction actions);
    void EnableMove();
    void DisableMove();
    void EnableSelect() { EnableActions(ControllerAction::Select); }
    void DisableSelect() { DisableActions(ControllerAction::Select); }
    void EnableJoystick() { EnableActions(ControllerAction::Joystick); }
    void DisableJoystick() { DisableActions(ControllerAction::Joystick); }
    void ClearTarget() { currentTarget = nullptr; }

    void MoveToward(const Engine::Vector3& movePosition, float moveSpeed, bool disableMove,
                    bool enableMoveAtEnd, Callback callback = {}) override;
    void LookAt(const Engine::Vector3& lookPosition, float speed, bool disableMoveAtStart,
                bool enableMoveAtEnd, Callback callback = {}) override;
    void TimedLookAt(Engine::Vector3 lookPosition, float timer, bool disableMoveAtStart, bool enableMoveAtEnd,
                     Callback callback = {});

    void EquipConstructionEquipment();
    void PlayConstructionAnimation();

    static constexpr float kArrivalDistance = 0.1f;
    static constexpr float kLookAtTolerance = 1.f;  // degrees

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void UpdateCharacter();
    // Tells the building panel about the cell under the hero each time it changes.
    void UpdatePlayerInterface();
    // The building panel's build request: the city opens a site on the cell.
    void OnBuildRequest(const InterfaceEvent& event);
    Quorvel::HexMap::HexGrid* Grid();
    PlayerCity* City();
    Game::Character* GetTarget();
    void RefreshAllowedActions();
    bool NeedsNewTarget(const Engine::Vector2& direction) const;
    Engine::Routine MoveTowardRoutine(Engine::Vector3 movePosition, float moveSpeed, bool disableMove,
                                      bool enableMoveAtEnd, Callback callback);
    Engine::Routine LookAtRoutine(Engine::Vector3 lookPosition, float speed, float timer,
                                  bool disableMoveAtStart, bool enableMoveAtEnd, Callback callback);

    Engine::Ref<Quorvel::Mobile::TouchJoystick> touchJoystick;
    Engine::Ref<::PlayerCharacter> playerCharacter;
    Engine::Ref<Game::Character> currentTarget;
    Engine::Ref<Harvester> harvester;
    Engine::Ref<EquipmentManager> equipmentManager;
    Engine::Ref<EquipmentSwitcher> equipmentSwitcher;
    Engine::Ref<PlayerCity> city;
    Engine::Ref<PlayerPanel> playerPanel;
    Engine::Ref<Quorvel::HexMap::HexGrid> grid;
    Engine::Ref<Quorvel::HexMap::HexCell> oldCell;
    bool loggedNoCity = false;
    ControllerAction allowedActions = ControllerAction::All;
    Timer switchBackToWeapon{2.f, false};
    std::vector<Engine::Collider*> overlapScratch;
    Engine::RoutineHandle moveRoutine;
    Engine::RoutineHandle lookRoutine;
    Engine::RoutineHandle timedLookRoutine;

    BOOST_DESCRIBE_CLASS(PlayerController, (Engine::Behaviour), (automaticSwitchBackToWeaponDuration), (), ())
};

constexpr PlayerController::ControllerAction operator|(PlayerController::ControllerAction a,
                                                       PlayerController::ControllerAction b) {
    return static_cast<PlayerController::ControllerAction>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
