// World bubbles: the fades of the two canvas groups, the shortcut bubble's approach, the tier bubble's
// text, and the missing-tool bubble's picture, buffer and fights.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Lifecycle.h"
#include "Engine/Rendering/Sprite.h"
#include "Engine/Rendering/Texture2D.h"
#include "Engine/Resources/Resources.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Image.h"
#include "Game/Characters/ShortcutCharacter.h"
#include "Game/Characters/Tool.h"
#include "Game/City/Building.h"
#include "Game/City/BuildingUpgrade.h"
#include "Game/City/ConstructionDataList.h"
#include "Game/City/Harvestable.h"
#include "Game/Interface/BubbleDisplay.h"
#include "Game/Interface/MissingToolDisplay.h"
#include "Game/Interface/ShortcutCostDisplay.h"
#include "Game/Interface/TierCompletionDisplay.h"
#include "Tests/Game/Characters/CharacterWorld.h"

namespace {

using CharacterTesting::CharacterWorld;
using Engine::CanvasGroup;
using Engine::GameObject;
using Engine::Vector3;
using Kind = Resource::ResourceType;

// Splits a fade of 0.5 s into ten equal frames, which makes the alpha after each step easy to work
// out.
constexpr float kDt = 0.05f;
// A power of two, so adding it up in floats is exact and the buffer's end cannot slip by a frame.
constexpr float kQuarter = 0.0625f;  // a sixteenth of a second: the buffer is exactly four frames

// Shared by the bubble tests. MakeBubble leaves the two canvas groups of the bubble in shown and
// forced, so tests read the alphas there.
class WorldBubblesTest : public CharacterWorld {
protected:
    // A bubble of type T with both canvas groups on its own object; `setup` runs before it wakes.
    template <class T, class Setup>
    T& MakeBubble(Setup setup) {
        GameObject& object = Make("Bubble");
        // Off until the groups and the fields given by setup are in place, so the bubble does not
        // wake half filled in.
        object.SetActive(false);
        T& bubble = object.AddComponent<T>();
        shown = &object.AddComponent<CanvasGroup>();
        forced = &object.AddComponent<CanvasGroup>();
        bubble.alphaCanvasGroup = shown;
        bubble.forcedAlphaCanvasGroup = forced;
        setup(bubble);
        object.SetActive(true);
        return bubble;
    }

    // Both point into the bubble made last: a further call to MakeBubble replaces them.
    CanvasGroup* shown = nullptr;
    CanvasGroup* forced = nullptr;
};

TEST_F(WorldBubblesTest, LeavingSoonAfterApproachingFadesOutFromTheAlphaReached) {
    auto& character = Make("Shortcut").AddComponent<ShortcutCharacter>();
    MakeBubble<ShortcutCostDisplay>(
        [&](ShortcutCostDisplay& bubble) { bubble.shortcutCharacter = &character; });
    shown->alpha = 0.f;
    // Lets the bubble start, so that it is listening before the approach is raised.
    Step(1, kDt);

    character.OnCharacterApproach.Raise();
    Step(4, kDt);  // 0.2 s of a 0.5 s fade
    // Four frames of 0.05 s are 0.2 s, and 0.2 / 0.5 of the way from 0 to 1 is 0.4.
    EXPECT_NEAR(shown->alpha, 0.4f, 1e-4f);

    character.OnCharacterLeave.Raise();
    EXPECT_NEAR(shown->alpha, 0.4f, 1e-4f) << "the fade out starts where the fade in stood";
    Step(1, kDt);
    // The fade out takes the full 0.5 s from wherever it begins: one frame is a tenth of it, so
    // 0.4 loses 0.04. At the fixed speed of a full fade it would have lost 0.1 and stood at 0.3.
    EXPECT_NEAR(shown->alpha, 0.36f, 1e-4f);
    StepSeconds(0.5f, kDt);
    EXPECT_EQ(shown->alpha, 0.f);
    EXPECT_EQ(forced->alpha, 1.f) << "the approach never touches the forced group";
}

TEST_F(WorldBubblesTest, TheForcedGroupFadesOnItsOwnAndTheLastForcedFadeWins) {
    auto& bubble = MakeBubble<BubbleDisplay>([](BubbleDisplay&) {});
    shown->alpha = 0.f;
    bubble.Display();
    // Both fades start in the same frame but on different groups, so neither may cancel the other.
    bubble.ForceHide();
    Step(2, kDt);
    bubble.UnforceHide();  // 0.1 s after the forced hide
    // Long enough for the interrupted forced hide to have finished too. If it were still running
    // beside the newer fade, the forced group could end at 0.
    StepSeconds(0.6f, kDt);
    EXPECT_EQ(forced->alpha, 1.f);
    EXPECT_EQ(shown->alpha, 1.f);
    EXPECT_EQ(CanvasGroup::CombinedAlpha(bubble.gameObject()), 1.f);

    bubble.ForceHide();
    StepSeconds(0.6f, kDt);
    EXPECT_EQ(forced->alpha, 0.f);
    EXPECT_EQ(shown->alpha, 1.f);
    EXPECT_EQ(CanvasGroup::CombinedAlpha(bubble.gameObject()), 0.f) << "the two groups multiply";
}

// The hero with the missing-tool bubble over him; the catalogue's axe takes apple wood, the pickaxe stone.
class MissingToolTest : public WorldBubblesTest {
protected:
    // The order matters: the catalogue is registered before the bubble is made, and the hero's
    // harvester and the picture exist before setup hands them over.
    void SetUp() override {
        WorldBubblesTest::SetUp();
        auto catalogue = std::make_unique<ConstructionDataList>();
        catalogue->technologiesConstructionDatas = {ToolRecord("Lumber Mill", Kind::AppleWood, axe),
                                                    ToolRecord("Mine", Kind::Stone, pickaxe)};
        Engine::Resources::Register("Quorvel/ConstructionDataList", std::move(catalogue));
        hero = &MakeHero();
        hero->SetApplyGravity(false);  // no ground here: he stays among the nodes
        reach = hero->gameObject().GetComponentInChildren<Harvester>();
        image = &Make("Picture").AddComponent<Engine::Image>();
        display = &MakeBubble<MissingToolDisplay>([&](MissingToolDisplay& bubble) {
            bubble.harvester = reach;
            bubble.missingToolImage = image;
        });
        // One frame for the bubble to start and find the hero before a test puts nodes in reach.
        Step(1, kQuarter);
    }

    // Builds the chain that ties a resource to a picture: the record names a building, its upgrade
    // is an equipment technology, and that technology's equipment is a tool listing the kind it
    // harvests. The picture itself sits on the record.
    ConstructionData ToolRecord(const std::string& name, Kind kind, Engine::Sprite& picture) {
        GameObject& tool = GameObject::CreateTemplate(name + " Tool");
        tool.AddComponent<HarvestTool>().resourcesType = {kind};
        auto technology = std::make_unique<EquipmentTechnology>();
        technology->equipment = &tool;
        GameObject& building = GameObject::CreateTemplate(name);
        building.AddComponent<Building>().upgrade = std::move(technology);
        ConstructionData data;
        data.title = name;
        data.prefabBuilding = &building;
        data.buildingImage = &picture;
        return data;
    }

    // A resource node of `kind` at `at`, brought into the hero's reach.
    Harvestable& Reach(Kind kind, Vector3 at) {
        // The trigger callback is called by hand, so no physics step is needed for a node to
        // enter. The kind is set before that call, so the harvester never sees the node without
        // it.
        GameObject& node = Make("Node");
        node.transform().SetPosition(at);
        auto& collider = node.AddComponent<Engine::BoxCollider>();
        auto& harvestable = node.AddComponent<Harvestable>();
        harvestable.resourceType = kind;
        reach->OnTriggerEnter(collider);
        return harvestable;
    }
    // The counterpart of Reach: it reports the exit of the same collider that was reported as
    // entering.
    void Leave(Harvestable& node) {
        reach->OnTriggerExit(*node.gameObject().GetComponent<Engine::Collider>());
    }

    // Goes by the address of the sprite, so a missing or unknown picture reads "none" and a failed
    // check prints a name instead of a pointer.
    std::string Picture() const {
        const Engine::Sprite* sprite = image->sprite.get();
        return sprite == &axe ? "axe" : sprite == &pickaxe ? "pickaxe" : "none";
    }

    // Members are initialised in the order they are declared: the atlas first, then the sprites
    // cut from its left and right halves, then the references to them. Moving a reference above
    // its sprite would dereference a pointer that is not set yet.
    Engine::Texture2D atlas{4, 2};
    std::unique_ptr<Engine::Sprite> axeSprite = Engine::Sprite::Create(atlas, {0.f, 0.f, 2.f, 2.f}, {});
    std::unique_ptr<Engine::Sprite> pickaxeSprite = Engine::Sprite::Create(atlas, {2.f, 0.f, 2.f, 2.f}, {});
    Engine::Sprite& axe = *axeSprite;
    Engine::Sprite& pickaxe = *pickaxeSprite;
    PlayerCharacter* hero = nullptr;
    Harvester* reach = nullptr;
    Engine::Image* image = nullptr;
    MissingToolDisplay* display = nullptr;
};

TEST_F(MissingToolTest, ThePictureFollowsTheNearestNodeAQuarterSecondAfterItChanged) {
    EXPECT_EQ(shown->alpha, 0.f) << "hidden until a node needs a tool";
    Harvestable& tree = Reach(Kind::AppleWood, {0.5f, 0.f, 0.f});
    Step(1, kQuarter);
    EXPECT_EQ(Picture(), "axe") << "the first node shows its tool at once";
    EXPECT_TRUE(display->Displayed());

    // The rock becomes the nearest node: the axe stays for 0.25 s counted from that frame, however many
    // frames see the rock in between.
    Reach(Kind::Stone, {0.2f, 0.f, 0.f});
    Step(1, kQuarter);
    // The frame that first sees the rock only notes it as next. The buffer starts counting here,
    // so three more frames make 0.1875 s and the fourth makes 0.25 s.
    EXPECT_EQ(display->NextMissingToolResourceType(), Kind::Stone);
    Step(3, kQuarter);
    EXPECT_EQ(Picture(), "axe") << "0.1875 s after the change";
    Step(1, kQuarter);
    EXPECT_EQ(Picture(), "pickaxe") << "0.25 s after the change";
    EXPECT_EQ(display->CurrentMissingToolResourceType(), Kind::Stone);
    // Once the picture has changed nothing is waiting any more, so the next kind is invalid again.
    EXPECT_EQ(display->NextMissingToolResourceType(), Resource::InvalidResource);

    // Stepping back to the tree within the buffer keeps the picture shown.
    tree.transform().SetPosition({0.1f, 0.f, 0.f});
    Step(3, kQuarter);
    tree.transform().SetPosition({0.9f, 0.f, 0.f});
    // Much longer than the buffer: had the axe's wait not been dropped when the rock became
    // nearest again, the picture would have changed by now.
    StepSeconds(1.f, kQuarter);
    EXPECT_EQ(Picture(), "pickaxe");
    EXPECT_EQ(display->CurrentMissingToolResourceType(), Kind::Stone);

    // Taking the pickaxe hides the bubble: a node he can harvest is in reach.
    reach->AddHarvestableResource(Kind::Stone);
    StepSeconds(0.6f, kQuarter);
    EXPECT_FALSE(display->Displayed());
    EXPECT_EQ(shown->alpha, 0.f);
    EXPECT_EQ(display->CurrentMissingToolResourceType(), Resource::InvalidResource);
    Leave(tree);
}

TEST_F(MissingToolTest, AFightHidesTheBubbleAndItComesBackAfterwardsWithoutANewApproach) {
    Reach(Kind::AppleWood, {0.5f, 0.f, 0.f});
    StepSeconds(0.6f, kQuarter);
    ASSERT_EQ(shown->alpha, 1.f);

    combat->AddCombatant(*hero);
    StepSeconds(0.6f, kQuarter);
    // A fight fades the forced group and leaves the other at 1, so the two reasons for hiding stay
    // apart.
    EXPECT_EQ(forced->alpha, 0.f);
    EXPECT_EQ(shown->alpha, 1.f) << "the approach is still remembered";

    combat->RemoveCombatant(*hero);
    StepSeconds(0.6f, kQuarter);
    // No node entered or left in between. Only the forced group had to fade back, and the product
    // of the two groups is 1 again.
    EXPECT_EQ(forced->alpha, 1.f);
    EXPECT_EQ(CanvasGroup::CombinedAlpha(display->gameObject()), 1.f);
}

TEST_F(WorldBubblesTest, AMissingToolBubbleWithoutItsCollaboratorsSwitchesItselfOff) {
    struct Case {
        bool withHarvester;
        const char* error;
    };
    // The second row provides a harvester, so the check gets past it and fails on the hero
    // instead, since no hero was made in this test.
    for (const Case& c : {Case{false, "No harvester provided to missing tool display"},
                          Case{true, "No player character found by missing tool display"}}) {
        SCOPED_TRACE(c.error);
        Harvester& reach = Make("Reach").AddComponent<Harvester>();
        auto& bubble = MakeBubble<MissingToolDisplay>([&](MissingToolDisplay& made) {
            if (c.withHarvester) made.harvester = &reach;
        });
        Step(1, kDt);
        // The whole list is compared, so a bubble must stop at the first thing it lacks and log a
        // single error.
        EXPECT_EQ(console().Messages(Engine::LogType::Error), std::vector<std::string>{c.error});
        EXPECT_FALSE(bubble.gameObject().activeSelf());
        // Without this the second row would also see the first row's message and the exact
        // comparison would fail.
        console().Clear();
    }
}

TEST_F(WorldBubblesTest, TheSignPostBubbleSwitchesItselfOffWithoutItsCityOrController) {
    // The order follows the bubble's own checks. The first pass runs with no city; the city made
    // at the end of that pass lets the second one get as far as the missing controller.
    for (const char* error : {"Player city not found", "Player controller not found"}) {
        SCOPED_TRACE(error);
        auto& bubble = MakeBubble<TierCompletionDisplay>([](TierCompletionDisplay&) {});
        Step(1, kDt);
        EXPECT_TRUE(console().Contains(Engine::LogType::Error, error));
        EXPECT_FALSE(bubble.gameObject().activeSelf());
        Make("City").AddComponent<PlayerCity>();
    }
}

}  // namespace
