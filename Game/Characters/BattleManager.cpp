/*
 * Carries a level's battles from the first fight to the opened biome door. BattleManager polls the
 * opponent groups each frame and raises events when combat begins or stops, while a group's death
 * arrives at BattleWin, which marks the city conquered. From there each Battle advances by events,
 * through the destroyed city and the opened chest to the door, moving one pointer arrow from goal
 * to goal. Awake has to wire these handlers first, and OnDestroy takes them off. ExitBattleTrigger
 * breaks off the fighting when the player enters it.
 */
#include "Game/Characters/BattleManager.h"

#include <algorithm>

#include "Engine/Core/Console.h"
#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Timeline/PlayableDirector.h"
#include "Game/Characters/CharacterAnalytics.h"
#include "Game/Characters/OpponentCharacter.h"
#include "Game/Characters/OpponentGroupController.h"
#include "Game/Characters/PlayerCharacter.h"
#include "Game/City/PlayerState.h"
#include "Game/Scenario/BiomeDoor.h"
#include "Game/World/Director.h"
#include "Game/World/PersistentLevelData.h"

ENGINE_REGISTER_TYPE(Battle, void, "Battle")
ENGINE_REGISTER_TYPE(BattleManager, Engine::Behaviour, "BattleManager")
ENGINE_REGISTER_TYPE(ExitBattleTrigger, Engine::Behaviour, "ExitBattleTrigger")

namespace {

using Status = Quorvel::Analytics::AnalyticsEvents::ProgressionStatus;

void PlaySequence(Engine::PlayableDirector* sequence) {
    if (sequence) sequence->Play();
}

}  // namespace

// ---- Battle ----------------------------------------------------------------------------------------------

bool Battle::IsWon() const {
    // A battle without a city never counts as won.
    const OpponentCity* stake = city.get();
    return stake && stake->CurrentState() == CityState::Conquered;
}

void Battle::InitializeBattle(BattleManager& manager, const BattleData& data) {
    chestPrefab = data.chestPrefab;
    pointerArrowPrefab = data.pointerArrowPrefab;
    director = data.director;
    battleManager = &manager;
}

// A missing city or door is skipped, so a battle may be authored without either. The chest is not
// wired here because it does not exist until SpawnChest creates it.
void Battle::RegisterEvents() {
    if (OpponentCity* stake = city.get()) {
        stake->OnCityConquered.Add(this, &Battle::StartConqueredCitySequence);
        stake->OnCityDestroyed.Add(this, &Battle::StartDestroyedCitySequence);
    }
    if (BiomeDoor* gate = Door()) gate->OnOpen.Add(this, &Battle::DestroyPointerArrow);
}

// Mirrors RegisterEvents and also drops the chest handler, in case the chest was spawned but not
// yet opened.
void Battle::UnregisterEvents() {
    if (OpponentCity* stake = city.get()) {
        stake->OnCityConquered.Remove(this, &Battle::StartConqueredCitySequence);
        stake->OnCityDestroyed.Remove(this, &Battle::StartDestroyedCitySequence);
    }
    if (BiomeDoor* gate = Door()) gate->OnOpen.Remove(this, &Battle::DestroyPointerArrow);
    if (Chest* chest = chestInstance.get()) chest->OnOpened.Remove(this, &Battle::StartBiomeDoorSequence);
}

// Null when either the object or its BiomeDoor component is missing, so callers have to check.
BiomeDoor* Battle::Door() const {
    const Engine::GameObject* gate = biomeDoor.get();
    return gate ? gate->GetComponent<BiomeDoor>() : nullptr;
}

void Battle::DestroyPointerArrow() {
    if (Engine::GameObject* arrow = pointerArrowInstance.get()) Engine::Destroy(arrow);
    pointerArrowInstance = nullptr;
}

void Battle::SpawnPointerArrow(const Engine::Vector3& position, const Engine::Quaternion& rotation,
                               Engine::Transform* parent) {
    // The old arrow goes before the template is checked, so at most one arrow exists, and none
    // remains if there is no template.
    DestroyPointerArrow();
    const Engine::GameObject* prefab = pointerArrowPrefab.get();
    if (!prefab) return;
    Engine::GameObject& arrow = Engine::Instantiate(*prefab, parent);
    arrow.transform().SetPosition(position);
    arrow.transform().SetRotation(rotation);
    pointerArrowInstance = &arrow;
}

// The arrow sits on the city until the city is destroyed and StartDestroyedCitySequence moves it
// to the chest.
void Battle::StartConqueredCitySequence() {
    if (OpponentCity* stake = city.get())
        SpawnPointerArrow(stake->transform().position(), Engine::Quaternion::identity(), &stake->transform());
}

void Battle::SpawnChest() {
    const Chest* prefab = chestPrefab.get();
    Engine::Transform* spawn = chestSpawn.get();
    if (!prefab || !spawn) {
        Engine::Console::LogError("No chest template or spawn point for the battle chest " + chestName);
        return;
    }
    Chest& chest = Engine::Instantiate(*prefab, spawn->position(), spawn->rotation(), spawn);
    // The chest gets its own copy of the content, so the battle keeps its key data.
    chest.SetChestContent(std::make_unique<ChestContentKey>(chestContent));
    chest.SetAvoidSave(true);
    chest.gameObject().SetName(chestName);
    // This handler is the only link from the chest to the door step; without it the sequence would
    // stop at the chest.
    chest.OnOpened.Add(this, &Battle::StartBiomeDoorSequence);
    chest.PlaySpawnTimeline();
    chestInstance = &chest;
}

// Closes one analytics step and opens the next before the chest appears. The arrow needs only the
// spawn point, so it is placed even when there is no chest template.
void Battle::StartDestroyedCitySequence() {
    CharacterAnalytics::Progression(Status::Complete, "DestroyCity");
    CharacterAnalytics::Progression(Status::Start, "BattleChestOpening");
    SpawnChest();
    if (Engine::Transform* spawn = chestSpawn.get())
        SpawnPointerArrow(spawn->position(), spawn->rotation(), spawn);
    if (const Director* scene = director.get()) PlaySequence(scene->ChestRevealDirector());
}

void Battle::StartBiomeDoorSequence() {
    CharacterAnalytics::Progression(Status::Complete, "BattleChestOpening");
    // Detached on the first opening, so this step does not run again for the same chest.
    if (Chest* chest = chestInstance.get()) chest->OnOpened.Remove(this, &Battle::StartBiomeDoorSequence);
    if (Engine::GameObject* door = biomeDoor.get())
        SpawnPointerArrow(door->transform().position(), door->transform().rotation(), &door->transform());
    if (const Director* scene = director.get()) PlaySequence(scene->BiomeDoorRevealDirector());
}

// ---- Manager ---------------------------------------------------------------------------------------------

void BattleManager::Awake() {
    // Without a Director nothing is wired and initialized stays false, which makes OnDestroy skip
    // the removal.
    Director* scene = Engine::FindObjectOfType<Director>();
    if (!scene) {
        Engine::Console::LogError("No CameraDirector found in scene.", this);
        return;
    }
    const BattleData data{chestPrefab, pointerArrowPrefab, scene};
    // The handlers keep the address of each battle, as lastBattle does later, so the elements of
    // battles must not move in memory after this loop.
    for (Battle& battle : battles) {
        battle.InitializeBattle(*this, data);
        battle.RegisterEvents();
        if (OpponentGroupController* group = battle.GroupController())
            group->OnGroupDeath.Add(this, &BattleManager::BattleWin);
    }
    lastBattle = nullptr;
    initialized = true;
}

void BattleManager::OnDestroy() {
    if (!initialized) return;
    for (Battle& battle : battles) {
        battle.UnregisterEvents();
        if (OpponentGroupController* group = battle.GroupController())
            group->OnGroupDeath.Remove(this, &BattleManager::BattleWin);
    }
}

// When several groups fight at once, the earliest in the list counts as the current battle.
const Battle* BattleManager::FirstBattleInCombat() const {
    for (const Battle& battle : battles)
        if (const OpponentGroupController* group = battle.GroupController();
            group && group->IsGroupInCombat())
            return &battle;
    return nullptr;
}

bool BattleManager::BattleOn() const {
    return FirstBattleInCombat() != nullptr;
}

Battle* BattleManager::CurrentBattle() {
    // The cast only removes the const added by the shared search; this method is itself non-const.
    return const_cast<Battle*>(FirstBattleInCombat());
}

OpponentGroupController* BattleManager::FightingGroup() {
    Battle* battle = CurrentBattle();
    return battle ? battle->GroupController() : nullptr;
}

float BattleManager::SumOverFightingGroup(bool maximum) const {
    const Battle* battle = FirstBattleInCombat();
    // -1 means that no fight is on, which a caller can tell from a sum of 0 for a group without
    // health left.
    if (!battle) return -1.f;
    float sum = 0.f;
    // The controller needs no check, since FirstBattleInCombat returns only battles that have one.
    // Members already gone are skipped: 40, a missing one and 60 add up to 100.
    for (const Engine::Ref<OpponentCharacter>& member : battle->GroupController()->GroupMembers())
        if (member) sum += maximum ? member->MaxHealth() : member->CurrentHealth();
    return sum;
}

float BattleManager::GetMaxHealth() const {
    return SumOverFightingGroup(true);
}

float BattleManager::GetCurrentHealth() const {
    return SumOverFightingGroup(false);
}

void BattleManager::Update() {
    GrantPendingKeys();
    Battle* current = CurrentBattle();
    // Remembered because the frame that notices the end has no current battle left to report.
    if (current) lastBattle = current;
    // Events follow the change of state, not the state itself. If the fight passes from one battle
    // to another with no idle frame between, neither event is raised and only lastBattle changes.
    if (current && !battleStarted) {
        battleStarted = true;
        endAnnounced.clear();
        OnBattleStart.Raise(*current);
        CharacterAnalytics::Progression(Status::Start, "BigBattle");
    } else if (!current && battleStarted) {
        battleStarted = false;
        // ExitBattle may already have raised the end of this battle; the list is checked before it
        // is cleared for the next fight.
        const bool announced =
            std::find(endAnnounced.begin(), endAnnounced.end(), lastBattle) != endAnnounced.end();
        endAnnounced.clear();
        if (lastBattle && !announced) OnBattleEnd.Raise(*lastBattle);
    }
}

void BattleManager::ExitBattle() {
    if (!BattleOn()) return;
    // Sent once for each call, however many groups are fighting.
    CharacterAnalytics::Progression(Status::Fail, "BigBattle");
    for (Battle& battle : battles) {
        OpponentGroupController* group = battle.GroupController();
        // Every group in combat is dropped, not just the one reported as current.
        if (!group || !group->IsGroupInCombat()) continue;
        group->DropGroupCombat();
        // Announced here once; the per-frame step stays quiet when the group has left the fight.
        if (std::find(endAnnounced.begin(), endAnnounced.end(), &battle) != endAnnounced.end()) continue;
        // Recorded before the event is raised, so a listener that calls back into ExitBattle finds
        // the battle already announced.
        endAnnounced.push_back(&battle);
        OnBattleEnd.Raise(battle);
    }
}

void BattleManager::BattleWin(OpponentGroupController& controller) {
    // The event carries only the controller, so the battle is found by comparing addresses.
    auto found = std::find_if(battles.begin(), battles.end(),
                              [&](const Battle& battle) { return battle.GroupController() == &controller; });
    CharacterAnalytics::Progression(Status::Complete, "BigBattle");
    CharacterAnalytics::Progression(Status::Start, "DestroyCity");
    if (found == battles.end()) {
        Engine::Console::LogError("No won battle found", this);
        return;
    }
    // The city changes state before listeners are told, because IsWon reads that state.
    if (OpponentCity* stake = found->City()) stake->SetCityState(CityState::Conquered);
    OnBattleWin.Raise(*found);
}

void BattleManager::Save(std::shared_ptr<Quorvel::Save::PersistentData>& data) {
    if (!data) return;
    auto* level = data->Get<PersistentLevelData>();
    if (!level) return;
    for (const Battle& battle : battles) level->AddBattleData(battle);
}

void BattleManager::Load(Quorvel::Save::PersistentData& data) {
    const auto* level = data.Get<PersistentLevelData>();
    if (!level) return;
    const std::vector<PersistentLevelData::BattleData>& saved = level->BattlesData();
    // Records and battles are paired by position, so the list has to keep the order it had when
    // saved. Extra entries on either side are ignored: 3 records and 2 battles restore 2.
    for (size_t i = 0; i < saved.size() && i < battles.size(); ++i) {
        // Only finished battles are restored; the others start afresh as authored.
        if (saved[i].State() != PersistentLevelData::BattleData::BattleState::Finished) continue;
        Battle& battle = battles[i];
        if (OpponentGroupController* group = battle.GroupController()) {
            group->DisableGroup();
            // Its death was announced in the run that won it: no second win, analytics or gauge.
            group->MarkDeathAnnounced();
        }
        if (OpponentCity* stake = battle.City()) stake->DestroyCity();
        const std::string& unlockName = battle.BiomeKey().UnlockName();
        const std::vector<PersistentLevelData::DoorState> doors = level->GetDoorsData(unlockName);
        // A first door that is still closed means the key is needed again. It is queued and not
        // given now, because other participants may not have loaded yet; Update hands it over.
        if (!doors.empty() && doors.front().CurrentState() == PersistentLevelData::DoorState::State::Closed)
            pendingKeys.push_back({unlockName, battle.BiomeKey().KeyColor()});
    }
}

void BattleManager::GrantPendingKeys() {
    // Called each frame, so the usual empty case returns before the scene search.
    if (pendingKeys.empty()) return;
    // Runs after the whole record has been applied, so the level inventory is complete whatever the
    // order in which the participants loaded: a key already held is not given twice.
    if (PlayerLevelState* state = Engine::FindObjectOfType<PlayerLevelState>())
        for (const PendingKey& key : pendingKeys) state->AddBiomeKey(key.unlockName, key.color);
    pendingKeys.clear();
}

// ---- Exit trigger ----------------------------------------------------------------------------------------

void ExitBattleTrigger::Awake() {
    battleManager = Engine::FindObjectOfType<BattleManager>();
}

void ExitBattleTrigger::OnTriggerEnter(Engine::Collider& other) {
    // Opponents and other colliders that enter are ignored; only an object with a PlayerCharacter
    // ends the battle.
    if (!other.gameObject().GetComponent<PlayerCharacter>()) return;
    if (BattleManager* manager = battleManager.get()) manager->ExitBattle();
}
