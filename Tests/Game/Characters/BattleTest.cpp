// Battles: a won battle conquers its city, the emptied city spawns the key chest and its arrow, the
// opened chest points at the door, whose opening removes the arrow; leaving by the exit is announced once; a
// save restores won battles without sequences, analytics, a second win or a duplicate key, whatever order the
// savers load in.
#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Game/Characters/BattleManager.h"
#include "Game/Characters/ShortcutCharacter.h"
#include "Game/City/PlayerState.h"
#include "Game/City/ResourcesContainer.h"
#include "Game/Scenario/BiomeDoor.h"
#include "Game/World/Director.h"
#include "Game/World/PersistentLevelData.h"
#include "Game/World/PlayerInterface.h"
#include "Tests/Game/Characters/OpponentWorld.h"

namespace CharacterTesting {
namespace {

// A building of the city that the test empties by hand.
class TestCityBuilding : public Engine::Behaviour, public IOpponentCityBuilding {
public:
    // Tests flip this field directly, and SetDestroyed sets the same one, so IsEmpty answers alike
    // whether the building was emptied by hand or destroyed.
    bool empty = false;
    bool IsEmpty() const override { return empty; }
    void SetDestroyed() override { empty = true; }
};

// Fixture shared by the played battles and the load tests. A test calls MakeBattle before it
// touches the helpers or pointers below, and calls MakeAnalytics first when it checks analytics
// lines.
class BattleWorld : public OpponentWorld {
protected:
    // The hero, the director, the level state, a guarded city of two members and its battle.
    void MakeBattle(bool withBrains = false) {
        // The hero starts 30 units short of the melee guard, so a fight begins only when a test
        // deals damage or walks him closer.
        hero = &MakeStillHero({0.f, 0.f, -30.f});
        director = &Make("Director").AddComponent<Director>();
        levelState = &Make("LevelState").AddComponent<PlayerLevelState>();
        melee = &MakeOpponent("Melee", {0.f, 0.f, 0.f}, withBrains);
        ranged = &MakeOpponent("Ranged", {3.f, 0.f, 0.f}, withBrains);
        group = &MakeGroup("Guards", {melee, ranged});
        GameObject& cityObject = Make("City");
        cityObject.transform().SetPosition({0.f, 0.f, 5.f});
        // The hall is a child of the city object and the city's only building, so emptying this
        // one is enough to empty the city.
        building = &Make("Hall", &cityObject.transform()).AddComponent<TestCityBuilding>();
        city = &cityObject.AddComponent<OpponentCity>();
        city->cityBuildings.emplace_back(building);
        GameObject& chestTemplate = GameObject::CreateTemplate("BattleChest");
        chestPrefab = &chestTemplate.AddComponent<Chest>();
        arrowPrefab = &GameObject::CreateTemplate("Arrow");
        chestSpawn = &Make("ChestSpawn");
        chestSpawn->transform().SetPosition({2.f, 0.f, 8.f});
        door = &Make("Door");
        door->transform().SetPosition({0.f, 0.f, 40.f});
        // The same unlock name goes into the chest content below. That string is what ties the key
        // to this door.
        door->AddComponent<BiomeDoor>().unlockName = "BlueKey";
        GameObject& managerObject = Make("Battles");
        // The object stays inactive while the manager is added and filled, so the manager first
        // becomes active with both prefabs and its battle in place.
        managerObject.SetActive(false);
        manager = &managerObject.AddComponent<BattleManager>();
        manager->chestPrefab = chestPrefab;
        manager->pointerArrowPrefab = arrowPrefab;
        Battle battle;
        battle.groupController = group;
        battle.chestName = "CityChest";
        battle.chestContent.unlockName = "BlueKey";
        battle.chestContent.keyColor = ItemKey::KeyColor::Blue;
        battle.chestSpawn = &chestSpawn->transform();
        battle.city = city;
        battle.biomeDoor = door;
        // The list takes its own copy of the local battle. Tests have to read the running one
        // through TheBattle(), since changes to the local would be lost.
        manager->battles.push_back(battle);
        managerObject.SetActive(true);
        // The listeners are attached after activation and share one vector, so the tests can check
        // the order of start, win and end as well as their number.
        manager->OnBattleStart.Add([&](Battle&) { events.push_back("start"); });
        manager->OnBattleEnd.Add([&](Battle&) { events.push_back("end"); });
        manager->OnBattleWin.Add([&](Battle&) { events.push_back("win"); });
    }

    // Valid only after MakeBattle, which creates the manager and adds the single battle that
    // front() returns.
    Battle& TheBattle() { return manager->Battles().front(); }
    // Counts the keys of the level inventory whatever they unlock, so a duplicate would show up as
    // 2.
    int Keys() const {
        return static_cast<int>(levelState->GetInventory().FindAllItemsByType<ItemKey>().size());
    }
    // Keeps the analytics lines that begin with the progression call, in the order they were sent.
    // rfind with position 0 can match only at the start of the line, so design events such as the
    // kill counts drop out.
    std::vector<std::string> Progressions() {
        std::vector<std::string> found;
        for (const std::string& line : AnalyticsLines())
            if (line.rfind("TrackProgressionEvent", 0) == 0) found.push_back(line);
        return found;
    }

    // These pointers stay null until MakeBattle fills them.
    PlayerCharacter* hero = nullptr;
    Director* director = nullptr;
    PlayerLevelState* levelState = nullptr;
    OpponentCharacter* melee = nullptr;
    OpponentCharacter* ranged = nullptr;
    OpponentGroupController* group = nullptr;
    TestCityBuilding* building = nullptr;
    OpponentCity* city = nullptr;
    Chest* chestPrefab = nullptr;
    GameObject* arrowPrefab = nullptr;
    GameObject* chestSpawn = nullptr;
    GameObject* door = nullptr;
    BattleManager* manager = nullptr;
    std::vector<std::string> events;
};

class BattleTest : public BattleWorld {};

// Follows the arrow through its three places: on the city once the battle is won, at the chest
// once the city is empty, and at the door once the chest is opened.
TEST_F(BattleTest, AWonBattleConquersTheCityThenTheEmptiedCityRevealsTheKeyChestAndTheDoor) {
    MakeAnalytics();
    MakeBattle();
    Step();
    melee->TakeDamage(Damage(1.f, nullptr));  // the whole group joins the combat
    EXPECT_TRUE(ranged->IsCombating());
    Step();
    EXPECT_TRUE(manager->BattleOn());
    // The battle's health is the sum over the group: two guards of 25 make 50, and the hit of 1
    // leaves 49.
    EXPECT_EQ(manager->GetMaxHealth(), 50.f);
    EXPECT_EQ(manager->GetCurrentHealth(), 49.f);
    // 30 is more than either guard has left (24 and 25), so one hit each wins the battle.
    melee->TakeDamage(Damage(30.f, nullptr));
    ranged->TakeDamage(Damage(30.f, nullptr));
    Step(3);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "win", "end"}));
    EXPECT_EQ(city->CurrentState(), CityState::Conquered);
    // Winning alone brings the arrow but no chest. The chest waits for the building to be emptied
    // below.
    ASSERT_NE(TheBattle().PointerArrowInstance(), nullptr);
    EXPECT_EQ(&TheBattle().PointerArrowInstance()->transform().parent()->gameObject(), &city->gameObject());
    EXPECT_EQ(TheBattle().ChestInstance(), nullptr);

    building->empty = true;
    Step(2);
    Chest* chest = TheBattle().ChestInstance();
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->gameObject().name(), "CityChest");
    // The chest is flagged to stay out of saves. The load test below shows the other half: a
    // finished battle comes back without a chest and, where needed, with the key itself.
    EXPECT_TRUE(chest->AvoidSave());
    // The cast gives null for any other kind of content, so the assertion has to come before the
    // unlock name is read.
    auto* key = dynamic_cast<ChestContentKey*>(chest->Content());
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->UnlockName(), "BlueKey");
    // The check is in world space: the arrow stands on the chest spawn at (2, 0, 8), not at its
    // offset from the city, which would be (2, 0, 3).
    EXPECT_TRUE(TheBattle().PointerArrowInstance()->transform().position() == Vector3(2.f, 0.f, 8.f));

    // Raising the event by hand stands in for a player opening the chest, so only the battle's
    // reaction to the opening is under test.
    chest->OnOpened.Raise();
    Step();
    EXPECT_TRUE(TheBattle().PointerArrowInstance()->transform().position() == Vector3(0.f, 0.f, 40.f));
    // Each of the three stages reports a pair, 1 and then 2, and a stage's pair is complete before
    // the next stage begins. The exit test below gets 3 where this one gets 2.
    EXPECT_EQ(Progressions(), (std::vector<std::string>{
                                  "TrackProgressionEvent(1, BigBattle, 0)",
                                  "TrackProgressionEvent(2, BigBattle, 0)",
                                  "TrackProgressionEvent(1, DestroyCity, 0)",
                                  "TrackProgressionEvent(2, DestroyCity, 0)",
                                  "TrackProgressionEvent(1, BattleChestOpening, 0)",
                                  "TrackProgressionEvent(2, BattleChestOpening, 0)",
                              }));
}

TEST_F(BattleTest, TheDoorsOpeningRemovesTheArrowThatPointsAtIt) {
    MakeBattle();
    Step();
    // Both guards still have their full 25, so these hits kill them without a wounding blow first.
    melee->TakeDamage(Damage(30.f, nullptr));
    ranged->TakeDamage(Damage(30.f, nullptr));
    Step(3);
    building->empty = true;
    Step(2);
    ASSERT_NE(TheBattle().ChestInstance(), nullptr);
    TheBattle().ChestInstance()->OnOpened.Raise();
    Step();
    ASSERT_NE(TheBattle().PointerArrowInstance(), nullptr);
    // The test puts the key into the inventory itself, before the hero touches the gate, so the
    // gate finds it when he enters.
    levelState->AddBiomeKey("BlueKey", ItemKey::KeyColor::Blue);
    auto& gate = *door->GetComponent<BiomeDoor>();
    gate.OnTriggerEnter(*hero->GetComponent<Engine::Collider>());
    PlayerInterface::TriggerEvent("OnOpenBiomeDoor");  // the director has no door sequence: it ends at once
    Step();
    EXPECT_TRUE(gate.IsOpenned());
    // The arrow was still there after the chest opened, as asserted above, so its absence here is
    // due to the door.
    EXPECT_EQ(TheBattle().PointerArrowInstance(), nullptr);
}

// One guard is left wounded and the other dead, so the recovery has to both heal and revive.
TEST_F(BattleTest, LeavingByTheExitAnnouncesTheEndOnceAndTheGroupRecoversFiveSecondsLater) {
    MakeAnalytics();
    MakeBattle(true);
    Step();
    melee->TakeDamage(Damage(5.f, nullptr));
    // Die kills outright whatever the health. Melee is still alive with 20 of 25, so the battle
    // goes on and can be left unfinished.
    ranged->Die(Damage(30.f, nullptr));
    Step(2);
    ASSERT_TRUE(manager->BattleOn());
    manager->ExitBattle();
    // Several frames pass after the exit, so an end announced again on a later frame would show up
    // in the list.
    Step(5);
    EXPECT_FALSE(manager->BattleOn());
    EXPECT_EQ(events, (std::vector<std::string>{"start", "end"}));
    // Half a second beyond the five-second delay. By then ranged is alive again and melee has gone
    // from 20 back to 25.
    StepSeconds(5.5f);
    EXPECT_FALSE(ranged->IsDead());
    EXPECT_EQ(melee->CurrentHealth(), 25.f);
    // An abandoned battle reports 3 instead of 2, and no city stage starts because the city was
    // not won.
    EXPECT_EQ(Progressions(), (std::vector<std::string>{"TrackProgressionEvent(1, BigBattle, 0)",
                                                        "TrackProgressionEvent(3, BigBattle, 0)"}));
    // Checked again after the recovery: reviving the group must announce neither a second end nor
    // a new start.
    EXPECT_EQ(events.size(), 2u);
}

// The level's fight from end to end at a fixed frame time and a pinned seed: the hero walks into aggro
// range, the group joins, both die, the city is conquered and emptied, the chest appears and opens, the
// toll is paid; the hero walks away and the group sleeps, then wakes on his return.
TEST_F(BattleTest, TheCityFightFromAggroToTollWithSleepAndWake) {
    // Pinned before the scene is built, so that random choices made during set-up repeat from run
    // to run as well.
    SetSeed(7);
    MakeAnalytics();
    MakeBattle(true);
    OpponentManager& opponents = Make("Opponents").AddComponent<OpponentManager>();
    // City guards stay down once the city has fallen, so they may sleep.
    melee->respawnType = ranged->respawnType = OpponentCharacter::RespawnType::Never;
    GameObject& walletObject = Make("Wallet", &hero->transform());
    walletObject.SetActive(false);
    auto& wallet = walletObject.AddComponent<ResourcesContainer>();
    // The wallet holds 4 coins and the toll below asks for 3, which leaves the 1 coin checked
    // after the payment.
    wallet.defaultResourcesValue = {ResourceValue(Resource::ResourceType::Coin, 50, 4)};
    walletObject.SetActive(true);
    GameObject& tollObject = Make("Toll");
    // As with the battle manager, the toll stays inactive until its price, its controller and the
    // rock it blocks the way with are all set.
    tollObject.SetActive(false);
    tollObject.AddComponent<ResourcesContainer>().defaultResourcesValue = {
        ResourceValue(Resource::ResourceType::Coin, 3, 0)};
    auto& toll = tollObject.AddComponent<ShortcutCharacter>();
    auto& passage = tollObject.AddComponent<ShortcutController>();
    GameObject& rock = Make("Rock");
    passage.blockingGameObjects.emplace_back(&rock);
    tollObject.SetActive(true);
    // The flag tells a toll paid in play from one restored from a save, and the expected list
    // below accepts only the first.
    toll.OnPaid.Add([&](bool inPlay) { events.push_back(inPlay ? "toll paid" : "toll restored"); });
    // This event belongs to the class and not to one opponent, so a single listener hears both
    // deaths and tells them apart by ID.
    OpponentCharacter::OnCharacterDeath.Add(
        manager, [&](OpponentCharacter& who) { events.push_back("dead " + who.UniqueStringID()); });
    city->OnCityDestroyed.Add([&] { events.push_back("emptied"); });

    Step(2);
    // One unit a frame from -30 to -8, so the hero crosses the aggro range on foot. Whole numbers
    // are exact in float, so the last step at -8 is taken.
    for (float z = -30.f; z <= -8.f; z += 1.f) {
        hero->transform().SetPosition({0.f, 0.f, z});
        Step();
    }
    Step(2);
    // Nobody has been hit yet, so the approach alone must have started the battle.
    ASSERT_TRUE(manager->BattleOn());
    EXPECT_TRUE(melee->IsCombating());
    EXPECT_TRUE(ranged->IsCombating());
    // The hero is named as the source here, unlike in the tests above, and the analytics list
    // below expects a player kill for each guard.
    melee->TakeDamage(Damage(30.f, hero));
    Step();
    ranged->TakeDamage(Damage(30.f, hero));
    Step(3);
    building->empty = true;
    Step(2);
    ASSERT_NE(TheBattle().ChestInstance(), nullptr);
    TheBattle().ChestInstance()->OnOpened.Raise();
    toll.OnTriggerEnter(*hero->GetComponent<Engine::Collider>());
    // The payment is triggered only after the hero has entered the toll's trigger.
    PlayerInterface::TriggerEvent(ShortcutCharacter::OnShortcutPay);
    StepSeconds(1.f);
    EXPECT_FALSE(rock.activeSelf());
    EXPECT_EQ(wallet.GetCurrentAmount(Resource::ResourceType::Coin), 1);

    // Four units a frame out to 120 units from the city, far enough for both guards to be put to
    // sleep.
    for (float z = -8.f; z >= -120.f; z -= 4.f) {
        hero->transform().SetPosition({0.f, 0.f, z});
        Step();
    }
    EXPECT_EQ(opponents.Find(melee)->CurrentState(), OpponentManager::Opponent::State::Sleeping);
    EXPECT_EQ(opponents.Find(ranged)->CurrentState(), OpponentManager::Opponent::State::Sleeping);
    // He comes back in a single jump, and one frame must be enough to wake the group.
    hero->transform().SetPosition({0.f, 0.f, -10.f});
    Step();
    EXPECT_EQ(opponents.Find(melee)->CurrentState(), OpponentManager::Opponent::State::Awake);
    EXPECT_TRUE(ranged->gameObject().activeSelf());

    // "toll paid" stays last: walking away and coming back to the woken guards adds no new start,
    // death or win.
    EXPECT_EQ(events, (std::vector<std::string>{"start", "dead Melee", "dead Ranged", "win", "end", "emptied",
                                                "toll paid"}));
    // Only lines about the battle, the city or kills are kept, so whatever the toll and wallet
    // report cannot disturb the comparison.
    std::vector<std::string> fights;
    for (const std::string& line : AnalyticsLines())
        if (line.find("Battle") != std::string::npos || line.find("City") != std::string::npos ||
            line.find("Kills") != std::string::npos)
            fights.push_back(line);
    // Both kills fall between the battle's 1 and 2, so they are reported before the win.
    EXPECT_EQ(fights, (std::vector<std::string>{
                          "TrackProgressionEvent(1, BigBattle, 0)",
                          "TrackDesignEvent(Player:Kills:Melee, 0)",
                          "TrackDesignEvent(Player:Kills:Ranged, 0)",
                          "TrackProgressionEvent(2, BigBattle, 0)",
                          "TrackProgressionEvent(1, DestroyCity, 0)",
                          "TrackProgressionEvent(2, DestroyCity, 0)",
                          "TrackProgressionEvent(1, BattleChestOpening, 0)",
                          "TrackProgressionEvent(2, BattleChestOpening, 0)",
                      }));
}

// (load the battle manager first, key already saved in the level inventory, door still closed)
class BattleLoadTest : public BattleWorld,
                       public ::testing::WithParamInterface<std::tuple<bool, bool, bool>> {};

// Runs for all eight combinations of load order, saved key and door state.
TEST_P(BattleLoadTest, AWonBattleIsRestoredSilentlyWithItsKeyExactlyOnceInEitherLoadOrder) {
    const auto [battleFirst, keySaved, doorOpen] = GetParam();
    MakeAnalytics();
    MakeBattle();
    PersistentLevelData record;
    record.battlesData.push_back({PersistentLevelData::BattleData::BattleState::Finished});
    record.battlesData.push_back(
        {PersistentLevelData::BattleData::BattleState::Finished});  // beyond the list
    using Door = PersistentLevelData::DoorState;
    // The record names the door and its key with the strings used in MakeBattle, so the entry fits
    // the scene's door.
    record.doorsState.push_back({doorOpen ? Door::State::Opened : Door::State::Closed, "Door", "BlueKey"});
    if (keySaved) {
        Inventory saved;
        saved.AddItem(*ItemKey::CreateItemKey("BlueKey", ItemKey::KeyColor::Blue));
        record.SaveLevelInventory(saved);
    }
    // Both savers read the same record. Swapping them shows that neither relies on the other
    // having loaded first.
    Quorvel::Save::IPersistent* order[] = {manager, levelState};
    if (!battleFirst) std::swap(order[0], order[1]);
    for (Quorvel::Save::IPersistent* participant : order) participant->Load(record);
    Step(3);

    // A saved key must stay single, so that gives 1. With no saved key, a closed door still needs
    // one, so the battle hands it over: 1 again. With no saved key and an open door, the key has
    // been used: 0.
    EXPECT_EQ(Keys(), (keySaved || !doorOpen) ? 1 : 0);
    EXPECT_EQ(city->CurrentState(), CityState::Conquered);
    EXPECT_TRUE(melee->IsDead());
    EXPECT_FALSE(ranged->gameObject().activeSelf());
    // The message after << is evaluated only when the check fails, so front() is never called on
    // an empty vector.
    EXPECT_TRUE(events.empty()) << events.front();
    EXPECT_EQ(TheBattle().ChestInstance(), nullptr);
    EXPECT_EQ(TheBattle().PointerArrowInstance(), nullptr);
    // Analytics was set up before the load, so a report sent while restoring would have been
    // recorded.
    EXPECT_TRUE(Progressions().empty());

    auto saved = std::make_shared<PersistentLevelData>();
    // Both pointers share one record: the manager writes through the base type and the test reads
    // the result through the concrete one.
    std::shared_ptr<Quorvel::Save::PersistentData> written = saved;
    manager->Save(written);
    // The loaded record had two battles but the manager has one, so the surplus entry must not be
    // written back.
    ASSERT_EQ(saved->BattlesData().size(), 1u);
    EXPECT_EQ(saved->BattlesData()[0].State(), PersistentLevelData::BattleData::BattleState::Finished);
}

INSTANTIATE_TEST_SUITE_P(LoadOrders, BattleLoadTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool(), ::testing::Bool()));

}  // namespace
}  // namespace CharacterTesting
