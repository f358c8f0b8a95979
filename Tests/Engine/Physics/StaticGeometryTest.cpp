// Static geometry at level size: mesh colliders batched inside the world while each stays its own
// collider to queries, contacts and layers; static colliders that follow transform, layer and mesh
// changes without being polled; colliders of one body on layers of their own; one-sided mesh rays.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Engine/Core/Layers.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Tests/Engine/Physics/PhysicsFixture.h"

namespace Engine::Testing {
namespace {

using ::testing::ElementsAre;

constexpr int kOther = 8;  // a layer that does not meet the default one in these tests

// A flat square two units wide at y = 0 whose two triangles face up.
std::unique_ptr<Mesh> Plate() {
    auto mesh = std::make_unique<Mesh>("Plate");
    mesh->SetVertices({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}});
    // Corner order 0, 3, 2 makes the cross product of the two edges from corner 0 point to +y. The
    // Below helper casts downwards and mesh triangles are met from the front only, so the reverse
    // winding would hide the plates from it.
    mesh->SetTriangles({0, 3, 2, 0, 2, 1});
    return mesh;
}

// Tests pair Tile, which makes a static mesh collider, with Below, which asks what a ray from
// above meets first. The mesh is passed by reference and only its address goes to the collider, so
// the caller's local unique_ptr must keep it alive during the checks.
class StaticGeometryTest : public PhysicsWorldTest {
protected:
    MeshCollider& Tile(const std::string& name, Vector3 position, const Mesh& mesh,
                       Transform* parent = nullptr) {
        GameObject& go = Make(name, parent);
        go.transform().SetPosition(position);
        auto& tile = go.AddComponent<MeshCollider>();
        tile.SetSharedMesh(const_cast<Mesh*>(&mesh));
        return tile;
    }
    static Collider* Below(Vector3 at, int mask = Physics::DefaultRaycastLayers) {
        RaycastHit hit;
        return Physics::Raycast(at + Vector3{0, 5, 0}, {0, -1, 0}, hit, Physics::Infinity, mask)
                   ? hit.collider
                   : nullptr;
    }
    static std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
        std::vector<std::string> names;
        for (Collider* c : colliders) names.push_back(c->gameObject().name());
        return names;
    }
};

TEST_F(StaticGeometryTest, BatchedTilesAnswerQueriesAsThemselvesWithTheirOwnLayers) {
    auto plate = Plate();
    // Four tiles side by side share a square of the ground; one lies far off in a square of its own.
    std::vector<MeshCollider*> tiles;
    // Tiles are 2 wide at a spacing of 2.5, which leaves gaps of 0.5: tile i covers x from 2.5 * i
    // - 1 to 2.5 * i + 1.
    for (int i = 0; i < 4; ++i) tiles.push_back(&Tile("Tile" + std::to_string(i), {2.5f * i, 0, 0}, *plate));
    tiles[2]->gameObject().SetLayer(kOther);
    MeshCollider& far = Tile("Far", {100, 0, 40}, *plate);
    FixedSteps(1);

    for (int i = 0; i < 4; ++i) EXPECT_EQ(Below({2.5f * i, 0, 0.3f}), tiles[i]) << "tile " << i;
    EXPECT_EQ(Below({100, 0, 40}), &far);
    EXPECT_EQ(Below({5, 0, 0}, ~(1 << kOther)), nullptr) << "its own layer, masked out";
    // The sphere covers x from -0.5 to 5.5; Tile3 begins at 6.5 and stays out.
    EXPECT_THAT(Names(Physics::OverlapSphere({2.5f, 0, 0}, 3.f)), ElementsAre("Tile0", "Tile1", "Tile2"))
        << "in creation order";
    EXPECT_THAT(Names(Physics::OverlapSphere({2.5f, 0, 0}, 3.f, ~(1 << kOther))),
                ElementsAre("Tile0", "Tile1"));

    DestroyImmediate(tiles[1]->gameObject());
    // No step or sync comes between the removal and this query, so the removal itself has to take
    // the tile out of the answers.
    EXPECT_EQ(Below({2.5f, 0, 0}), nullptr) << "gone from the batch at once";
    EXPECT_EQ(Below({0, 0, 0}), tiles[0]);
    EXPECT_EQ(Below({7.5f, 0, 0}), tiles[3]);
}

TEST_F(StaticGeometryTest, ContactsWithABatchNameTheTileThatWasHit) {
    auto plate = Plate();
    auto& left = Tile("Left", {0, 0, 0}, *plate);
    auto& right = Tile("Right", {2, 0, 0}, *plate);
    Journal(left);
    Journal(right);
    // The two tiles meet at x = 1 and the ball covers 2.05 to 2.55, so it can touch Right only.
    auto& ball = Ball("Ball", {2.3f, 1.5f, 0.2f}, 0.25f);
    auto& ballLog = Journal(ball);
    Body(ball);
    FixedSteps(80);
    EXPECT_THAT(lines(), ElementsAre("Right CollisionEnter Ball", "Ball CollisionEnter Right"));
    ASSERT_EQ(ballLog.collisions.size(), 1u);
    ASSERT_FALSE(ballLog.collisions[0].contacts.empty());
    EXPECT_EQ(ballLog.collisions[0].contacts[0].otherCollider, &right);
    EXPECT_NEAR(ball.transform().position().y, 0.25f, 0.03f);

    // The tile under the ball goes: an exit, and the ball falls.
    DestroyImmediate(right.gameObject());
    // In 0.4 s of free fall the ball drops about 0.82, from 0.25 to about -0.57, so it has to
    // start falling almost at once to pass the limit below.
    FixedSteps(20);
    EXPECT_THAT(lines(), ElementsAre("Right CollisionEnter Ball", "Ball CollisionEnter Right",
                                     "Right CollisionExit Ball", "Ball CollisionExit Right"));
    EXPECT_LT(ball.transform().position().y, -0.5f);
}

TEST_F(StaticGeometryTest, StaticCollidersFollowTheirTransformLayerAndMeshAtTheNextStep) {
    auto plate = Plate();
    GameObject& root = Make("Root");
    auto& tile = Tile("Tile", {0, 0, 0}, *plate, &root.transform());
    auto& box = Box("Crate", {0, 0, 10});
    box.transform().SetParent(&root.transform());
    FixedSteps(1);
    ASSERT_EQ(Below({0, 0, 0}), &tile);
    ASSERT_EQ(Below({0, 0, 10}), &box);

    // Only the root moves; the tile and the crate keep their local positions and shift by 20 along
    // x.
    root.transform().SetPosition({20, 0, 0});
    FixedSteps(1);
    EXPECT_EQ(Below({0, 0, 0}), nullptr) << "moved with its parent";
    EXPECT_EQ(Below({20, 0, 0}), &tile);
    EXPECT_EQ(Below({20, 0, 10}), &box);

    tile.gameObject().SetLayer(kOther);
    FixedSteps(1);
    EXPECT_EQ(Below({20, 0, 0}, 1 << kOther), &tile);
    EXPECT_EQ(Below({20, 0, 0}, 1), nullptr);

    auto raised = Plate();
    std::vector<Vector3> up = raised->vertices();
    for (Vector3& v : up) v.y = 2.f;
    // The mesh is edited in place: the collider keeps the same pointer, and the change is picked
    // up at the next step.
    plate->SetVertices(up);
    FixedSteps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({20, 5, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 2.f, 1e-4f) << "the edited mesh";
}

TEST_F(StaticGeometryTest, CollidersOnTheirWayOutAreNeverBuiltIntoTheBatch) {
    auto plate = Plate();
    auto& kept = Tile("Kept", {0, 0, 0}, *plate);
    auto& dropped = Tile("Dropped", {2, 0, 0}, *plate);
    // Destroy only marks the object, which goes in the next frame, so the sync below runs while
    // the collider still exists.
    Destroy(dropped.gameObject());
    Physics::SyncTransforms();
    const PhysicsWorld& world = PhysicsWorld::Instance();
    EXPECT_GE(world.RecordOf(kept)->part, 0);
    // A part of -1 means the tile was given no place in the batch, where the kept one has an index
    // of 0 or more.
    EXPECT_EQ(world.RecordOf(dropped)->part, -1);
    const btCollisionShape* batch = world.RecordOf(kept)->chunk->shape.get();

    FixedSteps(1);  // the frame that destroys it
    EXPECT_EQ(world.RecordOf(kept)->chunk->shape.get(), batch) << "its leaving rebuilt nothing";
    EXPECT_EQ(Below({0, 0, 0}), &kept);
}

TEST_F(StaticGeometryTest, CollidersOfOneBodyMeetWhatTheirOwnLayersMeet) {
    Layers::SetCollides(0, kOther, false);
    Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject& root = At("Root", {0, 3, 0});
    GameObject& high = Make("High", &root.transform());
    high.AddComponent<SphereCollider>().SetRadius(0.5f);
    GameObject& low = Make("Low", &root.transform());
    low.transform().SetLocalPosition({0, -1, 0});
    low.SetLayer(kOther);
    low.AddComponent<SphereCollider>().SetRadius(0.5f);
    root.AddComponent<Rigidbody>();
    FixedSteps(150);
    // High's centre is at the root, so it rests with the root at 0.5. Low hangs 1 below and would
    // hold the root at 1.5 if it met the ground.
    EXPECT_NEAR(root.transform().position().y, 0.5f, 0.05f) << "resting on the high ball, the low one inside";

    RaycastHit hit;
    // The mask lets the ray pass through High and Ground to reach Low, which lies inside the
    // ground.
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, Physics::Infinity, 1 << kOther));
    EXPECT_EQ(hit.collider, low.GetComponent<SphereCollider>());
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, Physics::Infinity, 1));
    EXPECT_EQ(hit.collider, high.GetComponent<SphereCollider>());
}

TEST_F(StaticGeometryTest, ACollisionMatrixChangeReachesPairsAlreadyTouching) {
    Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    auto& ball = Ball("Ball", {0, 0.5f, 0});
    ball.gameObject().SetLayer(kOther);
    Body(ball);
    FixedSteps(30);
    ASSERT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
    Layers::SetCollides(0, kOther, false);
    FixedSteps(30);
    // Free fall over 0.6 s is about 1.8, from 0.5 to about -1.3, so the contact must be dropped
    // within a step or two of the change.
    EXPECT_LT(ball.transform().position().y, -1.f);
}

TEST_F(StaticGeometryTest, RaysMeetMeshTrianglesFromTheFrontOnly) {
    auto plate = Plate();
    auto& tile = Tile("Tile", {0, 0, 0}, *plate);
    auto& crate = Box("Crate", {5, 0, 0});
    struct Case {
        const char* what;
        Vector3 origin, direction;
        Collider* expected;
    };
    // The slanting rays cross y = 0 at x = 0, the middle of the plate, so a miss from below comes
    // from the facing and not from the aim.
    const Case cases[] = {
        {"down onto the plate's face", {0, 3, 0.2f}, {0, -1, 0}, &tile},
        {"up into the plate's back", {0, -3, 0.2f}, {0, 1, 0}, nullptr},
        {"slanting onto the face", {-2, 2, 0}, {1, -1, 0}, &tile},
        {"slanting into the back", {-2, -2, 0}, {1, 1, 0}, nullptr},
        {"a box is hit from below all the same", {5, -3, 0}, {0, 1, 0}, &crate},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = Physics::Raycast(c.origin, c.direction, hit);
        EXPECT_EQ(found ? hit.collider : nullptr, c.expected) << c.what;
        EXPECT_EQ(Physics::RaycastAll(c.origin, c.direction).size(), c.expected ? 1u : 0u) << c.what;
    }
}

}  // namespace
}  // namespace Engine::Testing
