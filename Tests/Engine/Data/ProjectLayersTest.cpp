#include <gtest/gtest.h>

#include <string>

#include "Engine/Core/Layers.h"
#include "Engine/Data/ProjectSettings.h"
#include "Tests/Testing/World.h"

namespace Engine::Testing {
namespace {

// The game's own project settings, as the level and its characters rely on them.
class ProjectLayersTest : public World {
protected:
    void SetUp() override {
        World::SetUp();
        ProjectSettings::EnsureLoaded();
    }
    static bool Collide(const char* a, const char* b) {
        return Layers::Collides(Layers::NameToLayer(a), Layers::NameToLayer(b));
    }
};

TEST_F(ProjectLayersTest, EveryLayerTheGameNamesExistsOnce) {
    const char* names[] = {"Default",      "Player", "PlayerBody",   "PlayerOnly", "Opponent",
                           "OpponentBody", "Dead",   "Query_Region", "OuterWater", "InnerWater"};
    uint32_t seen = 0;
    for (const char* name : names) {
        const int layer = Layers::NameToLayer(name);
        ASSERT_GE(layer, 0) << name;
        EXPECT_EQ(Layers::LayerToName(layer), name);
        EXPECT_FALSE(seen & (1u << layer)) << name << " shares a layer";
        seen |= 1u << layer;
    }
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_FALSE(console().Contains(LogType::Error, "Project settings")) << "the file reads cleanly";
}

TEST_F(ProjectLayersTest, TheCollisionMatrixKeepsRegionsCorpsesAndRigsOutOfTheWay) {
    struct Case {
        const char* a;
        const char* b;
        bool collide;
    };
    const Case cases[] = {
        // Region colliders answer downward rays only; nothing bumps into them.
        {"Query_Region", "Default", false},
        {"Query_Region", "Player", false},
        {"Query_Region", "Opponent", false},
        {"Query_Region", "Query_Region", false},
        {"Query_Region", "Dead", false},
        // A character's own rig never pushes its own controller.
        {"Player", "PlayerBody", false},
        {"Opponent", "OpponentBody", false},
        // The hero and the opponents meet each other, the ground and the water's edge.
        {"Player", "Opponent", true},
        {"Player", "Default", true},
        {"Opponent", "Default", true},
        {"Player", "OuterWater", true},
        {"Player", "InnerWater", true},
        {"PlayerBody", "OpponentBody", true},
        // Corpses lie on the ground and block no one.
        {"Dead", "Default", true},
        {"Dead", "Dead", true},
        {"Dead", "Player", false},
        {"Dead", "Opponent", false},
        {"Dead", "PlayerBody", false},
        {"Dead", "OpponentBody", false},
        {"Dead", "PlayerOnly", false},
        // A hero walking a scripted shortcut passes opponents and water but keeps the ground.
        {"PlayerOnly", "Default", true},
        {"PlayerOnly", "Opponent", false},
        {"PlayerOnly", "OuterWater", false},
        {"PlayerOnly", "InnerWater", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Collide(c.a, c.b), c.collide) << c.a << " / " << c.b;
        EXPECT_EQ(Collide(c.b, c.a), c.collide) << "the matrix is symmetric: " << c.b << " / " << c.a;
    }
}

}  // namespace
}  // namespace Engine::Testing
