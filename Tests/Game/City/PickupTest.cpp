// Pickups and tokens come from the scene's pools; the picker books a pickup into the wallet the moment it
// takes it, and a loot burst books what fits at once and drops the rest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Lifecycle.h"
#include "Game/City/Cost.h"
#include "Game/World/GlobalAnimationSettings.h"
#include "Tests/Game/City/ResourceFlowWorld.h"

namespace FlowTesting {
namespace {

// Trigger entries are handed to the picker by hand, so each test decides exactly when a pickup
// comes into reach. Where a test needs a hero, the pools are made first, and one step runs before
// the first pickup or burst.
class PickupTest : public ResourceFlowWorld {
protected:
    // Pass only kinds the scene has a pool for: EXPECT_NE records a null but does not leave the
    // function, and the return dereferences the pointer.
    PickableResource& Drop(Kind kind, Vector3 at) {
        PickableResource* pickup = pools->InstantiatePickable(kind, at);
        EXPECT_NE(pickup, nullptr);
        return *pickup;
    }
    Engine::Collider& ColliderOf(PickableResource& pickup) {
        return *pickup.GetComponent<Engine::SphereCollider>();
    }
};

TEST_F(PickupTest, APickupIsBookedWhenTakenAndARefusedOneWaitsUntilItEntersAgain) {
    Pools();
    MakeHero({{Kind::AppleWood, 10, 9}});
    Step();
    // Both callbacks write into one list, so the order of refusals and landings can be checked as
    // well as their number.
    std::vector<std::string> journal;
    picker->OnObjectPicked.Add(
        [&](PickableObject& p) { journal.push_back("landed " + p.gameObject().name()); });
    picker->OnResourceContainerFull.Add([&](PickableObject&) { journal.push_back("full"); });
    std::vector<PickableResource*> pickups;
    for (int i = 0; i < 3; ++i) pickups.push_back(&Drop(Kind::AppleWood, {40.f + i, 0.f, 0.f}));
    // The wallet holds 9 of 10, so the first entry takes the last place and the other two are
    // refused. That gives two "full" entries and one pickup in flight.
    for (PickableResource* pickup : pickups) picker->OnTriggerEnter(ColliderOf(*pickup));
    EXPECT_EQ(wallet->GetCurrentAmount(Kind::AppleWood), 10) << "booked before it flies";
    EXPECT_EQ(journal, (std::vector<std::string>{"full", "full"}));
    EXPECT_EQ(picker->PickedInFlight(), 1);

    // The flight lasts a quarter of a second at the default speed and ends where the hero is then.
    Step(13);
    EXPECT_EQ(journal.size(), 2u);
    // The hero is moved in mid-flight on purpose. A flight aimed at the place where it began would
    // still land, but the position check below would fail.
    hero->transform().SetPosition({0.f, 0.f, 3.f});
    Step(2);
    EXPECT_EQ(journal.back(), "landed PickableInstance_AppleWood");
    EXPECT_EQ(pickups[0]->transform().position(), picker->transform().position());
    EXPECT_EQ(ActivePickups(Kind::AppleWood), 2);

    // Room again: the two on the ground are taken only when they come into reach anew.
    wallet->RemoveResource(Kind::AppleWood, 2);
    Step();
    EXPECT_EQ(wallet->GetCurrentAmount(Kind::AppleWood), 8);
    for (int i = 1; i < 3; ++i) picker->OnTriggerEnter(ColliderOf(*pickups[static_cast<size_t>(i)]));
    EXPECT_EQ(wallet->GetCurrentAmount(Kind::AppleWood), 10);

    // A kind the wallet has no slot for is always refused.
    picker->OnTriggerEnter(ColliderOf(Drop(Kind::Stone, {30.f, 0.f, 0.f})));
    EXPECT_EQ(journal.back(), "full");
}

TEST_F(PickupTest, AHoppingPickupIsBookedAtOnceAndFliesWhenItsHopEnds) {
    Pools();
    MakeHero({{Kind::Stone, 10, 0}});
    Step();
    PickableResource& pickup = Drop(Kind::Stone, {20.f, 0.f, 0.f});
    // A flat curve half a second long, together with a spawn distance of 0, gives a hop that moves
    // nowhere. Any change of x can then only come from the flight to the hero.
    pickup.spawnYMovement = Engine::AnimationCurve::Linear(0.f, 0.f, 0.5f, 0.f);
    pickup.spawnDistance = 0.f;
    pickup.PlaySpawnAnimation();
    picker->OnTriggerEnter(ColliderOf(pickup));
    EXPECT_EQ(wallet->GetCurrentAmount(Kind::Stone), 1);
    // 0.45 s is still inside the 0.5 s hop. The next 0.4 s brings the total to 0.85 s, enough for
    // the rest of the hop and a quarter-second flight.
    StepSeconds(0.45f);
    EXPECT_NEAR(pickup.transform().position().x, 20.f, 1e-3f) << "still hopping in place";
    StepSeconds(0.4f);
    EXPECT_FALSE(pickup.gameObject().activeSelf()) << "flown in and back in its pool";
}

TEST_F(PickupTest, AnUnpickedPickupExpiresOnlyWhileTheHeroIsFarAway) {
    Pools();
    // The empty wallet has no slot for coins, so the pickup can only leave by expiring.
    MakeHero({}, {0.f, 0.f, 3.f});
    Step();
    PickableResource& pickup = Drop(Kind::Coin, {0.f, 0.f, 0.f});
    StepSeconds(20.f);
    EXPECT_TRUE(pickup.gameObject().activeSelf()) << "the hero stands 3 units away";
    hero->transform().SetPosition({0.f, 0.f, 6.f});
    // Four seconds away are not enough to expire. The single step at 4 units then has to clear
    // them: without that the next 4.9 s would add up to 8.9 s and the coin would be gone. It goes
    // between 4.9 and 5.1 s after the hero last left.
    StepSeconds(4.f);
    hero->transform().SetPosition({0.f, 0.f, 4.f});
    Step();
    hero->transform().SetPosition({0.f, 0.f, 6.f});
    StepSeconds(4.9f);
    EXPECT_TRUE(pickup.gameObject().activeSelf()) << "coming back near restarted the wait";
    StepSeconds(0.2f);
    EXPECT_FALSE(pickup.gameObject().activeSelf());
    EXPECT_EQ(ActivePickups(Kind::Coin), 0);
}

TEST_F(PickupTest, PoolsNameTheirObjectsReleaseTokensByNameAndKeepAtMostTheirSize) {
    Pools();
    ASSERT_NE(Engine::GameObject::Find("Pools/Pool_Stone"), nullptr);
    GameObject* token = pools->InstantiateNonPickable(Kind::Coin, {1.f, 2.f, 3.f});
    ASSERT_NE(token, nullptr);
    EXPECT_EQ(token->name(), "ResourceInstance_Coin");
    EXPECT_EQ(token->transform().position(), (Vector3{1.f, 2.f, 3.f}));
    EXPECT_EQ(pools->GetDefaultScale(Kind::Coin, false), (Vector3{2.f, 2.f, 2.f}));
    EXPECT_EQ(ResourcesPoolObjects::GetTypeByName("ResourceInstance_PineWood"), Kind::PineWood);
    // A name whose suffix is no known kind gives InvalidResource, so callers can tell it from a
    // real kind.
    EXPECT_EQ(ResourcesPoolObjects::GetTypeByName("ResourceInstance_Gold"), Resource::InvalidResource);
    EXPECT_EQ(pools->InstantiateNonPickable(Kind::Diamond), nullptr) << "no pool for that kind";

    pools->DestroyResource(*token);
    pools->DestroyResource(*token);  // a second release of an idle token changes nothing
    EXPECT_FALSE(token->activeSelf());
    // Exactly one idle object after two releases: had the token been parked twice, two later
    // requests could receive the same object.
    EXPECT_EQ(pools->RetrievePool(Kind::Coin)->NonPickablePool().CountInactive(), 1);

    std::vector<PickableResource*> many;
    // All 201 are taken before any is released. Releasing each one at once would let the pool hand
    // the same object out again and never reach its limit.
    for (int i = 0; i < 201; ++i) many.push_back(&Drop(Kind::Stone, {}));
    for (PickableResource* pickup : many) pools->DestroyResource(*pickup);
    const auto& pool = pools->RetrievePool(Kind::Stone)->PickablePool();
    EXPECT_EQ(pool.CountInactive(), 200);
    EXPECT_EQ(pool.CountAll(), 200) << "the 201st idle pickup was destroyed";

    PickableResource& coin = Drop(Kind::Coin, {});
    // A pool refuses an object that belongs to another one: it logs an error and leaves the coin
    // active instead of parking it among the stones.
    pools->RetrievePool(Kind::Stone)->ReleasePickable(coin.gameObject());
    EXPECT_TRUE(console().Contains(Engine::LogType::Error, "Trying to release a resource from another pool"));
    EXPECT_TRUE(coin.gameObject().activeSelf());
}

TEST_F(PickupTest, CollectibleTypeNames) {
    Pools();
    PickableResource& pickup = Drop(Kind::Coin, {});
    EXPECT_EQ(PickableObject::GetCollectibleTypename(&pickup), "PickableResource");
    EXPECT_EQ(PickableObject::GetCollectibleTypename(nullptr), "None");
    EXPECT_EQ(PickableObject::GetCollectibleTypename<PickableWeapon>(), "PickableWeapon");
    EXPECT_TRUE(pickup.IsType<PickableResource>());
    // IsType compares the exact type, so a PickableResource does not count as its base class.
    EXPECT_FALSE(pickup.IsType<PickableObject>());
}

// One token's trip takes 0.2 + 0.1 + 0.3 = 0.6 s with these settings, and the flat curve adds no
// height. The waiting times in the burst tests are worked out from these figures and the 0.05 s
// between departures.
class BurstTest : public PickupTest {
protected:
    void SetUp() override {
        PickupTest::SetUp();
        GlobalAnimationSettings& settings = GlobalAnimationSettings::Instance();
        settings.autoPickUpPhase1Duration = 0.2f;
        settings.autoPickUpWaitingBetweenPhasesDuration = 0.1f;
        settings.autoPickUpPhase2Duration = 0.3f;
        settings.autoPickUpSpawnDistance = 1.f;
        settings.autoPickUpPhase1YMovement = Engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 0.f);
    }
    void Burst(std::vector<Cost> loot) {
        Resource::BurstResourcesToPlayer(loot, hero, {10.f, 0.f, 10.f}, 1.f, true, 0.05f,
                                         Resource::Haptic::ImpactLight);
    }
};

// Each kind shows one case. Coins have room for 2 of 5, so 3 drop; all 3 apple wood fit; stone is
// full, so both units drop and no token flies.
TEST_F(BurstTest, WhatFitsIsBookedAtOnceAndFliesOneAfterAnotherTheRestDrops) {
    Pools();
    MakeHero({{Kind::Coin, 10, 8}, {Kind::AppleWood, 10, 0}, {Kind::Stone, 10, 10}});
    Step();
    Burst({{Kind::Coin, 5}, {Kind::AppleWood, 3}, {Kind::Stone, 2}});
    EXPECT_EQ(wallet->GetCurrentAmount(Kind::Coin), 10);
    EXPECT_EQ(wallet->GetCurrentAmount(Kind::AppleWood), 3);
    EXPECT_EQ(ActivePickups(Kind::Coin), 3);
    EXPECT_EQ(ActivePickups(Kind::Stone), 2) << "no room: the whole amount lies on the ground";
    EXPECT_EQ(ActiveTokens(Kind::Coin), 1) << "the first token leaves with the booking";
    EXPECT_EQ(ActiveTokens(Kind::AppleWood), 1);
    EXPECT_EQ(ActiveTokens(Kind::Stone), 0);
    StepSeconds(0.06f);
    EXPECT_EQ(ActiveTokens(Kind::Coin), 2);
    // The second coin leaves at 0.05 s and needs 0.6 s, so it is home after about 0.65 s, well
    // within the 1.06 s that have passed by then.
    StepSeconds(1.f);
    EXPECT_EQ(ActiveTokens(Kind::Coin), 0);
    EXPECT_EQ(ActiveTokens(Kind::AppleWood), 0);
}

TEST_F(BurstTest, TheUnitByUnitVariantBooksOrDropsOneUnitPerEntryInTurn) {
    Pools();
    MakeHero({{Kind::Coin, 10, 9}, {Kind::AppleWood, 10, 0}});
    Step();
    // The routine runs up to its first wait inside StartRoutine, which is why the first coin is
    // booked before any step. The second entry follows after 0.05 s and finds the wallet at 10 of
    // 10, and the apple wood comes after 0.1 s.
    hero->StartRoutine(Resource::Coroutine_SpawnResourcesAnimation(
        {{Kind::Coin, 5}, {Kind::Coin, 1}, {Kind::AppleWood, 1}}, hero, {10.f, 0.f, 10.f}, 1.f, true, 0.05f,
        Resource::Haptic::ImpactLight));
    EXPECT_EQ(wallet->GetCurrentAmount(Kind::Coin), 10) << "one unit of the first entry, whatever its amount";
    EXPECT_EQ(ActivePickups(Kind::Coin), 0);
    StepSeconds(0.06f);
    EXPECT_EQ(ActivePickups(Kind::Coin), 1) << "no room left for the second";
    EXPECT_EQ(wallet->GetCurrentAmount(Kind::AppleWood), 0);
    StepSeconds(0.06f);
    EXPECT_EQ(wallet->GetCurrentAmount(Kind::AppleWood), 1);
}

TEST_F(BurstTest, TokensStillFlyingWhenTheHeroGoesReturnToTheirPoolOnce) {
    Pools();
    MakeHero({{Kind::AppleWood, 10, 0}});
    Step();
    Burst({{Kind::AppleWood, 4}});
    StepSeconds(0.1f);
    // Without a token in the air the rest of the test would prove nothing, so it stops here if
    // none is flying.
    ASSERT_GT(ActiveTokens(Kind::AppleWood), 0);
    Engine::Destroy(hero->gameObject());
    Step(2);
    const auto& pool = pools->RetrievePool(Kind::AppleWood)->NonPickablePool();
    EXPECT_EQ(pool.CountActive(), 0);
    // The count is read before the loop, because each request takes one idle object away. Asking
    // for exactly this many keeps the pool from making new ones that could hide a duplicate.
    const int idle = pool.CountInactive();
    // Taking them all again gives distinct objects: none was parked twice.
    std::vector<GameObject*> taken;
    for (int i = 0; i < idle; ++i) taken.push_back(pools->InstantiateNonPickable(Kind::AppleWood));
    // std::unique only finds equal neighbours, so the pointers are sorted first; it returns the
    // end when none repeats.
    std::sort(taken.begin(), taken.end());
    EXPECT_EQ(std::unique(taken.begin(), taken.end()), taken.end());
}

}  // namespace
}  // namespace FlowTesting
