#pragma once
// The developers' cheat panel: switches for infinite resources and life, invincible opponents, doors that
// open without their key and a save reset; buttons that reload the scene, respawn the opponents, kill the
// hero, add one upgrade of each hero stat and hand over the authored weapons; the hero's upgrade levels and
// the total play time. While it is open the joystick does not move the hero.
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Toggle.h"
#include "Engine/UI/UIText.h"
#include "Game/Characters/Weapon.h"
#include "Game/City/BuildingUpgrade.h"

class DebugInterface : public Engine::Behaviour {
public:
    // The hero stats a button adds an upgrade to, in the order of the buttons and of the stat lines.
    static constexpr std::string_view kStatTypes[] = {
        "MoveSpeedUpgrade",      "AttackSpeedUpgrade", "AttackPowerUpgrade",  "CriticalPowerUpgrade",
        "CriticalChanceUpgrade", "HealthUpgrade",      "HarvestSpeedUpgrade", "DefenseUpgrade"};
    // The kill button's hit: the largest finite amount; the health texts clamp what they show of it.
    static constexpr float kKillDamage = std::numeric_limits<float>::max();

    // Authored; each may be missing.
    Engine::Ref<Engine::UIText> gameplayDurationText;
    Engine::Ref<Engine::Button> openPanelButton;
    Engine::Ref<Engine::Button> closePanelButton;
    Engine::Ref<Engine::RectTransform> debugPanel;
    Engine::Ref<Engine::RectTransform> playerStatsContainer;
    Engine::Ref<Engine::RectTransform> upgradeButtonsContainer;
    Engine::Ref<Engine::UIText> textPrefab;
    Engine::Ref<Engine::Button> buttonPrefab;
    std::vector<Engine::Ref<Weapon>> weapons;
    Engine::Ref<Engine::RectTransform> weaponsContainer;
    Engine::Ref<Engine::Toggle> infinteResourcesToggle;
    Engine::Ref<Engine::Toggle> infiniteLifepointsToggle;
    Engine::Ref<Engine::Toggle> opponentsInvincibleToggle;
    Engine::Ref<Engine::Toggle> unlockAllDoorToggle;
    Engine::Ref<Engine::Toggle> resetDataToggle;
    Engine::Ref<Engine::Button> reloadScene;
    Engine::Ref<Engine::Button> respawnOpponents;
    Engine::Ref<Engine::Button> killPlayer;

    ~DebugInterface() override;

    bool ResetDataEnabled() const { return resetData; }
    // The upgrades the panel added, in order.
    const std::vector<BuildingUpgrade*>& Upgrades() const { return upgrades; }

    void SetPanelEnabled(bool enabled);
    void SetPlayerActionsEnabled(bool enabled);
    void SetInifineResourcesEnabled(bool enabled);
    void SetInfiniteLifepoint(bool enabled);
    void SetOpponentsInvincible(bool enabled);
    void SetUnlockAllDoors(bool enabled);
    void ResetData(bool enabled);
    void ReloadScene();
    void RespawnOpponents();
    void KillPlayer();
    void AddUpgrade(std::string_view upgradeType);
    void RefreshAllPlayerStats();
    void RefreshPlayerStat(const std::string& playerStat, int index);
    void GenerateUpgradeButtons();
    void GenerateWeaponButtons();
    void AddButton(const std::string& text, Engine::RectTransform* parent, std::function<void()> callback);

protected:
    void Awake() override;
    void Update() override;

private:
    void GiveWeapon(Weapon* weapon);

    std::vector<BuildingUpgrade*> upgrades;
    // The upgrades made here because the catalogue has none of their type.
    std::vector<std::unique_ptr<BuildingUpgrade>> ownUpgrades;
    bool resetData = false;
    long long shownSeconds = -1;

    BOOST_DESCRIBE_CLASS(DebugInterface, (Engine::Behaviour),
                         (gameplayDurationText, openPanelButton, closePanelButton, debugPanel,
                          playerStatsContainer, upgradeButtonsContainer, textPrefab, buttonPrefab, weapons,
                          weaponsContainer, infinteResourcesToggle, infiniteLifepointsToggle,
                          opponentsInvincibleToggle, unlockAllDoorToggle, resetDataToggle, reloadScene,
                          respawnOpponents, killPlayer),
                         (), ())
};
