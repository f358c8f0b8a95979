/*
 * Connects an authored cheat panel to the hero, the city, the opponents and the save manager.
 * Awake attaches the listeners, generates the upgrade and weapon buttons and closes the panel. The
 * cheats look up their target at each use instead of keeping it, and do nothing when it is absent.
 * Opening the panel copies the current state back into most of the switches and rewrites the stat
 * lines, whose levels add the upgrades recorded here to those the city reports.
 */
#include "Game/Debug/DebugInterface.h"

#include <algorithm>
#include <limits>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Scenes/SceneManager.h"
#include "Game/Characters/Damage.h"
#include "Game/Characters/EquipmentManager.h"
#include "Game/Characters/EquipmentSwitcher.h"
#include "Game/Characters/OpponentCharacter.h"
#include "Game/Characters/PlayerCharacter.h"
#include "Game/Characters/PlayerController.h"
#include "Game/City/Building.h"
#include "Game/City/BuildingUpgrade.h"
#include "Game/City/ConstructionDataList.h"
#include "Game/City/PlayerCity.h"
#include "Game/City/ResourcesContainer.h"
#include "Game/World/SaveManager.h"
#include "Z_External/QuorvelFramework/Game/GameplayDurationTracker.h"
#include "Z_External/QuorvelFramework/Helper/TimeHelper.h"

ENGINE_REGISTER_TYPE(DebugInterface, Engine::Behaviour, "DebugInterface")

namespace {

using Action = PlayerController::ControllerAction;

// Fallback for AddUpgrade when the catalogue has no such upgrade. The names are those of
// kStatTypes, so a stat added there needs a branch here too; an unknown name gives null.
std::unique_ptr<BuildingUpgrade> MakeStatUpgrade(std::string_view type) {
    if (type == "MoveSpeedUpgrade") return std::make_unique<MoveSpeedUpgrade>();
    if (type == "AttackSpeedUpgrade") return std::make_unique<AttackSpeedUpgrade>();
    if (type == "AttackPowerUpgrade") return std::make_unique<AttackPowerUpgrade>();
    if (type == "CriticalPowerUpgrade") return std::make_unique<CriticalPowerUpgrade>();
    if (type == "CriticalChanceUpgrade") return std::make_unique<CriticalChanceUpgrade>();
    if (type == "HealthUpgrade") return std::make_unique<HealthUpgrade>();
    if (type == "HarvestSpeedUpgrade") return std::make_unique<HarvestSpeedUpgrade>();
    if (type == "DefenseUpgrade") return std::make_unique<DefenseUpgrade>();
    return nullptr;
}

// The catalogue's shared upgrade of that type: the one of the first stat building that gives it.
BuildingUpgrade* CatalogueUpgrade(std::string_view type) {
    const ConstructionDataList* list = ConstructionDataList::Instance();
    if (!list) return nullptr;
    for (const ConstructionData& record : list->UpgradesConstructionDatas()) {
        // A record may lack its prefab, the prefab its Building, or the building its upgrade. Each
        // step passes null on, so such records are skipped.
        const Engine::GameObject* prefab = record.PrefabBuilding();
        const Building* building = prefab ? prefab->GetComponent<Building>() : nullptr;
        BuildingUpgrade* upgrade = building ? building->Upgrade() : nullptr;
        if (upgrade && upgrade->TypeName() == type) return upgrade;
    }
    return nullptr;
}

PlayerController* Controller() {
    return Engine::FindObjectOfType<PlayerController>();
}

// Reaches the hero through the controller, so without a controller the switches have no target.
// KillPlayer and GiveWeapon search for the character directly instead.
PlayerCharacter* ControllerHero() {
    PlayerController* controller = Controller();
    return controller ? controller->PlayerCharacter() : nullptr;
}

void SetToggle(Engine::Toggle* toggle, bool on) {
    if (toggle) toggle->SetIsOn(on);
}

}  // namespace

DebugInterface::~DebugInterface() = default;

void DebugInterface::Awake() {
    if (Engine::Button* button = openPanelButton.get())
        button->onClick.Add(this, [this] { SetPanelEnabled(true); });
    if (Engine::Button* button = closePanelButton.get())
        button->onClick.Add(this, [this] { SetPanelEnabled(false); });
    if (Engine::Toggle* toggle = infinteResourcesToggle.get())
        toggle->onValueChanged.Add(this, [this](bool on) { SetInifineResourcesEnabled(on); });
    if (Engine::Toggle* toggle = infiniteLifepointsToggle.get())
        toggle->onValueChanged.Add(this, [this](bool on) { SetInfiniteLifepoint(on); });
    if (Engine::Toggle* toggle = resetDataToggle.get())
        toggle->onValueChanged.Add(this, [this](bool on) { ResetData(on); });
    if (Engine::Toggle* toggle = opponentsInvincibleToggle.get()) {
        toggle->onValueChanged.Add(this, [this](bool on) { SetOpponentsInvincible(on); });
        // Opening the panel does not read this switch back from the opponents, so it gets a known
        // starting state here. The listener is already attached: a switch authored as on also runs
        // SetOpponentsInvincible(false).
        toggle->SetIsOn(false);
    }
    if (Engine::Toggle* toggle = unlockAllDoorToggle.get())
        toggle->onValueChanged.Add(this, [this](bool on) { SetUnlockAllDoors(on); });
    if (Engine::Button* button = reloadScene.get()) button->onClick.Add(this, [this] { ReloadScene(); });
    if (Engine::Button* button = respawnOpponents.get())
        button->onClick.Add(this, [this] { RespawnOpponents(); });
    if (Engine::Button* button = killPlayer.get()) button->onClick.Add(this, [this] { KillPlayer(); });
    // The buttons are generated once, here. The generators do not empty their containers, so
    // another call would add a second set.
    GenerateUpgradeButtons();
    GenerateWeaponButtons();
    // Starts closed, which also shows the open button and enables the movement actions.
    SetPanelEnabled(false);
}

void DebugInterface::SetPanelEnabled(bool enabled) {
    Engine::RectTransform* panel = debugPanel.get();
    // Without a panel nothing else happens either: movement must not be blocked when there is no
    // panel to close again.
    if (!panel) return;
    panel->gameObject().SetActive(enabled);
    // The open button is visible exactly while the panel is not.
    if (Engine::Button* open = openPanelButton.get()) open->gameObject().SetActive(!enabled);
    SetPlayerActionsEnabled(!enabled);
    // Closing ends here; only an opened panel needs its contents brought up to date.
    if (!enabled) return;
    if (Engine::UIText* text = gameplayDurationText.get())
        text->gameObject().SetActive(Quorvel::Game::GameplayDurationTracker::IsValid());
    RefreshAllPlayerStats();
    // The switches show the state they act on; a switch that changes runs its setter with that value.
    if (PlayerController* controller = Controller(); controller && infinteResourcesToggle) {
        PlayerCharacter* hero = controller->PlayerCharacter();
        const ResourcesContainer* wallet = hero ? hero->Wallet() : nullptr;
        // Without a hero or wallet the switch shows off. If that changes it, the setter finds no
        // target and alters nothing.
        SetToggle(infinteResourcesToggle.get(), wallet && wallet->infiniteValues);
        SetToggle(infiniteLifepointsToggle.get(), hero && hero->Invincible());
        SetToggle(unlockAllDoorToggle.get(), hero && hero->canUnlockAllDoors);
    }
    // The state comes from this panel's own flag, not from the save manager. The flag follows the
    // switch, so reopening the panel does not clear the data again.
    if (SaveManager::IsValid() && resetDataToggle) SetToggle(resetDataToggle.get(), resetData);
}

void DebugInterface::SetPlayerActionsEnabled(bool enabled) {
    PlayerController* controller = Controller();
    if (!controller) return;
    // The two flags are combined into one mask, and other actions of the controller stay as they
    // are while the panel is open.
    if (enabled)
        controller->EnableActions(Action::Move | Action::Joystick);
    else
        controller->DisableActions(Action::Move | Action::Joystick);
}

void DebugInterface::SetInifineResourcesEnabled(bool enabled) {
    PlayerCharacter* hero = ControllerHero();
    if (ResourcesContainer* wallet = hero ? hero->Wallet() : nullptr) wallet->infiniteValues = enabled;
}

void DebugInterface::SetInfiniteLifepoint(bool enabled) {
    if (PlayerCharacter* hero = ControllerHero()) hero->SetInvincible(enabled);
}

void DebugInterface::SetOpponentsInvincible(bool enabled) {
    // Reaches only the opponents found at this moment; one created later keeps its own setting
    // until the switch changes again.
    for (OpponentCharacter* opponent : Engine::FindObjectsOfType<OpponentCharacter>())
        opponent->SetInvincible(enabled);
}

void DebugInterface::SetUnlockAllDoors(bool enabled) {
    if (PlayerCharacter* hero = ControllerHero()) hero->canUnlockAllDoors = enabled;
}

void DebugInterface::ResetData(bool enabled) {
    // The choice is kept even without a save manager, so ResetDataEnabled still reports it.
    resetData = enabled;
    if (!SaveManager::IsValid()) return;
    SaveManager* saves = SaveManager::Instance();
    // Saving is stopped before the data is cleared, so that no save trigger writes the current
    // state back in between. Switching off sets the triggers to All, whatever they were before.
    saves->SetTriggerSave(enabled ? SaveManager::TriggerSave::None : SaveManager::TriggerSave::All);
    if (enabled) saves->ClearData();
}

void DebugInterface::ReloadScene() {
    // The level is saved before the load, because loading replaces the scene whose state is to be
    // kept.
    if (SaveManager::IsValid()) SaveManager::Instance()->SaveCurrentLevelData();
    Engine::SceneManager::LoadScene(Engine::SceneManager::GetActiveScene().buildIndex());
}

void DebugInterface::RespawnOpponents() {
    for (OpponentCharacter* opponent : Engine::FindObjectsOfType<OpponentCharacter>()) opponent->Respawn();
}

void DebugInterface::KillPlayer() {
    PlayerCharacter* hero = Engine::FindObjectOfType<PlayerCharacter>();
    if (!hero) return;
    // The hero is killed by a hit through TakeDamage instead of having its life set directly, so
    // whatever that method does with damage applies here as well.
    hero->TakeDamage(
        Damage(kKillDamage, this, false, Damage::DamageType::Default, "", Damage::DamageBehaviour::None));
}

// Prefers the catalogue's shared upgrade and makes an own one only when there is none. A type
// known to neither is ignored.
void DebugInterface::AddUpgrade(std::string_view upgradeType) {
    BuildingUpgrade* upgrade = CatalogueUpgrade(upgradeType);
    if (!upgrade) {
        std::unique_ptr<BuildingUpgrade> made = MakeStatUpgrade(upgradeType);
        if (!made) return;
        // The raw pointer stays valid when ownUpgrades grows, since growing moves the unique
        // pointers and not the upgrades they own.
        upgrade = ownUpgrades.emplace_back(std::move(made)).get();
    }
    // Repeated presses enter the same shared upgrade several times. These duplicates are wanted,
    // as RefreshAllPlayerStats counts them. The entry is made even when there is no city to apply
    // it to.
    upgrades.push_back(upgrade);
    if (PlayerCity* city = Engine::FindObjectOfType<PlayerCity>()) upgrade->Apply(*city, false);
}

void DebugInterface::RefreshAllPlayerStats() {
    const PlayerCity* city = Engine::FindObjectOfType<PlayerCity>();
    int index = 0;
    for (std::string_view type : kStatTypes) {
        const std::string name(type);
        int level = city ? city->GetUpgradeLevel(name) : 0;
        // Adds the entries recorded by this panel to the city's level: a city level of 2 and three
        // entries of MoveSpeedUpgrade show "MoveSpeedUpgrade:5".
        level +=
            static_cast<int>(std::count_if(upgrades.begin(), upgrades.end(),
                                           [&](const BuildingUpgrade* u) { return u->TypeName() == name; }));
        // The index follows the order of kStatTypes, so each stat keeps the same line from one
        // refresh to the next.
        RefreshPlayerStat(name + ":" + std::to_string(level), index++);
    }
}

void DebugInterface::RefreshPlayerStat(const std::string& playerStat, int index) {
    Engine::RectTransform* container = playerStatsContainer.get();
    const Engine::UIText* prefab = textPrefab.get();
    if (!container || !prefab) return;
    Engine::UIText* line = nullptr;
    Engine::Transform& parent = container->transform();
    // Reuses the line at that position if the container has one. In an empty container the first
    // refresh creates the lines in ascending order, so later refreshes find each one at its index.
    if (index < parent.childCount())
        if (Engine::Transform* child = parent.GetChild(index))
            line = child->gameObject().GetComponentInChildren<Engine::UIText>(true);
    if (!line) line = &Engine::Instantiate(*prefab, &parent);
    line->text = playerStat;
}

void DebugInterface::GenerateUpgradeButtons() {
    for (std::string_view type : kStatTypes) {
        const std::string name(type);
        // The name is captured by value because the callback runs long after this loop. The
        // upgrade is added before the refresh, so the new level shows at once.
        AddButton(name, upgradeButtonsContainer.get(), [this, name] {
            AddUpgrade(name);
            RefreshAllPlayerStats();
        });
    }
}

void DebugInterface::GenerateWeaponButtons() {
    for (const Engine::Ref<Weapon>& weapon : weapons) {
        Weapon* authored = weapon.get();
        // An empty slot in the authored list gets no button.
        if (!authored) continue;
        // The callback keeps the reference and resolves it only on the click; GiveWeapon then
        // checks for null.
        Engine::Ref<Weapon> held = weapon;
        AddButton(authored->gameObject().name(), weaponsContainer.get(),
                  [this, held] { GiveWeapon(held.get()); });
    }
}

void DebugInterface::GiveWeapon(Weapon* weapon) {
    PlayerCharacter* hero = Engine::FindObjectOfType<PlayerCharacter>();
    if (!hero || !weapon) return;
    auto* manager = hero->gameObject().GetComponent<EquipmentManager>();
    auto* switcher = hero->gameObject().GetComponent<EquipmentSwitcher>();
    // Both components are required before either is touched, so the weapon is never added to the
    // switcher without also being equipped.
    if (!manager || !switcher) return;
    switcher->AddEquipment(weapon);
    manager->Equip(weapon);
}

void DebugInterface::AddButton(const std::string& text, Engine::RectTransform* parent,
                               std::function<void()> callback) {
    const Engine::Button* prefab = buttonPrefab.get();
    if (!prefab || !parent) return;
    // The listener and the label go onto the new copy, which leaves the prefab unchanged for the
    // next button.
    Engine::Button& button = Engine::Instantiate(*prefab, &parent->transform());
    if (Engine::UIText* label = button.gameObject().GetComponentInChildren<Engine::UIText>(true))
        label->text = text;
    button.onClick.Add(this, std::move(callback));
}

void DebugInterface::Update() {
    Engine::UIText* text = gameplayDurationText.get();
    if (!text || !Quorvel::Game::GameplayDurationTracker::IsValid()) return;
    const long long seconds = Quorvel::Game::GameplayDurationTracker::Instance()->GetTotalGameplaySeconds();
    // shownSeconds starts at -1, so a total of 0 seconds is still written the first time.
    if (seconds == shownSeconds) return;  // the text changes once a second
    shownSeconds = seconds;
    // The formatter takes an int, so the total is limited before the cast: 3000000000 seconds
    // would be shown as 2147483647 instead of wrapping round.
    const long long shown =
        std::clamp<long long>(seconds, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    text->text = Quorvel::Helper::TimeHelper::SerializeSecondsToWatchDisplay(static_cast<int>(shown), ':');
}
