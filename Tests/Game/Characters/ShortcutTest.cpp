// Shortcut tolls: the pay button while the hero stands by an unpaid toll, the payment booked as it leaves
// the wallet and shown by flying coins, the passage opening when the last coin lands, and the payment
// kept by a save, also one made while coins fly.
#include <memory>
#include <string>
#include <vector>

#include "Engine/Physics/BoxCollider.h"
#include "Game/Characters/ShortcutCharacter.h"
#include "Game/City/ResourcesContainer.h"
#include "Game/World/PersistentLevelData.h"
#include "Game/World/PlayerInterface.h"
#include "Tests/Game/Characters/OpponentWorld.h"

namespace CharacterTesting {
namespace {

using Kind = Resource::ResourceType;

// Drives shortcut tolls through a hero, a wallet and the pay button's event, then checks coins,
// button events and the barrier after chosen stretches of time. A test builds a toll with
// MakeToll, calls Enter to put the hero beside it and Press to pay. Button events collect in
// `shown` and completed payments in `paid`, so a test can compare whole sequences and notice an
// extra event as well as a missing one. The save tests skip the button and feed a level record to
// Load.
class ShortcutTest : public OpponentWorld {
protected:
    void SetUp() override {
        OpponentWorld::SetUp();
        hero = &MakeStillHero();
        GameObject& walletObject = Make("Wallet", &hero->transform());
        // The wallet stays inactive until its default amounts are set, so it wakes with them. The
        // slot has room for 50 coins and holds 5, which is why a price of 3 leaves 2 and a price
        // of 8 cannot be met.
        walletObject.SetActive(false);
        wallet = &walletObject.AddComponent<ResourcesContainer>();
        wallet->defaultResourcesValue = {ResourceValue(Kind::Coin, 50, 5)};
        walletObject.SetActive(true);
        for (const char* id : {ShortcutCharacter::ButtonShow.c_str(), ShortcutCharacter::ButtonHide.c_str()})
            PlayerInterface::RegisterInterfaceEvent(
                id, nullptr, [this](const InterfaceEvent& e) { shown.push_back(e.Id()); });
    }

    // Builds the toll inactive so that price, timings and barrier are all in place when it wakes.
    // Each call overwrites `display` and `blocker`, so a test with several tolls must copy those
    // pointers before building the next one.
    ShortcutCharacter& MakeToll(const std::string& name, std::vector<ResourceValue> price) {
        GameObject& go = Make(name);
        go.SetActive(false);
        go.transform().SetPosition({0.f, 0.f, 3.f});
        go.AddComponent<Engine::BoxCollider>().isTrigger = true;
        auto& container = go.AddComponent<ResourcesContainer>();
        container.defaultResourcesValue = std::move(price);
        auto& toll = go.AddComponent<ShortcutCharacter>();
        toll.movementDuration = 0.2f;
        toll.delayBetweenCoins = 0.1f;
        display = &Make(name + "Display", &go.transform());
        toll.displayObject = display;
        auto& passage = go.AddComponent<ShortcutController>();
        GameObject& rock = Make(name + "Rock");
        blocker = &rock.AddComponent<Engine::BoxCollider>();
        passage.blockingCollider.emplace_back(blocker);
        passage.blockingGameObjects.emplace_back(&rock);
        go.SetActive(true);
        toll.OnPaid.Add([this](bool inPlay) { paid.push_back(inPlay); });
        return toll;
    }
    // Calls the trigger handler directly with the hero's collider, so a test picks the moment of
    // entry without moving the hero.
    void Enter(ShortcutCharacter& toll) { toll.OnTriggerEnter(*hero->GetComponent<Engine::Collider>()); }
    void Leave(ShortcutCharacter& toll) { toll.OnTriggerExit(*hero->GetComponent<Engine::Collider>()); }
    // The event names no toll: which one reacts depends on an earlier Enter, and after Leave a
    // press takes nothing.
    static void Press() { PlayerInterface::TriggerEvent(ShortcutCharacter::OnShortcutPay); }
    int Coins() { return wallet->GetCurrentAmount(Kind::Coin); }

    PlayerCharacter* hero = nullptr;
    ResourcesContainer* wallet = nullptr;
    GameObject* display = nullptr;
    Engine::Collider* blocker = nullptr;
    std::vector<std::string> shown;
    // One entry for each OnPaid report: true when paid in play, false when a load opened the
    // passage.
    std::vector<bool> paid;
};

TEST_F(ShortcutTest, APressBooksThePriceAtOnceAndThePassageOpensWhenTheLastCoinLands) {
    ShortcutCharacter& toll = MakeToll("Toll", {ResourceValue(Kind::Coin, 3, 0)});
    Step();
    Enter(toll);
    EXPECT_EQ(shown, std::vector<std::string>{"ShortcutCharacterButtonShow"});
    Press();
    EXPECT_EQ(Coins(), 2);
    EXPECT_TRUE(toll.Paid());
    // All three coins are still in the air although the price has already left the wallet, so
    // Paid() runs ahead of the OnPaid report.
    EXPECT_EQ(toll.CoinsInFlight(), 3);
    Press();  // coins still fly: nothing is missing any more
    EXPECT_EQ(Coins(), 2);
    // With 0.1 s between coins and 0.2 s of flight, the third coin lands roughly 0.4 to 0.5 s
    // after the press. The checks at 0.15 s and 0.65 s therefore fall on either side of the
    // opening.
    StepSeconds(0.15f);
    EXPECT_TRUE(paid.empty());
    EXPECT_TRUE(blocker->enabled());
    StepSeconds(0.5f);
    EXPECT_EQ(paid, std::vector<bool>{true});
    EXPECT_EQ(shown,
              (std::vector<std::string>{"ShortcutCharacterButtonShow", "ShortcutCharacterButtonHide"}));
    EXPECT_FALSE(display->activeSelf());
    EXPECT_FALSE(blocker->enabled());
    EXPECT_FALSE(blocker->gameObject().activeSelf());
    Leave(toll);
    Enter(toll);
    Press();
    EXPECT_EQ(shown.size(), 2u) << "a paid toll offers nothing";
    EXPECT_EQ(Coins(), 2);
}

TEST_F(ShortcutTest, AShortWalletPaysWhatItHoldsAndTheButtonStaysUntilTheHeroLeaves) {
    ShortcutCharacter& toll = MakeToll("Toll", {ResourceValue(Kind::Coin, 8, 0)});
    Step();
    Enter(toll);
    Press();
    // One second is ample for five coins to land, so the missing report below comes from the 3
    // coins still owed and not from an unfinished flight.
    StepSeconds(1.f);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(toll.GetResourcesContainer()->GetCurrentAmount(Kind::Coin), 5);
    EXPECT_FALSE(toll.Paid());
    EXPECT_TRUE(paid.empty());
    EXPECT_EQ(shown, std::vector<std::string>{"ShortcutCharacterButtonShow"});
    Leave(toll);
    EXPECT_EQ(shown.back(), "ShortcutCharacterButtonHide");
    // The refill matters: with an empty wallet, a press that takes nothing would prove nothing.
    wallet->AddResource(Kind::Coin, 10);
    Press();  // not by the toll any more
    EXPECT_EQ(Coins(), 10);
}

TEST_F(ShortcutTest, ATollWithoutSlotsIsPaidFromTheStartAndOffersNoButton) {
    ShortcutCharacter& toll = MakeToll("Free", {});
    Step();
    Enter(toll);
    EXPECT_TRUE(toll.Paid());
    EXPECT_TRUE(shown.empty());
}

TEST_F(ShortcutTest, ASaveMadeWhileCoinsFlyKeepsThePaymentAndALoadOpensWithoutSequence) {
    ShortcutCharacter& toll = MakeToll("Toll", {ResourceValue(Kind::Coin, 3, 0)});
    ShortcutCharacter& partial = MakeToll("Partial", {ResourceValue(Kind::Coin, 3, 0)});
    Step();
    Enter(toll);
    Press();
    // A single frame is far shorter than one coin's 0.2 s flight, so the save below happens in the
    // middle of the payment.
    Step();
    std::shared_ptr<Quorvel::Save::PersistentData> record = std::make_shared<PersistentLevelData>();
    toll.Save(record);
    // Two of three coins give a toll that has been started but not paid, which must be saved as
    // Closed.
    partial.GetResourcesContainer()->AddResource(Kind::Coin, 2);
    partial.Save(record);
    toll.Save(record);  // a second entry of one name is refused
    const auto& level = *record->Get<PersistentLevelData>();
    ASSERT_EQ(level.shortcutsState.size(), 2u);
    EXPECT_EQ(level.RetrieveShortcutState("Toll").CurrentState(),
              PersistentLevelData::ShortcutState::State::Opened);
    EXPECT_EQ(level.RetrieveShortcutState("Partial").CurrentState(),
              PersistentLevelData::ShortcutState::State::Closed);
    EXPECT_EQ(level.RetrieveShortcutState("Missing").KeyId(), "");

    Engine::Destroy(&toll.gameObject());
    Engine::Destroy(&partial.gameObject());
    Step();
    // Forgets the reports of the first tolls, so the comparison after loading sees only what Load
    // caused.
    paid.clear();
    ShortcutCharacter& restored = MakeToll("Toll", {ResourceValue(Kind::Coin, 3, 0)});
    // Building the second toll redirects `blocker`, so the first barrier is kept here.
    Engine::Collider* restoredBlocker = blocker;
    ShortcutCharacter& restoredPartial = MakeToll("Partial", {ResourceValue(Kind::Coin, 3, 0)});
    restored.Load(*record);
    restoredPartial.Load(*record);
    // A single false shows that just one of the two tolls opened, and that it did so by loading
    // rather than in play.
    EXPECT_EQ(paid, std::vector<bool>{false});
    EXPECT_FALSE(restoredBlocker->enabled());
    EXPECT_EQ(restoredPartial.GetResourcesContainer()->GetCurrentAmount(Kind::Coin), 2);
    EXPECT_EQ(restoredPartial.GetResourcesContainer()->GetMaxAmount(Kind::Coin), 3);
    EXPECT_FALSE(restoredPartial.Paid());
}

TEST_F(ShortcutTest, AnOpenedEntryThatDoesNotFillTheTollIsReportedAndStillOpens) {
    // The entry says Opened but carries no coins for a toll that costs 3, so the two disagree. The
    // opened state wins: the mismatch goes to the console and the barrier is still removed.
    PersistentLevelData record;
    PersistentLevelData::ShortcutState entry;
    entry.keyId = "Toll";
    entry.currentState = PersistentLevelData::ShortcutState::State::Opened;
    record.shortcutsState.push_back(entry);
    ShortcutCharacter& toll = MakeToll("Toll", {ResourceValue(Kind::Coin, 3, 0)});
    toll.Load(record);
    EXPECT_TRUE(console().Contains("Incoherency between shortcut Toll"));
    EXPECT_EQ(paid, std::vector<bool>{false});
    EXPECT_FALSE(blocker->enabled());
}

}  // namespace
}  // namespace CharacterTesting
