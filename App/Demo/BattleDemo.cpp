/*
 * Stages a scripted battle around the level's own hero and prints what the game's events report.
 * BuildCamp assembles guards, city, chest and toll under one root, Listen subscribes to their
 * events, and RunBattle then moves the hero and runs frames so that the game code reacts between
 * the steps. The Camp struct carries the pointers through all of it and has to stay in place while
 * the toll's callback can still run. Destroying the root at the end takes the objects parented to
 * it along.
 */
#include "App/Demo/BattleDemo.h"

#include <boost/describe/enum_to_string.hpp>
#include <cstdio>
#include <memory>
#include <string>

#include "App/Demo/DemoFrame.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Layers.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Text.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Services/AnalyticsSdk.h"
#include "Game/Characters/BattleManager.h"
#include "Game/Characters/CombatManager.h"
#include "Game/Characters/OpponentCharacter.h"
#include "Game/Characters/OpponentCharacterController.h"
#include "Game/Characters/OpponentGroupController.h"
#include "Game/Characters/OpponentManager.h"
#include "Game/Characters/PlayerCharacter.h"
#include "Game/Characters/ShortcutCharacter.h"
#include "Game/City/PlayerState.h"
#include "Game/City/ResourcesContainer.h"
#include "Game/World/Director.h"
#include "Game/World/PlayerInterface.h"
#include "Z_External/QuorvelFramework/Manager/Analytics/GameAnalyticsManager.h"

namespace Demo {
namespace {

using Engine::GameObject;
using Engine::Vector3;
using Kind = Resource::ResourceType;

// The camp's one building; the script empties it, as the hero's harvesting would.
class CampBuilding : public Engine::Behaviour, public IOpponentCityBuilding {
public:
    // The single source of IsEmpty: the script sets it directly, and SetDestroyed sets it through
    // the interface.
    bool empty = false;
    bool IsEmpty() const override { return empty; }
    void SetDestroyed() override { empty = true; }
};

// Prefixes the frame number, so the printed order can be matched to the frames that the script
// runs.
void Say(const std::string& line) {
    std::printf("  [frame %d] %s\n", Engine::Time::frameCount(), line.c_str());
}

// Non-owning pointers to the pieces that the script touches later. Hero and wallet belong to the
// level and outlive the camp; the other objects hang under root and go with it.
struct Camp {
    GameObject* root = nullptr;
    PlayerCharacter* hero = nullptr;
    ResourcesContainer* wallet = nullptr;
    OpponentManager* opponents = nullptr;
    OpponentCharacter* melee = nullptr;
    OpponentCharacter* ranged = nullptr;
    CampBuilding* building = nullptr;
    BattleManager* battles = nullptr;
    ShortcutCharacter* toll = nullptr;
    GameObject* tollGate = nullptr;
};

// Makes one guard under the camp's root. The settings object is shared by both guards, so a change
// to it affects the two of them.
OpponentCharacter& MakeGuard(GameObject& root, const std::string& name, Vector3 at,
                             OpponentCharacterSettings* settings) {
    GameObject& go = GameObject::Create(name, &root.transform());
    go.transform().SetPosition(at);
    go.SetLayer(Engine::Layers::NameToLayer("Opponent"));
    // The aim target is a child one unit above the guard's origin, so it follows him: for the
    // archer at (4, 0, 2) it lies at (4, 1, 2).
    GameObject& aim = GameObject::Create(name + "Aim", &go.transform());
    aim.transform().SetLocalPosition({0.f, 1.f, 0.f});
    go.AddComponent<Engine::CapsuleCollider>();
    go.AddComponent<Engine::Rigidbody>().SetIsKinematic(true);
    auto& guard = go.AddComponent<OpponentCharacter>();
    guard.characterSettings = settings;
    guard.weaponAimTarget = &aim.transform();
    guard.enemyLayerMask = Engine::Layers::GetMask({"Player"});
    // The name doubles as the unique id, which is what the death message prints, so the two guards
    // need different names.
    guard.uniqueStringID = name;
    guard.respawnType = OpponentCharacter::RespawnType::Never;  // the camp's guards stay down once it falls
    go.AddComponent<OpponentCharacterController>().battleOpponent = true;
    return guard;
}

// Built under one inactive root so that every piece finds the others when the root wakes.
Camp BuildCamp() {
    Camp camp;
    auto* settings = Engine::Resources::Load<OpponentCharacterSettings>("World/Battle/BanditSettings");
    GameObject& root = GameObject::Create("BattleCamp");
    root.SetActive(false);
    camp.root = &root;
    // Managers that the level may already have are added only when none is found, here and for the
    // analytics and level state below. Those added hang under the root and leave with the camp.
    if (!Engine::FindObjectOfType<CombatManager>())
        GameObject::Create("Combat", &root.transform()).AddComponent<CombatManager>();
    // The level's hero walks over to the camp; he brings the coins for its toll.
    camp.hero = Engine::FindObjectOfType<PlayerCharacter>();
    camp.wallet = camp.hero ? camp.hero->Wallet() : nullptr;
    if (!camp.hero || !camp.wallet) return camp;
    // The script sets the hero's position frame by frame, so gravity must not pull at him between
    // the steps.
    camp.hero->SetApplyGravity(false);
    camp.hero->Teleport({0.f, 0.f, -40.f});
    // Four coins cover the toll's price of three, whatever the wallet held before.
    camp.wallet->AddResource(Kind::Coin, 4);
    if (!Quorvel::Manager::Analytics::GameAnalyticsManager::IsValid())
        GameObject::Create("Analytics", &root.transform())
            .AddComponent<Quorvel::Manager::Analytics::GameAnalyticsManager>();
    if (!Engine::FindObjectOfType<PlayerLevelState>())
        GameObject::Create("LevelState", &root.transform()).AddComponent<PlayerLevelState>();
    camp.opponents = &GameObject::Create("Opponents", &root.transform()).AddComponent<OpponentManager>();
    camp.opponents->displayDebugInterface = false;
    camp.melee = &MakeGuard(root, "BanditMelee", {0.f, 0.f, 0.f}, settings);
    camp.ranged = &MakeGuard(root, "BanditArcher", {4.f, 0.f, 2.f}, settings);
    auto& group = GameObject::Create("CampGuards", &root.transform()).AddComponent<OpponentGroupController>();
    // The group joins the two guards to the battle: the Battle below refers to the group, not to
    // the single guards.
    group.groupMembers = {camp.melee, camp.ranged};
    GameObject& cityObject = GameObject::Create("Camp", &root.transform());
    cityObject.transform().SetPosition({0.f, 0.f, 6.f});
    camp.building = &GameObject::Create("CampHall", &cityObject.transform()).AddComponent<CampBuilding>();
    auto& city = cityObject.AddComponent<OpponentCity>();
    // The camp hall is the city's only building, so its empty flag alone decides whether the
    // city's buildings are all empty.
    city.cityBuildings.emplace_back(camp.building);
    // The chest is given to the battle manager as a template; the instance that appears later is
    // read back from the battle.
    GameObject& chestTemplate = GameObject::CreateTemplate("CampChest");
    chestTemplate.AddComponent<Chest>();
    GameObject& chestSpawn = GameObject::Create("CampChestSpawn", &root.transform());
    chestSpawn.transform().SetPosition({2.f, 0.f, 8.f});
    camp.battles = &GameObject::Create("Battles", &root.transform()).AddComponent<BattleManager>();
    camp.battles->chestPrefab = chestTemplate.GetComponent<Chest>();
    camp.battles->pointerArrowPrefab = &GameObject::CreateTemplate("CampArrow");
    Battle battle;
    battle.groupController = &group;
    battle.chestName = "CampKeyChest";
    battle.chestContent.unlockName = "ForestDoor";
    battle.chestSpawn = &chestSpawn.transform();
    battle.city = &city;
    // push_back stores a copy of the local battle, so its fields have to be filled in before this
    // line. The group, city and spawn point are held by pointer and live under the root.
    camp.battles->battles.push_back(battle);
    GameObject& tollObject = GameObject::Create("CampToll", &root.transform());
    tollObject.transform().SetPosition({-6.f, 0.f, -12.f});
    // The toll's price is stated as the default content of its own container: three coins.
    tollObject.AddComponent<ResourcesContainer>().defaultResourcesValue = {ResourceValue(Kind::Coin, 3, 0)};
    camp.toll = &tollObject.AddComponent<ShortcutCharacter>();
    camp.toll->delayBetweenCoins = 0.1f;
    auto& passage = tollObject.AddComponent<ShortcutController>();
    camp.tollGate = &GameObject::Create("CampTollGate", &root.transform());
    passage.blockingGameObjects.emplace_back(camp.tollGate);
    root.SetActive(true);
    return camp;
}

// Subscribes before the script runs its first frame, so events from that frame on are printed.
void Listen(Camp& camp) {
    camp.battles->OnBattleStart.Add([](Battle&) { Say("OnBattleStart: the camp's guards join the fight"); });
    camp.battles->OnBattleWin.Add([](Battle& b) {
        Say(std::string("OnBattleWin: camp ") +
            boost::describe::enum_to_string(b.City()->CurrentState(), "?"));
    });
    camp.battles->OnBattleEnd.Add([](Battle&) { Say("OnBattleEnd"); });
    // The event belongs to the class and not to one guard, so a single handler hears both of them,
    // and also any other opponent who falls during the battle.
    OpponentCharacter::OnCharacterDeath.Add(
        camp.battles, [](OpponentCharacter& who) { Say(who.UniqueStringID() + " falls"); });
    // The gate is read when the callback runs, so the text shows its state at that moment. The
    // callback holds a reference to the Camp, not a copy, and needs it alive.
    camp.toll->OnPaid.Add([&camp](bool) {
        Say("toll paid, the gate opens (" + std::string(camp.tollGate->activeSelf() ? "closed" : "open") +
            ")");
    });
}

// Moves the hero in a straight line, one frame per step. Two seconds at a frame time of 0.25 give
// 8 steps, so z from -40 to -9 advances by 3.875 a frame. The count is rounded down, and a walk
// shorter than one frame moves nothing.
void WalkHero(Camp& camp, Vector3 from, Vector3 to, float seconds, float frameTime) {
    const int frames = static_cast<int>(seconds / frameTime);
    for (int i = 1; i <= frames; ++i) {
        // Each position is worked out from the start point, so rounding does not add up; counting
        // from 1 makes the last step land on the target.
        camp.hero->transform().SetPosition(from + (to - from) * (static_cast<float>(i) / frames));
        Tick(frameTime);
    }
}

// Reads the opponent manager's record, not the guard himself. A guard without a record is reported
// as unregistered, and any state other than Sleeping counts as awake.
const char* SleepState(const Camp& camp, const OpponentCharacter* guard) {
    const OpponentManager::Opponent* record = camp.opponents->Find(guard);
    if (!record) return "unregistered";
    return record->CurrentState() == OpponentManager::State::Sleeping ? "sleeping" : "awake";
}

}  // namespace

// Plays the steps in an order where each depends on the one before: fight, fall of the guards,
// emptied camp, chest, toll, then the walk away and back. The frames between them give the game's
// own updates time to notice a change before its result is printed.
void RunBattle(float frameTime) {
    std::printf("battle:\n");
    Camp camp = BuildCamp();
    if (!camp.hero) {
        std::printf("  no hero with a wallet in the scene\n");
        Engine::Destroy(camp.root);
        return;
    }
    Listen(camp);
    Tick(frameTime);
    // The walk ends at z -9, which is 9 units from the melee guard at the origin and about 11.7
    // from the archer at (4, 0, 2).
    WalkHero(camp, {0.f, 0.f, -40.f}, {0.f, 0.f, -9.f}, 2.f, frameTime);
    for (int i = 0; i < 10; ++i) Tick(frameTime);
    Say(std::string("guards in combat: ") +
        (camp.melee->IsCombating() && camp.ranged->IsCombating() ? "both" : "not both"));
    // Scripted blows of the hero.
    camp.melee->TakeDamage(Damage(30.f, camp.hero));
    Tick(frameTime);
    // The second blow comes a frame after the first, so the two deaths are handled in separate
    // frames.
    camp.ranged->TakeDamage(Damage(30.f, camp.hero));
    for (int i = 0; i < 5; ++i) Tick(frameTime);
    camp.building->empty = true;  // the hero harvests the camp bare
    for (int i = 0; i < 3; ++i) Tick(frameTime);
    // The battle may hold no chest yet, in which case the opening is skipped and the script goes
    // on.
    if (Chest* chest = camp.battles->Battles().front().ChestInstance()) {
        Say("chest " + chest->gameObject().name() + " appears");
        // Raises the chest's own event by hand, in place of the hero's opening it.
        chest->OnOpened.Raise();
    }
    WalkHero(camp, {0.f, 0.f, -9.f}, {-6.f, 0.f, -11.f}, 0.5f, frameTime);
    // Calls the trigger handler directly with the hero's collider, so the toll notices him without
    // depending on a physics contact. He stands one unit from it, at z -11 against -12.
    camp.toll->OnTriggerEnter(*camp.hero->GetComponent<Engine::Collider>());
    Say("pay button pressed at the toll with " + std::to_string(camp.wallet->GetCurrentAmount(Kind::Coin)) +
        " coins");
    // Sends the event of the pay button through the player interface, as no one presses a button
    // here. It has to follow the trigger call, which tells the toll who is there.
    PlayerInterface::TriggerEvent(ShortcutCharacter::OnShortcutPay);
    // Coins are handed over with a delay of 0.1 seconds, about 0.3 for three. At 60 frames a
    // second these frames last one second, so the wallet is read after the payment.
    for (int i = 0; i < 60; ++i) Tick(frameTime);
    Say("wallet: " + std::to_string(camp.wallet->GetCurrentAmount(Kind::Coin)) + " coins");
    WalkHero(camp, {-6.f, 0.f, -11.f}, {0.f, 0.f, -120.f}, 2.f, frameTime);
    Say(std::string("hero far away: guards ") + SleepState(camp, camp.melee) + ", " +
        SleepState(camp, camp.ranged));
    WalkHero(camp, {0.f, 0.f, -120.f}, {0.f, 0.f, -10.f}, 2.f, frameTime);
    Say(std::string("hero back: guards ") + SleepState(camp, camp.melee) + ", " +
        SleepState(camp, camp.ranged));
    Engine::AnalyticsSdk::CompleteInitialization();
    std::string sent;
    // Keeps the log lines that contain Battle, City or Kills, in the order logged. The match is
    // case-sensitive and also finds these words inside longer ones.
    for (const std::string& line : Engine::AnalyticsSdk::log().Lines())
        if (line.find("Battle") != std::string::npos || line.find("City") != std::string::npos ||
            line.find("Kills") != std::string::npos)
            sent += (sent.empty() ? "" : ", ") + line;
    std::printf("  analytics: %s\n", sent.empty() ? "none" : sent.c_str());
    // The camp leaves with its managers, so the rest of the demo finds the level as it was.
    Engine::Destroy(camp.root);
    Tick(frameTime);
}

}  // namespace Demo
