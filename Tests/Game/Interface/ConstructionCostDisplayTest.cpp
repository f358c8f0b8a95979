// The cost panel of a construction site: its height by cost lines, its climb over the shared stack and
// out of the hero's way, and the tint of its background.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Engine/Physics/BoxCollider.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/Sprite.h"
#include "Engine/Rendering/Texture2D.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Game/City/PaymentModule.h"
#include "Game/City/PlayerTriggerArea.h"
#include "Game/City/ResourceStacker.h"
#include "Game/Interface/ConstructionCostDisplay.h"
#include "Game/Interface/CostDisplayBackground.h"
#include "Tests/Testing/World.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;
using Kind = Resource::ResourceType;

// Checks where the cost panel of a construction site places itself and how tall it is, and how its
// background is tinted. The panel's destination is the higher of two heights: the top of the
// shared resource stack and, while the hero is near inside the zone, the room he needs. The tests
// set both by hand, landing units on the stack, moving the hero's collider and raising the zone's
// events, then step frames and read the height. Initialize has to run first: without it the panel
// does not move. The background test needs none of this and compares colours, sprite and material.
class ConstructionCostDisplayTest : public Engine::Testing::World {
protected:
    void SetUp() override {
        World::SetUp();
        zone = &Make("Zone").AddComponent<PlayerTriggerArea>();
        GameObject& heroObject = Make("Hero");
        hero = &heroObject.AddComponent<Engine::BoxCollider>();
        GameObject& panelObject = Make("Panel");
        rect = &panelObject.AddComponent<Engine::RectTransform>();
        // The authored height of 7 differs from every entry in the tests' size lists, so a height
        // left untouched can be told from one that was chosen.
        rect->sizeDelta = {4.f, 7.f};
        panel = &panelObject.AddComponent<ConstructionCostDisplay>();
        panel->playerTriggerArea = zone;
    }

    // A stacker with one shared stack of floors of two points, each floor `floorHeight` above the last.
    ResourceStacker& SharedStacker(float floorHeight) {
        // The floor template has two child points, so each floor holds two units before the stack
        // has to grow.
        GameObject& floor = GameObject::CreateTemplate("Floor");
        for (int i = 0; i < 2; ++i)
            GameObject::CreateTemplate("Point").transform().SetParent(&floor.transform());
        GameObject& gridTemplate = GameObject::CreateTemplate("Stack");
        auto& grid = gridTemplate.AddComponent<ResourceStackingGrid>();
        grid.prefabsStackingFloor = {&floor};
        grid.floorOffset = {0.f, floorHeight, 0.f};
        auto& stacker = Make("Stacker").AddComponent<ResourceStacker>();
        // With one universal stack all resources share a single grid, which is the one
        // UniqueStackingGrid returns and the panel climbs. The stacker is handed to the panel
        // here, before any grid has been spawned.
        stacker.oneUniversalStack = true;
        stacker.prefabUniversalStackingGrid = &grid;
        panel->resourceStacker = &stacker;
        return stacker;
    }
    // The shared stack spawned for `units` units.
    ResourceStackingGrid& SharedStack(float floorHeight, int units) {
        // The stack must be spawned before the panel is initialized, so tests call this first.
        // Their 8 units fill four floors of two points, more than the two new floors they ask for.
        ResourceStacker& stacker = SharedStacker(floorHeight);
        stacker.SpawnStackingGrids({{Kind::Stone, units}});
        return *stacker.UniqueStackingGrid();
    }

    // Lands units on the stack until it starts a new floor.
    static void FillToNextFloor(ResourceStackingGrid& stack) {
        // Takes stacking points one by one until OnNewFloor has been raised. The loop also ends
        // when no point is returned, so a full stack cannot hang the test. The handler refers to a
        // local counter and therefore has to be removed before returning.
        int floors = 0;
        auto count = [&floors] { ++floors; };
        const auto token = stack.OnNewFloor.Add(count);
        while (floors == 0 && stack.GetResourceStackingPoint()) {
        }
        stack.OnNewFloor.Remove(token);
    }

    // Moves the collider along z and raises no zone event. Tests raise OnTriggered and OnExit
    // themselves, so distance and presence can be varied separately.
    void HeroAt(float distanceFromZone) {
        hero->transform().SetPosition(zone->transform().position() + Vector3{0.f, 0.f, distanceFromZone});
    }
    float PanelHeight() const { return panel->transform().position().y; }

    PlayerTriggerArea* zone = nullptr;
    Engine::BoxCollider* hero = nullptr;
    Engine::RectTransform* rect = nullptr;
    ConstructionCostDisplay* panel = nullptr;
};

TEST_F(ConstructionCostDisplayTest, ThePanelTakesTheHeightOfItsNumberOfCostLines) {
    struct Case {
        std::vector<float> sizes;
        int costs;
        float height;
    };
    // The height used is the entry at the number of costs minus one, held to the last entry: 2
    // costs take 1.5, and 5 costs take 2.
    const std::vector<Case> cases = {
        {{1.f, 1.5f, 2.f}, 1, 1.f},
        {{1.f, 1.5f, 2.f}, 2, 1.5f},
        {{1.f, 1.5f, 2.f}, 5, 2.f},  // more lines than heights: the last height
        {{1.f, 1.5f, 2.f}, 0, 7.f},  // no costs: the authored height stays
        {{}, 3, 7.f},                // no heights authored: the same
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.costs);
        // The height is put back for each case, or the case with no costs would find the 2 left by
        // the one before it and not the authored 7.
        rect->sizeDelta = {4.f, 7.f};
        panel->sizes = c.sizes;
        panel->Initialize(c.costs);
        EXPECT_EQ(rect->sizeDelta.y, c.height);
        EXPECT_EQ(rect->sizeDelta.x, 4.f) << "the width is left alone";
    }
}

TEST_F(ConstructionCostDisplayTest, ThePaymentSetsThePanelUpWithItsNumberOfCostsOnceTheStacksStand) {
    ResourceStacker& stacker = SharedStacker(0.5f);
    auto& module = Make("Payment").AddComponent<PaymentModule>();
    module.triggerArea = zone;
    module.resourceStacker = &stacker;
    module.constructionCostPositioner = panel;
    panel->sizes = {1.f, 1.5f, 2.f};
    // Two costs select the second height, 1.5. The order inside the payment's Initialize matters
    // as well: the panel must be set up after the grids are spawned, or it would have no stack to
    // follow.
    module.Initialize({{Kind::Stone, 3}, {Kind::Coin, 2}});
    EXPECT_EQ(rect->sizeDelta.y, 1.5f);
    ASSERT_NE(stacker.UniqueStackingGrid(), nullptr);
    FillToNextFloor(*stacker.UniqueStackingGrid());
    EXPECT_EQ(panel->GetDestination().y, 0.5f) << "the panel found the stack the payment had just spawned";
    // Raising the zone's event shows that the set-up panel listens to it.
    zone->OnTriggered.Raise(*hero);
    EXPECT_TRUE(panel->PlayerInside());
}

TEST_F(ConstructionCostDisplayTest, ThePanelRisesOutOfTheHerosWayAndComesBackWhenHeMovesOff) {
    panel->Initialize(1);
    // At 0.3 the hero is close enough to need room, so the destination becomes 3 although there is
    // no stack.
    HeroAt(0.3f);
    zone->OnTriggered.Raise(*hero);
    ASSERT_TRUE(panel->PlayerInside());

    Step(5);
    EXPECT_NEAR(PanelHeight(), 1.f, 1e-4f) << "a fixed 0.2 a frame";
    // Fifteen frames of 0.2 make 3, but adding 0.2 repeatedly in floating point need not give
    // exactly 3. The exact comparison therefore holds because the last step lands on the
    // destination itself.
    Step(10);
    EXPECT_EQ(PanelHeight(), 3.f) << "placed exactly on the height for the hero";
    Step(3);
    EXPECT_EQ(PanelHeight(), 3.f);

    HeroAt(2.2f);  // beyond the radius: no room needed any more
    // The hero is still inside the zone, so distance alone brings the panel down: 15 frames of 0.2
    // cover the 3 units.
    Step(15);
    EXPECT_EQ(PanelHeight(), 0.f);

    HeroAt(0.3f);
    Step(5);
    // The hero still stands at 0.3 when the exit is raised, so here it is the event and not the
    // distance that releases the panel.
    zone->OnExit.Raise(*hero);
    EXPECT_FALSE(panel->PlayerInside());
    Step(15);
    EXPECT_EQ(PanelHeight(), 0.f) << "once he has left the panel goes back onto the stack";
}

TEST_F(ConstructionCostDisplayTest, ThePanelClimbsTheSharedStackFloorByFloor) {
    ResourceStackingGrid& stack = SharedStack(0.5f, 8);
    panel->Initialize(1);
    FillToNextFloor(stack);
    EXPECT_EQ(panel->GetDestination(), Vector3(0.f, 0.5f, 0.f));
    // Two steps of 0.2 reach 0.4, and the third is cut short at 0.5 so that the panel does not
    // overshoot.
    Step(3);
    EXPECT_EQ(PanelHeight(), 0.5f);
    FillToNextFloor(stack);
    Step(5);
    EXPECT_EQ(PanelHeight(), 1.f);
}

TEST_F(ConstructionCostDisplayTest, AStackHigherThanTheHerosRoomKeepsThePanelOnTheStack) {
    // Floors 2 apart put the stack first below and then above the hero's room of 3, so the
    // destination goes from 3 to 4 as the second new floor starts.
    ResourceStackingGrid& stack = SharedStack(2.f, 8);
    panel->Initialize(1);
    HeroAt(0.f);
    zone->OnTriggered.Raise(*hero);
    FillToNextFloor(stack);
    EXPECT_EQ(panel->GetDestination().y, 3.f) << "the stack at 2 is still below the room for the hero";
    FillToNextFloor(stack);
    EXPECT_EQ(panel->GetDestination().y, 4.f);
    // Climbing 4 units takes 20 frames at 0.2, so 30 leave time to show that the panel stays
    // there.
    Step(30);
    EXPECT_EQ(PanelHeight(), 4.f);
}

TEST_F(ConstructionCostDisplayTest, APanelNeverSetUpStaysWhereItWasAuthored) {
    // Initialize is not called, so the frames that follow must leave all three coordinates alone.
    panel->transform().SetPosition({1.f, 2.f, 3.f});
    Step(10);
    EXPECT_EQ(panel->transform().position(), Vector3(1.f, 2.f, 3.f));
}

class CostDisplayBackgroundTest : public Engine::Testing::World {};

TEST_F(CostDisplayBackgroundTest, ATechnologyIsBlueAndAnyOtherConstructionALightenedTint) {
    Engine::Texture2D texture;
    // The sprite is owned here and lives through all the cases, since the images only refer to it.
    const std::unique_ptr<Engine::Sprite> sprite = Engine::Sprite::Create(texture, {0.f, 0.f, 2.f, 2.f}, {});
    Engine::Sprite& techSprite = *sprite;
    Engine::Material techMaterial;
    struct Case {
        bool tech;
        Engine::Color colour;
        float factor;
        Engine::Color expected;
    };
    // Each channel moves towards 1 by the factor: 0.5 + (1 - 0.5) * 0.3 = 0.65, and 0 becomes 0.3.
    // Alpha is treated the same way, so a factor held to 1 turns 0.5 into 1. A technology ignores
    // both the colour and the factor.
    const std::vector<Case> cases = {
        {false, {0.5f, 0.f, 0.f, 1.f}, 0.3f, {0.65f, 0.3f, 0.3f, 1.f}},
        {false, {0.2f, 0.4f, 0.6f, 0.5f}, 0.f, {0.2f, 0.4f, 0.6f, 0.5f}},
        {false, {0.2f, 0.4f, 0.6f, 0.5f}, 3.f, {1.f, 1.f, 1.f, 1.f}},  // the factor is clamped to 1
        {true, {0.5f, 0.f, 0.f, 1.f}, 0.3f, {0.f, 0.f, 1.f, 1.f}},
    };
    for (const Case& c : cases) {
        GameObject& object = Make("Background");
        auto& background = object.AddComponent<CostDisplayBackground>();
        auto& image = object.AddComponent<Engine::Image>();
        background.background = &image;
        background.techBackgroundSprite = &techSprite;
        background.techMaterial = &techMaterial;
        background.lighteningFactor = c.factor;
        background.Initialize(c.tech, c.colour);
        EXPECT_NEAR(image.color.r, c.expected.r, 1e-5f);
        EXPECT_NEAR(image.color.g, c.expected.g, 1e-5f);
        EXPECT_NEAR(image.color.b, c.expected.b, 1e-5f);
        EXPECT_NEAR(image.color.a, c.expected.a, 1e-5f);
        // Any other construction leaves the sprite and material of the new image null.
        EXPECT_EQ(image.sprite.get(), c.tech ? &techSprite : nullptr);
        EXPECT_EQ(image.material.get(), c.tech ? &techMaterial : nullptr);
        // Each case gets a new object, so a sprite or material set in one case cannot show up in
        // another.
        Engine::DestroyImmediate(&object);
    }
}

}  // namespace
