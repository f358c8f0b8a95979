/*
 * Checks that the type registry can find, create and copy physics components by name, and that
 * Application::Reset puts physics back to its defaults. The registry tests use plain TEST, with no
 * test world set up, while the reset test needs PhysicsWorldTest to build its crate. Copying works
 * on components that are attached to no game object.
 */
#include <gtest/gtest.h>

#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/Joint.h"
#include "Tests/Engine/Physics/PhysicsFixture.h"

namespace Engine::Testing {
namespace {

TEST(PhysicsRegistrationTest, DataFilesCanNameEveryPhysicsComponent) {
    for (const char* name :
         {"Engine.BoxCollider", "Engine.SphereCollider", "Engine.CapsuleCollider", "Engine.MeshCollider",
          "Engine.CharacterController", "Engine.Rigidbody", "Engine.CharacterJoint", "Engine.FixedJoint"}) {
        const TypeInfo* info = TypeRegistry::Find(name);
        // This has to stop the test on an unknown name, since the lines after it read through
        // info.
        ASSERT_NE(info, nullptr) << name;
        EXPECT_FALSE(info->isAbstract()) << name;
        EXPECT_NE(dynamic_cast<Component*>(info->create().get()), nullptr) << name;
    }
    EXPECT_TRUE(TypeRegistry::Find("Engine.Collider")->isAbstract());
    EXPECT_TRUE(TypeRegistry::Find("Engine.BoxCollider")->IsA(*TypeRegistry::Find("Engine.Collider")));
}

TEST(PhysicsRegistrationTest, CopyingAuthoredFieldsCarriesTheSettings) {
    const TypeInfo* info = TypeRegistry::Find("Engine.Rigidbody");
    Rigidbody from, to;
    from.mass = 3.f;
    from.isKinematic = true;
    from.constraints = RigidbodyConstraints::FreezeRotation;
    // The destination comes first; swapped arguments would overwrite the authored values with
    // defaults.
    info->copyFields(to, from);
    EXPECT_EQ(to.mass, 3.f);
    EXPECT_TRUE(to.isKinematic);
    EXPECT_EQ(to.constraints, RigidbodyConstraints::FreezeRotation);

    BoxCollider boxFrom, boxTo;
    boxFrom.isTrigger = true;
    boxFrom.size = {1, 2, 3};
    TypeRegistry::Find("Engine.BoxCollider")->copyFields(boxTo, boxFrom);
    EXPECT_TRUE(boxTo.isTrigger);
    EXPECT_EQ(boxTo.size, (Vector3{1, 2, 3}));
}

using PhysicsResetTest = PhysicsWorldTest;

TEST_F(PhysicsResetTest, ResetEmptiesTheWorldAndRestoresDefaults) {
    Box("Crate", {0, 0, 0});
    // Gravity and the trigger switch are both moved off their defaults, so the checks after the
    // reset cannot pass by accident.
    Physics::SetGravity({0, -1, 0});
    Physics::SetQueriesHitTriggers(false);
    Application::Reset();
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 1.f));
    EXPECT_EQ(Physics::gravity(), (Vector3{0, -9.81f, 0}));
    EXPECT_TRUE(Physics::queriesHitTriggers());
}

}  // namespace
}  // namespace Engine::Testing
