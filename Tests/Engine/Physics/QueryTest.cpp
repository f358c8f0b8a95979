/*
 * Runs physics queries against a fixed row of colliders on the x axis: Solid spans 2.5 to 3.5,
 * Zone 5.5 to 6.5, Prop 8.5 to 9.5 and Ball 11.5 to 12.5. SetUp builds the row and takes one fixed
 * step so that the world knows it before the first query. The parameterised test sends one mask
 * and trigger setting through rays, casts and overlaps and expects them to agree. Queries do not
 * sync by themselves, so a moved collider is found at its new place only after SyncTransforms or a
 * step.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Engine/Core/Layers.h"
#include "Tests/Engine/Physics/PhysicsFixture.h"

namespace Engine::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Q = QueryTriggerInteraction;

// A row of colliders along +x: a solid box, a trigger, a box on the "Props" layer and a body.
class QueryTest : public PhysicsWorldTest {
protected:
    // The filter table below repeats this value as 1 << 8, because the member is protected and out
    // of its reach; change both together.
    static constexpr int kProps = 8;

    void SetUp() override {
        PhysicsWorldTest::SetUp();
        Layers::SetName(kProps, "Props");
        Box("Solid", {3, 0, 0});
        Box("Zone", {6, 0, 0}, {1, 1, 1}, true);
        Box("Prop", {9, 0, 0}).gameObject().SetLayer(kProps);
        // Without gravity the ball stays at y = 0, on the line of the rays.
        Body(Ball("Ball", {12, 0, 0})).SetUseGravity(false);
        FixedSteps(1);
    }

    static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (auto& h : hits) out.push_back(h.collider->gameObject().name());
        return out;
    }
    static std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
        std::vector<std::string> out;
        for (auto* c : colliders) out.push_back(c->gameObject().name());
        return out;
    }
};

struct FilterCase {
    const char* name;
    int mask;
    Q triggers;
    std::vector<std::string> expected;  // in distance order along +x, which is also creation order
};

// The first case relies on the global switch being on, as it is after a reset; otherwise UseGlobal
// would drop Zone.
const FilterCase kFilterCases[] = {
    {"Everything", Physics::AllLayers, Q::UseGlobal, {"Solid", "Zone", "Prop", "Ball"}},
    {"IgnoreTriggers", Physics::AllLayers, Q::Ignore, {"Solid", "Prop", "Ball"}},
    {"DefaultLayerOnly", 1 << 0, Q::Collide, {"Solid", "Zone", "Ball"}},
    {"PropsOnly", 1 << 8, Q::UseGlobal, {"Prop"}},
    {"Nothing", 0, Q::Collide, {}},
};

class QueryFilterTest : public QueryTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(QueryFilterTest, RaycastAllSphereCastAllAndOverlapsHonourMaskAndTriggerSwitch) {
    const FilterCase& c = GetParam();
    EXPECT_THAT(Names(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100.f, c.mask, c.triggers)),
                ElementsAreArray(c.expected));
    EXPECT_THAT(Names(Physics::SphereCastAll({0, 0, 0}, 0.25f, {1, 0, 0}, 100.f, c.mask, c.triggers)),
                ElementsAreArray(c.expected));
    // Radius 5 about x = 7.5 covers 2.5 to 12.5, from the near face of Solid to the far side of
    // Ball, so all four are in reach and only the filters decide. The box below has half extent 5
    // along x and covers the same span.
    EXPECT_THAT(Names(Physics::OverlapSphere({7.5f, 0, 0}, 5.f, c.mask, c.triggers)),
                ElementsAreArray(c.expected));
    EXPECT_THAT(
        Names(Physics::OverlapBox({7.5f, 0, 0}, {5, 1, 1}, Quaternion::identity(), c.mask, c.triggers)),
        ElementsAreArray(c.expected));
    RaycastHit hit;
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100.f, c.mask, c.triggers), !c.expected.empty());
    if (!c.expected.empty()) {
        EXPECT_EQ(hit.collider->gameObject().name(), c.expected.front());
    }
    EXPECT_EQ(Physics::SphereCast({0, 0, 0}, 0.25f, {1, 0, 0}, hit, 100.f, c.mask, c.triggers),
              !c.expected.empty());
    if (!c.expected.empty()) {
        EXPECT_EQ(hit.collider->gameObject().name(), c.expected.front());
    }
    EXPECT_EQ(Physics::CheckSphere({7.5f, 0, 0}, 5.f, c.mask, c.triggers), !c.expected.empty());
}

// gtest accepts only letters, digits and underscores in these names and needs them to be unique
// within the suite.
INSTANTIATE_TEST_SUITE_P(Filters, QueryFilterTest, ::testing::ValuesIn(kFilterCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryTest, RaycastReportsPointNormalDistanceAndBody) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({12, 5, 0}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Ball");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.f, 1e-3f);
    EXPECT_EQ(hit.rigidbody(), hit.collider->attachedRigidbody());
    EXPECT_NE(hit.rigidbody(), nullptr);

    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 2.f)) << "short of the first box";
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {-1, 0, 0}));
}

TEST_F(QueryTest, DefaultRaycastMaskSkipsTheIgnoreRaycastLayer) {
    // Layer 2 is the one the default mask leaves out; with Solid skipped, Zone is next, a trigger
    // that counts while the global switch is on.
    GameObject::Find("Solid")->SetLayer(2);
    Physics::SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Zone");
}

TEST_F(QueryTest, GlobalSwitchDecidesForUseGlobal) {
    Physics::SetQueriesHitTriggers(false);
    EXPECT_THAT(Names(Physics::OverlapSphere({6, 0, 0}, 0.1f)), ElementsAre());
    EXPECT_THAT(Names(Physics::OverlapSphere({6, 0, 0}, 0.1f, Physics::AllLayers, Q::Collide)),
                ElementsAre("Zone"));
}

TEST_F(QueryTest, SphereCastStartingInsideAColliderReportsItAtDistanceZero) {
    std::vector<RaycastHit> hits = Physics::SphereCastAll({3.2f, 0, 0}, 0.25f, {1, 0, 0}, 100.f);
    EXPECT_THAT(Names(hits), ElementsAre("Solid", "Zone", "Prop", "Ball"));
    // A cast that starts in contact reports distance 0, its own start as the point and the
    // reversed direction as the normal, since no surface was reached by travel.
    EXPECT_EQ(hits[0].distance, 0.f);
    EXPECT_EQ(hits[0].point, (Vector3{3.2f, 0, 0}));
    EXPECT_EQ(hits[0].normal, (Vector3{-1, 0, 0}));
    EXPECT_NEAR(hits[1].distance, 5.5f - 3.2f - 0.25f, 1e-2f);

    RaycastHit nearest;
    ASSERT_TRUE(Physics::SphereCast({3.2f, 0, 0}, 0.25f, {1, 0, 0}, nearest));
    EXPECT_EQ(nearest.collider->gameObject().name(), "Solid");
    EXPECT_EQ(nearest.distance, 0.f);
}

TEST_F(QueryTest, SphereCastDistanceIsTravelUntilTouching) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 2.5f - 0.5f, 1e-2f);
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-2f);
    EXPECT_NEAR(hit.normal.x, -1.f, 1e-3f);
}

TEST_F(QueryTest, OverlapsSeeMovedCollidersAfterSync) {
    GameObject::Find("Solid")->transform().SetPosition({0, 20, 0});
    EXPECT_THAT(Names(Physics::OverlapSphere({0, 20, 0}, 1.f)), ElementsAre()) << "not synced yet";
    Physics::SyncTransforms();
    EXPECT_THAT(Names(Physics::OverlapSphere({0, 20, 0}, 1.f)), ElementsAre("Solid"));
}

TEST_F(QueryTest, OverlapsSeeCollidersMovedOrScaledThroughTheirParent) {
    // Colliders that did not move are skipped by the sync; a change above them still counts.
    GameObject& grid = At("Grid", {0, 0, 0});
    auto& tile = Box("Tile", {0, 0, 0});
    tile.transform().SetParent(&grid.transform(), false);
    tile.transform().SetLocalPosition({0, 30, 0});
    FixedSteps(2);
    EXPECT_THAT(Names(Physics::OverlapSphere({0, 30, 0}, 0.2f)), ElementsAre("Tile"));

    // Only the parent changes; the tile's local position stays (0, 30, 0) while its world x goes
    // from 0 to 5.
    grid.transform().SetPosition({5, 0, 0});
    Physics::SyncTransforms();
    EXPECT_THAT(Names(Physics::OverlapSphere({0, 30, 0}, 0.2f)), ElementsAre());
    EXPECT_THAT(Names(Physics::OverlapSphere({5, 30, 0}, 0.2f)), ElementsAre("Tile"));

    grid.transform().SetLocalScale({4, 1, 1});
    FixedSteps(1);
    // At four times the width the tile spans x = 3 to 7; unscaled it would end at 5.5, short of
    // the sphere's edge at 6.3.
    EXPECT_THAT(Names(Physics::OverlapSphere({6.5f, 30, 0}, 0.2f)), ElementsAre("Tile"))
        << "the box grew with its parent's scale";
}

TEST_F(QueryTest, OverlapBoxFollowsItsOrientation) {
    // A thin box turned 90 degrees about y reaches along z instead of x.
    Box("North", {0, 0, 2.2f});
    Physics::SyncTransforms();
    // These are half extents: along x the box ends at 2, short of Solid at 2.5, and once turned it
    // reaches z = 2, past North's near face at 1.7.
    const Vector3 half{2, 0.2f, 0.2f};
    EXPECT_THAT(Names(Physics::OverlapBox({0, 0, 0}, half)), ElementsAre());
    EXPECT_THAT(Names(Physics::OverlapBox({0, 0, 0}, half, Quaternion::Euler(0, 90, 0))),
                ElementsAre("North"));
}

TEST_F(QueryTest, NonAllocOverlapReusesTheCallersList) {
    std::vector<Collider*> results{nullptr, nullptr, nullptr};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({3, 0, 0}, 0.5f, results), 1);
    // Names would read through a null entry, so the call must have cut the list of three down to
    // the one result.
    EXPECT_THAT(Names(results), ElementsAre("Solid"));
}

TEST_F(QueryTest, ClosestPointAndBounds) {
    auto* solid = GameObject::Find("Solid")->GetComponent<BoxCollider>();
    EXPECT_EQ(solid->ClosestPoint({0, 0, 0}), (Vector3{2.5f, 0, 0}));
    EXPECT_EQ(solid->ClosestPoint({3.1f, 0.2f, 0}), (Vector3{3.1f, 0.2f, 0})) << "inside: the point itself";
    // Outside the box the coordinates are clamped to its faces: x = 5 becomes 3.5 and y = 5
    // becomes 0.5.
    EXPECT_EQ(solid->ClosestPoint({5, 5, 0}), (Vector3{3.5f, 0.5f, 0}));
    EXPECT_EQ(solid->bounds().center, (Vector3{3, 0, 0}));
    EXPECT_EQ(solid->bounds().size(), (Vector3{1, 1, 1}));
    auto* ball = GameObject::Find("Ball")->GetComponent<SphereCollider>();
    EXPECT_EQ(ball->ClosestPoint({12, 3, 0}), (Vector3{12, 0.5f, 0}));
}

}  // namespace
}  // namespace Engine::Testing
