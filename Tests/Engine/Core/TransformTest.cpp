/*
 * Checks transform arithmetic against poses worked out by hand: parent and child composition,
 * reparenting, and aiming or orbiting. Each test builds a few objects in a fresh world and
 * compares results through ExpectNear, which allows 1e-4 per axis for rounding in the rotations.
 * No frame is stepped, so poses must be right as soon as they are set.
 */
#include <gtest/gtest.h>

#include "Tests/Testing/World.h"

namespace Engine::Testing {
namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TransformTest : public World {};

TEST_F(TransformTest, ChildPointsFollowParentPoseHandChecked) {
    GameObject& parent = Make("Parent");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetRotation(Quaternion::Euler(0, 90, 0));  // forward becomes +x
    parent.transform().SetLocalScale({2, 2, 2});
    GameObject& child = Make("Child", &parent.transform());
    child.transform().SetLocalPosition({0, 0, 1});

    // The local point (0,0,1) is scaled to (0,0,2), turned to (2,0,0) and moved by 10 to give x =
    // 12.
    ExpectNear(child.transform().position(), {12, 0, 0});
    ExpectNear(child.transform().forward(), {1, 0, 0});
    ExpectNear(parent.transform().TransformPoint({0, 1, 1}), {12, 2, 0});
    ExpectNear(parent.transform().InverseTransformPoint({12, 2, 0}), {0, 1, 1});
    // A direction is turned but not scaled, so its length stays 1 under a parent scale of 2.
    ExpectNear(parent.transform().TransformDirection({0, 0, 1}), {1, 0, 0});
    // A vector ignores position but not scale: (2,0,0) turns back to (0,0,2) and is halved to
    // (0,0,1).
    ExpectNear(parent.transform().InverseTransformVector({2, 0, 0}), {0, 0, 1});
    ExpectNear(child.transform().lossyScale(), {2, 2, 2});
    Vector3 viaMatrix = parent.transform().localToWorldMatrix().MultiplyPoint3x4({0, 1, 1});
    ExpectNear(viaMatrix, {12, 2, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldOrLocalPoseAndSiblingOrder) {
    GameObject& a = Make("A");
    a.transform().SetPosition({5, 0, 0});
    GameObject& b = Make("B");
    b.transform().SetPosition({1, 2, 3});
    b.transform().SetParent(&a.transform());  // keeps world
    ExpectNear(b.transform().position(), {1, 2, 3});
    // The parent stands at x = 5, so keeping world x = 1 needs local x = 1 - 5 = -4.
    ExpectNear(b.transform().localPosition(), {-4, 2, 3});
    GameObject& c = Make("C");
    c.transform().SetPosition({1, 0, 0});
    c.transform().SetParent(&a.transform(), false);  // keeps local
    ExpectNear(c.transform().position(), {6, 0, 0});
    c.transform().SetAsFirstSibling();
    EXPECT_EQ(a.transform().GetChild(0), &c.transform());
    // Moving C to the front pushes B, which was attached first, from index 0 to 1.
    EXPECT_EQ(b.transform().GetSiblingIndex(), 1);

    a.transform().SetParent(&b.transform());  // a cycle is refused
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_TRUE(console().Contains(LogType::Error, "descendant"));
}

TEST_F(TransformTest, LookAtAndRotateAround) {
    GameObject& eye = Make("Eye");
    eye.transform().LookAt(Vector3{0, 0, -5});
    ExpectNear(eye.transform().forward(), {0, 0, -1});
    eye.transform().SetPosition({1, 0, 0});
    eye.transform().RotateAround(Vector3::zero(), Vector3::up(), 90.f);  // +x to -z in a left-handed world
    ExpectNear(eye.transform().position(), {0, 0, -1});
}

}  // namespace
}  // namespace Engine::Testing
