// The navigation-mesh character on a floor with a separate island: destinations snapped and tested for a
// usable path, arrival, the moving flag's hysteresis, and death stopping the agent.
#include <memory>
#include <vector>

#include "Engine/Math/Matrix4x4.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Navigation/NavMeshSurface.h"
#include "Engine/Rendering/Mesh.h"
#include "Game/Characters/CharacterDangerZone.h"
#include "Game/Characters/NavMeshCharacter.h"
#include "Tests/Game/Characters/CharacterWorld.h"

namespace CharacterTesting {
namespace {

// Builds a navigation mesh from two flat quads and sends one walker across it, checking which
// destinations it accepts, when it counts as arrived or moving, and what is left of it after
// death. SetUp bakes the floor and the island before the walker becomes active, then runs one
// frame so that tests begin with a started agent. A destination is set first and read back after a
// Step, since the agent works on it during the frame. The last tests use the same walker as the
// opponent that a danger zone notices. Quad lists its corners so that both triangles wind the same
// way.
std::unique_ptr<Engine::Mesh> Quad(float x0, float z0, float x1, float z1) {
    auto mesh = std::make_unique<Engine::Mesh>("Quad");
    mesh->SetVertices({{x0, 0.f, z0}, {x0, 0.f, z1}, {x1, 0.f, z1}, {x1, 0.f, z0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    return mesh;
}

class NavCharacterTest : public CharacterWorld {
protected:
    void SetUp() override {
        CharacterWorld::SetUp();
        floors.push_back(Quad(-10.f, -10.f, 10.f, 10.f));
        // The gap from x = 10 to x = 14 separates the two quads, so points on the island are on
        // the mesh but cannot be reached from the floor.
        floors.push_back(Quad(14.f, -10.f, 20.f, 10.f));  // an island nothing walks to
        auto& surface = Make("Level").AddComponent<Engine::NavMeshSurface>();
        for (auto& mesh : floors) surface.AddSource(*mesh, Engine::Matrix4x4::identity());
        ASSERT_TRUE(surface.BuildNavMesh());
        GameObject& go = Make("Walker");
        // Kept inactive while it is put together, so the agent's speed and the character's
        // settings are in place before either component starts.
        go.SetActive(false);
        go.AddComponent<Engine::NavMeshAgent>().speed = 3.f;
        walker = &go.AddComponent<NavMeshCharacter>();
        walker->characterSettings = &Settings(10.f);
        go.SetActive(true);
        Step();
    }

    Engine::NavMeshAgent& Agent() { return *walker->GetComponent<Engine::NavMeshAgent>(); }

    // Owns the quads for the whole test; the surface is only handed references to them.
    std::vector<std::unique_ptr<Engine::Mesh>> floors;
    NavMeshCharacter* walker = nullptr;
};

TEST_F(NavCharacterTest, DestinationsOffTheMeshAreRefusedAndKeepThePreviousPath) {
    walker->SetDestination({5.f, 0.f, 0.f}, 1.f, -1);
    Step();
    ASSERT_TRUE(Agent().hasPath());
    // Taken as a copy before the second request, so the comparison shows whether the refusal left
    // the old destination alone.
    const Vector3 kept = walker->Destination();
    // The search reaches 2 units from the target and the floor is 3 away, so no point on the mesh
    // is found.
    walker->SetDestination({5.f, 3.f, 0.f}, 2.f, -1);  // three units above the floor
    EXPECT_TRUE(console().Contains("Unable to sample the target"));
    EXPECT_TRUE(walker->Destination() == kept);
}

TEST_F(NavCharacterTest, APartialPathToAnUnreachableIslandIsAccepted) {
    // The target itself can be sampled, as x = 17 lies on the island. Only the way there is
    // incomplete, and that must be accepted without a warning.
    walker->SetDestination({17.f, 0.f, 0.f}, 1.f, -1);
    Step();
    EXPECT_TRUE(Agent().hasPath());
    EXPECT_FALSE(console().Contains("Unable to have a complete path"));
    EXPECT_EQ(Agent().pathStatus(), Engine::NavMeshPathStatus::PathPartial);
}

TEST_F(NavCharacterTest, ArrivalWaitsForTheRemainingDistanceAndAStandstill) {
    walker->SetDestination({3.f, 0.f, 0.f}, 1.f, -1);
    Step();
    EXPECT_FALSE(walker->AgentReachedDestination());
    EXPECT_EQ(walker->GetStatus(), NavMeshCharacter::AgentStatus::Moving);
    bool arrived = false;
    // Three units at speed 3 take about a second; the limit of 300 frames only keeps a walker that
    // does not arrive from hanging the test.
    for (int frame = 0; frame < 300 && !arrived; ++frame) {
        Step();
        arrived = walker->AgentReachedDestination();
    }
    EXPECT_TRUE(arrived);
    EXPECT_NEAR(walker->transform().position().x, 3.f, 0.1f);
    EXPECT_EQ(walker->GetStatus(), NavMeshCharacter::AgentStatus::ReachedDestination);
}

TEST_F(NavCharacterTest, TheMovingFlagFollowsTheVelocityWithHysteresis) {
    walker->SetDestination({8.f, 0.f, 0.f}, 1.f, -1);
    // After one second at speed 3 it has covered at most 3 of the 8 units, so it is still under
    // way when it is stopped.
    StepSeconds(1.f);
    EXPECT_TRUE(walker->IsMoving());
    walker->SetIsStopped(true);
    bool previous = walker->IsMoving();
    // The character reads the velocity the agent had when its own frame update runs: last frame's.
    float seen = walker->CurrentVelocity().magnitude();
    for (int frame = 0; frame < 120; ++frame) {
        Step();
        // Below 0.05 the flag must be off. Above that a stopped agent keeps the flag it had: at a
        // speed of 1 a true stays true, at 0.04 it turns false.
        if (seen < 0.05f)
            EXPECT_FALSE(walker->IsMoving()) << frame;
        else
            EXPECT_EQ(walker->IsMoving(), previous) << "a stopped agent still sliding keeps the flag";
        previous = walker->IsMoving();
        // Read after the checks, because this velocity is the one the next frame's update will
        // judge.
        seen = walker->CurrentVelocity().magnitude();
    }
    EXPECT_FALSE(walker->IsMoving());
}

TEST_F(NavCharacterTest, DeathStopsAndDisablesTheAgent) {
    walker->SetDestination({8.f, 0.f, 0.f}, 1.f, -1);
    Step();
    walker->TakeDamage(Damage(20.f, nullptr));
    EXPECT_TRUE(walker->IsDead());
    EXPECT_FALSE(Agent().enabled());
    walker->SetIsStopped(false);  // ignored on a disabled agent
    // Both calls come after death and must neither fail nor bring the walker back to life.
    walker->SetDestination({2.f, 0.f, 0.f}, 1.f, -1);
    EXPECT_FALSE(walker->IsActive());
}

}  // namespace
}  // namespace CharacterTesting

namespace CharacterTesting {
namespace {

TEST_F(NavCharacterTest, TheDangerZoneShowsTheRangeWhileAnOpponentIsNearAndForThreeSecondsAfter) {
    GameObject& display = Make("RangeDisplay");
    GameObject& zoneObject = Make("Zone");
    auto& zone = zoneObject.AddComponent<CharacterDangerZone>();
    // Assigned before the first frame runs, since a zone that starts without a display switches
    // itself off.
    zone.weaponRangeDisplay = &display;
    Agent().Warp({11.f, 0.f, 0.f});
    Step();
    EXPECT_TRUE(zone.DangerOn());
    EXPECT_TRUE(display.activeSelf());
    // Death ends the danger while the body stays where it is. The display is still on 2.9 s later
    // and off at 3.1 s, on either side of the three seconds.
    walker->Die(Damage(1.f, nullptr));
    StepSeconds(2.9f);
    EXPECT_TRUE(display.activeSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(display.activeSelf());
}

TEST_F(NavCharacterTest, ADangerZoneWithoutARangeDisplaySwitchesItselfOff) {
    GameObject& zoneObject = Make("Zone");
    zoneObject.AddComponent<CharacterDangerZone>();
    Step();
    EXPECT_TRUE(console().Contains("No weapon range display provided to character danger zone"));
    EXPECT_FALSE(zoneObject.activeSelf());
}

}  // namespace
}  // namespace CharacterTesting
