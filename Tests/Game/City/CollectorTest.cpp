// Resource collectors hand over what fits into the hero's wallet at once and fly tokens for show; the
// icon table maps kinds to sprites.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Rendering/Texture2D.h"
#include "Engine/Resources/Resources.h"
#include "Game/City/ResourceContainerCollector.h"
#include "Game/City/ResourceIconsData.h"
#include "Tests/Game/City/ResourceFlowWorld.h"

namespace FlowTesting {
namespace {

// Checks the hand-over from a resource pile to the hero's wallet, and the tokens that fly
// alongside it. A pile with a store of 10 stone and 3 coins is built, its trigger zone is raised
// by hand with a collider, and wallet, store and active pickups are then compared. The amounts are
// booked inside the raise itself, while the tokens need simulated time to leave and land. Pools
// and hero are made before the collector, and the raise comes after a step. The last test stands
// apart and looks up icons in a registered table.
class CollectorTest : public ResourceFlowWorld {
protected:
    ResourceContainerCollector& MakeCollector(ResourceContainerCollector::AnimationType animation) {
        GameObject& pile = Make("Pile");
        // The pile is inactive while its store, zone and animation type are filled in, so the
        // collector first becomes active with all of them in place.
        pile.SetActive(false);
        pile.transform().SetPosition({20.f, 0.f, 0.f});
        auto& store = pile.AddComponent<ResourcesContainer>();
        store.defaultResourcesValue = {{Kind::Stone, 10, 10}, {Kind::Coin, 3, 3}};
        zone = &Make("Zone", &pile.transform()).AddComponent<PlayerTriggerArea>();
        auto& collector = pile.AddComponent<ResourceContainerCollector>();
        collector.playerTriggerArea = zone;
        collector.animationType = animation;
        pile.SetActive(true);
        return collector;
    }
    Engine::Collider& Body() { return hero->gameObject().AddComponent<Engine::CapsuleCollider>(); }
    int Tokens() const { return ActivePickups(Kind::Stone) + ActivePickups(Kind::Coin); }

    PlayerTriggerArea* zone = nullptr;
};

TEST_F(CollectorTest, WhatFitsMovesAtOnceAndALineOfTokensFliesOneEveryTenthOfASecond) {
    Pools();
    MakeHero({{Kind::Stone, 10, 6}, {Kind::Coin, 5, 0}});
    ResourceContainerCollector& collector = MakeCollector(ResourceContainerCollector::AnimationType::Line);
    Step();
    // Each call of Body() adds another collider to the hero, so the test keeps one and raises both
    // visits with it.
    Engine::Collider& body = Body();
    zone->OnTriggered.Raise(body);
    // Stone has room for 10 - 6 = 4, which leaves 10 - 4 = 6 in the store; all 3 coins fit under
    // the limit of 5.
    EXPECT_EQ(wallet->GetCurrentAmount(Kind::Stone), 10);
    EXPECT_EQ(wallet->GetCurrentAmount(Kind::Coin), 3);
    EXPECT_EQ(collector.Store()->GetCurrentAmount(Kind::Stone), 6);
    EXPECT_EQ(Tokens(), 1);
    StepSeconds(0.31f);
    EXPECT_EQ(Tokens(), 3) << "four sent, the first landed a quarter of a second after it left";
    StepSeconds(1.f);
    EXPECT_EQ(Tokens(), 0);
    EXPECT_EQ(picker->PickedInFlight(), 0) << "the tokens are not the picker's to book";

    // The same visit again: no room, nothing moves and nothing flies.
    zone->OnTriggered.Raise(body);
    // Stone is full at 10 of 10. The wallet could still take 2 coins, but the store gave its last
    // 3 on the first visit.
    EXPECT_EQ(collector.Store()->GetCurrentAmount(Kind::Stone), 6);
    EXPECT_EQ(Tokens(), 0);
}

TEST_F(CollectorTest, ABurstShowsAFewTokensPerKindAtOnce) {
    Pools();
    MakeHero({{Kind::Stone, 10, 6}, {Kind::Coin, 5, 0}});
    MakeCollector(ResourceContainerCollector::AnimationType::Burst);
    Step();
    zone->OnTriggered.Raise(Body());
    EXPECT_EQ(ActivePickups(Kind::Stone), 4);
    EXPECT_EQ(ActivePickups(Kind::Coin), 3);
    // A flight lasts a quarter of a second and a burst sends its tokens together, so 0.3 s is
    // enough for them all to land.
    StepSeconds(0.3f);
    EXPECT_EQ(Tokens(), 0);
}

TEST_F(CollectorTest, AnInfiniteWalletTakesNothingAndATriggererWithoutWalletIsAnError) {
    Pools();
    MakeHero({{Kind::Stone, 10, 0}});
    // The wallet has room for 10 stone, so it is the infinite flag alone that keeps the pile's
    // stone where it is.
    wallet->infiniteValues = true;
    ResourceContainerCollector& collector = MakeCollector(ResourceContainerCollector::AnimationType::Line);
    Step();
    zone->OnTriggered.Raise(Body());
    EXPECT_EQ(collector.Store()->GetCurrentAmount(Kind::Stone), 10);

    GameObject& stranger = Make("Stranger");
    zone->OnTriggered.Raise(stranger.AddComponent<Engine::CapsuleCollider>());
    EXPECT_TRUE(
        console().Contains(Engine::LogType::Error, "No resource container found in triggerer object"));
}

TEST_F(CollectorTest, IconsComeFromTheFirstGroupOnly) {
    auto icons = std::make_unique<ResourceIconsData>();
    auto& texture = Engine::Resources::Register("Test/Icons", std::make_unique<Engine::Texture2D>(4, 4));
    auto& stone =
        Engine::Resources::Register("Test/Stone", Engine::Sprite::Create(texture, {0, 0, 2, 2}, {}));
    auto& coin = Engine::Resources::Register("Test/Coin", Engine::Sprite::Create(texture, {2, 2, 2, 2}, {}));
    icons->resourceIconsGroups = {{"Default", {{Kind::Stone, &stone}}}, {"Dark", {{Kind::Coin, &coin}}}};
    // GetIcon is static and finds the table through this path, so the registration has to come
    // before the first lookup.
    Engine::Resources::Register(ResourceIconsData::kResourcePath, std::move(icons));
    EXPECT_EQ(ResourceIconsData::GetIcon(Kind::Stone), &stone);
    // Coin has a sprite, but only in the second group, so the lookup returns null and logs an
    // error.
    EXPECT_EQ(ResourceIconsData::GetIcon(Kind::Coin), nullptr);
    EXPECT_TRUE(console().Contains(Engine::LogType::Error, "No icon found for resource of type \"Coin\""));
}

}  // namespace
}  // namespace FlowTesting
