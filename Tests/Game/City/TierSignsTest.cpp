// Around the tiers: the decorations cleared from unlocked tiers, the sign posts that notice the hero, and
// the count written on a locked tier's marker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Physics/BoxCollider.h"
#include "Game/City/CityPropsCleaner.h"
#include "Game/City/DisplayNextTierUnlock.h"
#include "Game/City/NextTierSignPost.h"
#include "Tests/Game/City/CityWorld.h"

namespace CityTesting {
namespace {

// Checks what reacts to the city's tiers and to the hero near a locked one: hidden decorations,
// sign post events and the number on a marker. The tests first call MakeScene and Step, so the
// city has booted before the components under test are added. Decorations are placed by level
// cell, so whether one is hidden depends on the tier its cell belongs to.
class TierSignsTest : public CityWorld {
protected:
    // A decoration standing at the centre of a level cell, under the named group.
    GameObject& Decoration(GameObject& group, Vector2Int at) {
        // The offset of 0.1 on x and z keeps the decoration off the exact centre, so a comparison
        // of positions for equality would not find it.
        GameObject& made = Make("Decoration", &group.transform());
        made.transform().SetPosition(At(at)->transform().position() + Engine::Vector3{0.1f, 0.f, -0.1f});
        return made;
    }
};

TEST_F(TierSignsTest, UnlockingATierHidesTheDecorationsOfEveryActiveTier) {
    MakeScene();
    Step();  // boot: tier 1 is active
    GameObject& grass = Make("Grass");
    GameObject& flowers = Make("Flowers");
    // Decorations hang two levels below the object handed to the cleaner, so looking at its direct
    // children alone would miss them.
    GameObject& grassGroup = Make("Group", &grass.transform());
    GameObject& flowerGroup = Make("Group", &flowers.transform());
    GameObject& tier1Grass = Decoration(grassGroup, {1, 1});
    GameObject& tier1Flower = Decoration(flowerGroup, {2, 1});
    GameObject& tier2Grass = Decoration(grassGroup, {2, 2});
    GameObject& tier3Flower = Decoration(flowerGroup, {3, 1});
    GameObject& outside = Decoration(grassGroup, {5, 3});
    auto& cleaner = Make("Cleaner").AddComponent<CityPropsCleaner>();
    // Both parents are set before the next Step, because the cleaning at start needs them.
    cleaner.grassParent = &grass;
    cleaner.flowerParent = &flowers;
    Step();  // the cleaner cleans once when it starts
    EXPECT_FALSE(tier1Grass.activeSelf());
    EXPECT_FALSE(tier1Flower.activeSelf());
    EXPECT_TRUE(tier2Grass.activeSelf());

    // No Step follows: the second cleaning happens within this call, as the checks below read the
    // result at once.
    city->ConstructBuilding(*farm, *At({2, 1}));  // unlocks tier 2
    EXPECT_FALSE(tier1Grass.activeSelf()) << "every active tier is cleaned again";
    EXPECT_FALSE(tier2Grass.activeSelf());
    EXPECT_TRUE(tier3Flower.activeSelf());
    EXPECT_TRUE(outside.activeSelf()) << "outside every tier";
}

TEST_F(TierSignsTest, SignPostsHearOnlyTheHero) {
    MakeScene();
    Step();
    auto& post = Make("Sign").AddComponent<NextTierSignPost>();
    std::vector<std::string> heard;
    // The two events are static and outlive this test, while the listeners hold a reference to the
    // local list. That is why the handles are kept and both listeners are removed at the end.
    const auto approach = NextTierSignPost::OnCharacterApproach.Add(
        [&](NextTierSignPost& p) { heard.push_back("approach " + p.gameObject().name()); });
    const auto leave = NextTierSignPost::OnCharacterLeave.Add(
        [&](NextTierSignPost& p) { heard.push_back("leave " + p.gameObject().name()); });
    auto& heroBody = hero->gameObject().AddComponent<Engine::BoxCollider>();
    auto& opponent = Make("Opponent").AddComponent<Engine::BoxCollider>();
    // The handlers are called directly, without any physics. Had the opponent counted as well, the
    // list would hold four entries instead of two.
    post.OnTriggerEnter(opponent);
    post.OnTriggerEnter(heroBody);
    post.OnTriggerExit(opponent);
    post.OnTriggerExit(heroBody);
    EXPECT_EQ(heard, (std::vector<std::string>{"approach Sign", "leave Sign"}));
    NextTierSignPost::OnCharacterApproach.Remove(approach);
    NextTierSignPost::OnCharacterLeave.Remove(leave);
}

TEST_F(TierSignsTest, TheMarkerShowsTheBuildingsStillNeeded) {
    MakeScene();
    Step();
    auto& display = Make("Marker").AddComponent<DisplayNextTierUnlock>();
    display.text = &Make("Text").AddComponent<Engine::UIText>();
    // One building is still needed in this scene, which agrees with the first test, where a single
    // farm unlocks tier 2.
    display.SetNextTierUnlockNumber(city->GetBuildingCountToNextTier());
    EXPECT_EQ(display.text->text, "1");
    // A negative number is written as it stands, neither clamped to 0 nor hidden.
    display.SetNextTierUnlockNumber(-2);
    EXPECT_EQ(display.text->text, "-2");
}

}  // namespace
}  // namespace CityTesting
