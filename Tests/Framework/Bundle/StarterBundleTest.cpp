/*
 * Checks a starter character, a pursuit input, a follow camera and a ragdoll trigger. The mover
 * tests feed a fixed stick through FixedInput, step the world and compare position, facing and the
 * animator's speed value. Pursuit is asked for its input directly, without a step, and the camera
 * is measured frame by frame against its speed limit. The ragdoll tests use a second fixture, in
 * which a spawned character walks into a trigger volume or a plain one is told to die.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Engine/Animation/Animator.h"
#include "Engine/Animation/AnimatorController.h"
#include "Engine/Core/Layers.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/CharacterController.h"
#include "Tests/Framework/Character/CharacterFixture.h"
#include "Z_External/QuorvelBundle/CameraController.h"
#include "Z_External/QuorvelBundle/CharacterController.h"
#include "Z_External/QuorvelBundle/CharacterInput.h"

namespace BundleTests {

// An input source that always reports the same stick.
class FixedInput : public QuorvelBundle::CharacterInput {
public:
    // Public so that a test can turn the stick between steps.
    Engine::Vector2 value = Engine::Vector2::zero();
    Engine::Vector2 GetInput() override { return value; }
};

}  // namespace BundleTests

namespace Engine::Testing {
namespace {

using BundleTests::FixedInput;
using Mover = QuorvelBundle::CharacterController;

class StarterBundleTest : public World {
protected:
    // Plain pointers to parts of one object, not to be used after that object is destroyed.
    struct Character {
        GameObject* object;
        FixedInput* input;
        CharacterController* body;
        Animator* animator;
        Mover* mover;
    };

    // A capsule character with an animator that has the speed parameter; the mover wakes at once.
    Character MakeCharacter(Vector3 at, float maxSpeed, Vector2 stick) {
        GameObject& object = Make("Hero");
        object.transform().SetPosition(at);
        auto& input = object.AddComponent<FixedInput>();
        input.value = stick;
        auto& body = object.AddComponent<CharacterController>();
        auto& animator = object.AddComponent<Animator>();
        // The fixture holds one controller, and a second call frees the previous one while the
        // animator was given a raw pointer to it. An earlier character must therefore be gone
        // before another is made.
        controller = std::make_unique<AnimatorController>("Hero");
        controller->AddParameter("MoveSpeed", AnimatorControllerParameterType::Float);
        animator.SetRuntimeAnimatorController(controller.get());
        auto& mover = object.AddComponent<Mover>();
        // Set after the mover has woken, so the tests rely on the speed being read at each use and
        // not stored at wake.
        mover.maxSpeed = maxSpeed;
        return {&object, &input, &body, &animator, &mover};
    }
    void AddFloor() {
        auto& floor = Make("Ground").AddComponent<BoxCollider>();
        // The box is 1 high and centred at -0.5, which puts its top at y = 0.
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.SetSize({200, 1, 200});
    }
    std::unique_ptr<AnimatorController> controller;
};

TEST_F(StarterBundleTest, AirborneCharacterFallsFasterEachFrameAndKeepsItsFacing) {
    // Starts 50 up with no floor, so it stays in the air for all six frames.
    Character hero = MakeCharacter({0, 50, 0}, 4.f, {1, 0});
    const float dt = kFrameTime;
    const float g = hero.mover->gravity;
    Vector3 before = hero.object->transform().position();
    for (int n = 0; n < 6; ++n) {
        Step(1, dt);
        const Vector3 now = hero.object->transform().position();
        // The sideways move is scaled by the frame time; the fall is a displacement that grows by g x dt.
        EXPECT_NEAR(now.x - before.x, 4.f * dt, 1e-4f) << "frame " << n;
        // The first frame drops 1 * g * dt and the sixth 6 * g * dt, together 21 * g * dt.
        EXPECT_NEAR(now.y - before.y, -(n + 1) * g * dt, 1e-4f) << "frame " << n;
        EXPECT_NEAR(hero.mover->GravityMove().y, -(n + 1) * g * dt, 1e-5f);
        EXPECT_FALSE(hero.body->isGrounded());
        EXPECT_LT(Quaternion::Angle(hero.object->transform().rotation(), Quaternion::identity()), 1e-3f)
            << "an airborne character does not turn";
        before = now;
    }
    EXPECT_TRUE(console().Contains(LogType::Log, "not grounded"));
}

TEST_F(StarterBundleTest, GroundedCharacterFacesItsMoveAndItsFallRestartsFromOneFrameOfGravity) {
    AddFloor();
    Character hero = MakeCharacter({0, 1.5f, 0}, 3.f, {0, 0});
    Step(30);  // falls onto the floor
    ASSERT_TRUE(hero.body->isGrounded());
    // After 30 frames the fall is back to a single g * dt. If it kept adding up on the ground, the
    // character would drop at high speed on leaving an edge.
    EXPECT_NEAR(hero.mover->GravityMove().y, -hero.mover->gravity * kFrameTime, 1e-5f);

    struct Case {
        Vector2 stick;
        Vector3 facing;
    };
    // Stick x maps to world x and stick y to world z. The diagonal stick moves at 0.5 * 3 = 1.5
    // units per second on each axis, while its expected facing has length 1.
    const std::vector<Case> cases = {
        {{1, 0}, {1, 0, 0}}, {{0, -1}, {0, 0, -1}}, {{-0.5f, 0.5f}, Vector3(-1, 0, 1).normalized()}};
    for (const Case& c : cases) {
        hero.input->value = c.stick;
        const Vector3 before = hero.object->transform().position();
        // One step has to complete the whole turn, since the facing is compared right after it.
        Step();
        const Vector3 moved = hero.object->transform().position() - before;
        EXPECT_LT(Vector3::Distance(hero.object->transform().forward(), c.facing), 1e-3f);
        EXPECT_NEAR(moved.x, c.stick.x * 3.f * kFrameTime, 1e-3f);
        EXPECT_NEAR(moved.z, c.stick.y * 3.f * kFrameTime, 1e-3f);
        EXPECT_TRUE(hero.body->isGrounded());
    }
    // Standing still keeps the last facing.
    const Vector3 facing = hero.object->transform().forward();
    // A zero move has no direction to face, so the rotation must be left alone.
    hero.input->value = Vector2::zero();
    Step();
    EXPECT_LT(Vector3::Distance(hero.object->transform().forward(), facing), 1e-4f);
}

TEST_F(StarterBundleTest, MoveSpeedIsTheShareOfTheTopSpeedAndNeverNaN) {
    struct Case {
        float maxSpeed;
        Vector2 stick;
        float moveSpeed;
    };
    // The stick (0.3, 0.4) has length 0.5, which gives 2 / 4 = 0.5. A top speed of 0 would make
    // the share 0 / 0, so it has to be handled apart; a negative top speed also reports 0.
    const std::vector<Case> cases = {{4.f, {1, 0}, 1.f},
                                     {4.f, {0.3f, 0.4f}, 0.5f},
                                     {4.f, {0, 0}, 0.f},
                                     {0.f, {1, 0}, 0.f},
                                     {-2.f, {1, 0}, 0.f}};
    for (const Case& c : cases) {
        Character hero = MakeCharacter({0, 50, 0}, c.maxSpeed, c.stick);
        EXPECT_EQ(hero.animator->GetFloat("MoveSpeed"), 0.f) << "reset when it wakes";
        Step();
        const float value = hero.animator->GetFloat("MoveSpeed");
        EXPECT_FALSE(std::isnan(value));
        EXPECT_NEAR(value, c.moveSpeed, 1e-5f) << "max speed " << c.maxSpeed;
        // The move vector is a speed without the frame time: stick (0.3, 0.4) at 4 gives (1.2, 0,
        // 1.6). A negative top speed passes through and gives (-2, 0, 0), although the animator
        // value is 0.
        const Vector3 move = hero.mover->GetMoveVector(c.stick);
        EXPECT_EQ(move, Vector3(c.stick.x * c.maxSpeed, 0, c.stick.y * c.maxSpeed));
        // Removes this character, with a step to carry out the destruction, before the next one
        // replaces the shared controller.
        Destroy(*hero.object);
        Step();
    }
}

TEST_F(StarterBundleTest, PursuitHeadsForTheTargetOnTheGroundAlongTheSlowDownCurve) {
    struct Case {
        const char* name;
        Vector3 pursuer;
        Vector3 target;
        float maxSpeedDistance;
        float stoppingDistance;
        Vector2 input;
    };
    // The curve climbs from 0 at the stop to 1 at the full-speed distance.
    const std::vector<Case> cases = {
        {"far away", {0, 0, 0}, {0, 0, 20}, 4.f, 1.f, {0, 1}},
        {"half way", {0, 0, 0}, {3, 0, 0}, 4.f, 1.f, {0.5f, 0}},
        {"at the stop", {0, 0, 0}, {-1, 0, 0}, 4.f, 1.f, {0, 0}},
        {"straight above", {2, 0, 2}, {2, 5, 2}, 4.f, 1.f, {0, 0}},
        {"no distance scale", {0, 0, 0}, {0, 0, 10}, 0.f, 1.f, {0, 0}},
    };
    for (const Case& c : cases) {
        auto& target = Make("Target");
        target.transform().SetPosition(c.target);
        auto& pursuit = Make("Pursuer").AddComponent<QuorvelBundle::PursuitInput>();
        pursuit.transform().SetPosition(c.pursuer);
        pursuit.target = &target.transform();
        pursuit.maxSpeedDistance = c.maxSpeedDistance;
        pursuit.stoppingDistance = c.stoppingDistance;
        pursuit.slowDownCurve = AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
        // Called without a step, so the result depends on the values set just above.
        const Vector2 input = pursuit.GetInput();
        EXPECT_FALSE(std::isnan(input.x) || std::isnan(input.y)) << c.name;
        EXPECT_NEAR(input.x, c.input.x, 1e-4f) << c.name;
        EXPECT_NEAR(input.y, c.input.y, 1e-4f) << c.name;
    }
}

TEST_F(StarterBundleTest, CameraEasesTowardsItsTargetWithinItsTopSpeed) {
    auto& target = Make("Target");
    target.transform().SetPosition({10, 0, 0});
    auto& camera = Make("Camera").AddComponent<QuorvelBundle::CameraController>();
    camera.offsetPosition = {0, 5, -5};
    camera.offsetRotation = {30, 0, 0};
    const Quaternion authored = Quaternion::Euler(0, 45, 0);
    camera.transform().SetRotation(authored);

    // The default top speed of 0 keeps it in place.
    camera.followTarget = &target.transform();
    Step(10);
    EXPECT_EQ(camera.transform().position(), Vector3::zero());

    camera.maxFollowSpeed = 20.f;
    // Target (10, 0, 0) plus offset (0, 5, -5). The offset is taken in world axes, not turned by
    // the camera's 45 degree yaw. The way is about 12.25 units, at least 0.61 s at speed 20.
    const Vector3 goal{10, 5, -5};
    Vector3 before = camera.transform().position();
    float previousGap = Vector3::Distance(before, goal);
    for (int i = 0; i < 120; ++i) {
        Step();
        const Vector3 now = camera.transform().position();
        EXPECT_LE(Vector3::Distance(now, before), 20.f * kFrameTime + 1e-4f) << "frame " << i;
        const float gap = Vector3::Distance(now, goal);
        // The gap may not grow, which rules out overshooting the goal and swinging back.
        EXPECT_LE(gap, previousGap + 1e-5f) << "frame " << i;
        previousGap = gap;
        before = now;
    }
    EXPECT_LT(previousGap, 0.05f);
    EXPECT_LT(Quaternion::Angle(camera.transform().rotation(), authored), 1e-3f) << "the rotation is kept";

    // An edit snaps it onto the target with the offset rotation.
    target.transform().SetPosition({-3, 0, 4});
    // Called by hand in place of an edit. The jump ignores the speed limit and lands on (-3, 0, 4)
    // + (0, 5, -5) = (-3, 5, -1).
    camera.OnValidate();
    EXPECT_LT(Vector3::Distance(camera.transform().position(), Vector3(-3, 5, -1)), 1e-5f);
    EXPECT_LT(Quaternion::Angle(camera.transform().rotation(), Quaternion::Euler(30, 0, 0)), 1e-3f);

    // Without a target it complains every frame and stays.
    camera.followTarget = nullptr;
    const Vector3 still = camera.transform().position();
    Step(3);
    // Three steps must give exactly three errors, so this also shows that the earlier part of the
    // test logged none.
    EXPECT_EQ(console().Messages(LogType::Error).size(), 3u);
    EXPECT_EQ(camera.transform().position(), still);
}

class StarterBundleRagdollTest : public CharacterWorld {};

TEST_F(StarterBundleRagdollTest, TriggerKillsTheCharacterOnceAndLeavesItARagdoll) {
    GameObject& hero = Spawn("Characters/RagdollHumanoid");
    // The capsule does not collide with the character's own body parts.
    constexpr int kBodyLayer = 8;
    // The argument true takes in inactive children as well. The root is skipped because it carries
    // the capsule and has to keep colliding with the rest of the world.
    for (Transform* child : hero.transform().GetComponentsInChildren<Transform>(true))
        if (child != &hero.transform()) child->gameObject().SetLayer(kBodyLayer);
    Layers::SetCollides(0, kBodyLayer, false);
    hero.transform().SetPosition({0, 0.1f, 0});
    auto& input = hero.AddComponent<BundleTests::FixedInput>();
    input.value = {0, 1};
    auto& body = hero.AddComponent<CharacterController>();
    body.SetCenter({0, 1, 0});
    auto& mover = hero.AddComponent<Mover>();
    mover.maxSpeed = 6.f;
    Animator* animator = hero.GetComponent<Animator>();
    auto* character = hero.GetComponent<Quorvel::Character::RiggedCharacter>();
    ASSERT_NE(character, nullptr);
    ASSERT_NE(animator, nullptr);

    auto& volume = Make("Spikes").AddComponent<BoxCollider>();
    volume.SetIsTrigger(true);
    volume.SetSize({10, 4, 1});
    // The volume is 1 deep, so it spans z from 7.5 to 8.5. The capsule's front touches it while
    // the origin is still short of 7.5, hence the window checked below.
    volume.transform().SetPosition({0, 2, 8});
    volume.gameObject().AddComponent<QuorvelBundle::RagdollTrigger>();

    Step(30);
    EXPECT_FALSE(character->IsRagdoll()) << "still on its way";
    Step(60);
    EXPECT_TRUE(character->IsRagdoll());
    // Mover, body, input and animator must all be off, or they would go on driving the character
    // against its ragdoll.
    EXPECT_FALSE(mover.enabled());
    EXPECT_FALSE(body.enabled());
    EXPECT_FALSE(input.enabled());
    EXPECT_FALSE(animator->enabled());
    const float stoppedAt = hero.transform().position().z;
    EXPECT_GT(stoppedAt, 6.5f);
    EXPECT_LT(stoppedAt, 7.5f) << "it stops as it dies, on the volume's edge";
    Step(10);
    // Compared exactly, because nothing may move the root any more, not even by a rounding step.
    EXPECT_EQ(hero.transform().position().z, stoppedAt);

    // A second death changes nothing.
    mover.Die();
    EXPECT_TRUE(character->IsRagdoll());
    EXPECT_FALSE(mover.enabled());
    EXPECT_FALSE(body.enabled());
    EXPECT_TRUE(console().Messages(LogType::Error).empty());
}

TEST_F(StarterBundleRagdollTest, DeathWithoutARiggedCharacterIsReportedAndChangesNothing) {
    GameObject& plain = Make("Plain");
    plain.AddComponent<BundleTests::FixedInput>();
    auto& body = plain.AddComponent<CharacterController>();
    auto& mover = plain.AddComponent<Mover>();
    mover.Die();
    // Comparing the whole list demands this one error and no other. Mover and body stay enabled,
    // so the rigged character has to be looked up before anything is switched off.
    EXPECT_EQ(console().Messages(LogType::Error),
              std::vector<std::string>{"No riggedCharacter setup on character"});
    EXPECT_TRUE(mover.enabled());
    EXPECT_TRUE(body.enabled());
}

}  // namespace
}  // namespace Engine::Testing
