// The developer visualisers and testers: the hero's stat labels, an opponent's state text, the combatant
// list, the math test's colours, path colours and line, the projected points and sphere, the collider copies
// and their colours, the drawn colliders, the equipment cycle and the inventory keys.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Input/InputScript.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/MeshCollider.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/Debug.h"
#include "Engine/Rendering/Graphics.h"
#include "Engine/Rendering/ImmediateMode.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/UI/UIText.h"
#include "Game/Debug/ColliderVisualisers.h"
#include "Game/Debug/DevUprgadeManager.h"
#include "Game/Debug/ShapeVisualisers.h"
#include "Game/Debug/StateVisualisers.h"
#include "Game/Debug/Testers.h"
#include "Tests/Game/Characters/OpponentWorld.h"
#include "Z_External/QuorvelFramework/Colors/ColorSetup.h"

namespace CharacterTesting {
namespace {

using Engine::Color;
using Engine::Quaternion;
using Engine::Vector3;

// Runs the developer visualisers for a few frames and reads what they leave behind: labels and
// lines of the immediate mode, gizmo shapes, drawn meshes, generated objects and changed texts. A
// typical test adds a component, fills its fields, takes a Step and inspects the record of that
// frame. Rules that need no frame, such as status colours, shape placement or the next tester, are
// asked through static functions with tables of cases. ExpectColor compares colours by channel
// with a small tolerance, since they are floats.
void ExpectColor(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-6f);
    EXPECT_NEAR(actual.g, expected.g, 1e-6f);
    EXPECT_NEAR(actual.b, expected.b, 1e-6f);
    EXPECT_NEAR(actual.a, expected.a, 1e-6f);
}

class VisualisersTest : public OpponentWorld {};

TEST_F(VisualisersTest, HeroStatsAreEightLabelsDownTheLeftEdge) {
    PlayerCharacter& hero = MakeStillHero();
    // Get creates the holder if there is none. The value is set before the frame is drawn, so that
    // the eighth line can show it.
    DevUprgadeManager::Get().projectileSpeedUpgrade = 2.5f;
    Make("Stats").AddComponent<PlayerStatsDebug>().player = &hero;
    Step();
    const std::vector<std::string> lines = PlayerStatsDebug::StatLines(hero);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "AttackSpeed = " + Engine::Text::General(hero.AttackSpeed()));
    EXPECT_EQ(lines[4], "MaxHealth = " + Engine::Text::General(hero.MaxHealth()));
    EXPECT_EQ(lines[7], "Projectile Speed = 2.5");
    const std::vector<Engine::ImmediateLabel>& labels = Engine::ImmediateMode::labels();
    // The record holds a single frame, so eight labels mean one per line and none left from
    // earlier.
    ASSERT_EQ(labels.size(), 8u);
    for (size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(labels[i].text, lines[i]);
        EXPECT_FLOAT_EQ(labels[i].position.x, 0.f);
        // The tops run from 40 to 180 in steps of 20. The rectangles are 80 high and therefore
        // overlap, but the texts at their tops do not depend on that height.
        EXPECT_FLOAT_EQ(labels[i].position.y, 40.f + 20.f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(labels[i].position.width, 200.f);
        EXPECT_FLOAT_EQ(labels[i].position.height, 80.f);
    }
}

TEST_F(VisualisersTest, OpponentStateTextFollowsItsStateMachine) {
    OpponentParts parts = MakeOpponentParts("Bandit", {});
    auto& text = Make("Label").AddComponent<Engine::TextMesh>();
    auto& debug = Make("StateDebug").AddComponent<OpponentStateDebug>();
    debug.characterController = parts.brain;
    debug.debugText = &text;
    Step(2);
    ASSERT_NE(parts.brain->StateMachine(), nullptr);
    // Compared with the machine's own answer and not with a fixed name, so the test holds
    // whichever state the opponent is in.
    EXPECT_EQ(text.text, parts.brain->StateMachine()->CurrentStateTypeName());
    // Two empty strings would also have been equal, so this makes sure that a state was really
    // written.
    EXPECT_FALSE(text.text.empty());
}

TEST_F(VisualisersTest, CombatantListFollowsTheCurrentCombat) {
    GameObject& list = Make("List");
    GameObject& line = GameObject::CreateTemplate("Line");
    // The display is a copy of this template, and the character's name is written into its text
    // component.
    line.AddComponent<Engine::UIText>();
    auto& debug = Make("CombatDebug").AddComponent<CombatManagerDebug>();
    debug.verticalLayoutGroup = &list;
    debug.combattantDisplayPrefab = &line;
    Game::Character& first = MakeCharacter("First", {});
    Game::Character& second = MakeCharacter("Second", {5.f, 0.f, 0.f});
    combat->AddCombatant(first);
    combat->AddCombatant(second);
    Step();
    ASSERT_EQ(debug.DisplayCount(), 2);
    ASSERT_NE(debug.DisplayOf(second), nullptr);
    EXPECT_EQ(debug.DisplayOf(second)->GetComponent<Engine::UIText>()->text, "Second");
    // Counts the real children as well as the display's own record, so an object that was
    // forgotten but not destroyed would be noticed.
    EXPECT_EQ(list.transform().childCount(), 2);
    combat->RemoveCombatant(first);
    // Two frames: the list has to notice that the character left, and the destroyed display has to
    // be gone from its parent.
    Step(2);
    EXPECT_EQ(debug.DisplayOf(first), nullptr);
    EXPECT_EQ(list.transform().childCount(), 1) << "the display of a character that left is destroyed";
    StepSeconds(1.5f);
    combat->RemoveCombatant(second);  // the combat ends
    Step(2);
    EXPECT_EQ(debug.DisplayCount(), 0);
    EXPECT_EQ(list.transform().childCount(), 0);
}

// Checks that a line is green when it is parallel to the given direction, whichever way it points
// and wherever it starts, and red otherwise. With an eps of 0.01 the line to (0.1, 0, 1) still
// passes, as its cosine to the axis is about 0.995; the line to (1, 0, 1), with about 0.707, does
// not.
TEST_F(VisualisersTest, VectorOrientationIsGreenAlongItsAxisAndRedAcross) {
    struct Case {
        Vector3 direction, start, end;
        float eps;
        bool green;
    };
    const std::vector<Case> cases = {
        {{0.f, 0.f, 1.f}, {0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, 0.f, true},   // opposite counts as the same axis
        {{0.f, 0.f, 1.f}, {1.f, 0.f, 3.f}, {1.f, 0.f, -2.f}, 0.f, true},  // parallel, off the origin
        {{0.f, 0.f, 1.f}, {0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, 0.f, false},  // across
        {{0.f, 0.f, 1.f}, {0.f, 0.f, 0.f}, {0.1f, 0.f, 1.f}, 0.01f, true},
        {{0.f, 0.f, 1.f}, {0.f, 0.f, 0.f}, {1.f, 0.f, 1.f}, 0.01f, false},
    };
    auto& debugger = Make("Math").AddComponent<MathLibDebugger>();
    debugger.mathTest = MathLibDebugger::TestType::VectorOrientation;
    Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end.x);
        debugger.vectorOrientation.direction = c.direction;
        debugger.vectorOrientation.start = c.start;
        debugger.vectorOrientation.end = c.end;
        debugger.vectorOrientation.eps = c.eps;
        // Drawn shapes pile up until they are cleared. Without this, the count of three would fail
        // from the second case on.
        Engine::Gizmos::Clear();
        debugger.OnDrawGizmos();
        const std::vector<Engine::GizmoShape>& drawn = Engine::Gizmos::drawn();
        ASSERT_EQ(drawn.size(), 3u);
        ExpectColor(drawn[0].color, Color::grey());
        // The grey shape shows the direction itself, stretched to a length of 100 from the origin,
        // so it is the same in each case.
        EXPECT_NEAR(drawn[0].b.z, 100.f, 1e-4f);
        ExpectColor(drawn[1].color, c.green ? Color::green() : Color::red());
        EXPECT_EQ(drawn[2].kind, Engine::GizmoKind::Cube);
        EXPECT_NEAR(drawn[2].b.x, 0.05f, 1e-6f);
    }
    EXPECT_EQ(debugger.MathTests().size(), 1u) << "the test is registered once however often it draws";
    // The debugger is still there with its registered test, so an empty record shows that the
    // choice alone decides what is drawn.
    debugger.mathTest = MathLibDebugger::TestType::None;
    Engine::Gizmos::Clear();
    debugger.OnDrawGizmos();
    EXPECT_TRUE(Engine::Gizmos::drawn().empty()) << "only the chosen test draws";
}

TEST_F(VisualisersTest, PathColoursAndTheAgentsLine) {
    using Status = Engine::NavMeshPathStatus;
    ExpectColor(Dev::AI::NavmeshAgentDebugger::PathColor(Status::PathInvalid), Color::red());
    // The partial path has a yellow of its own, so its channels are given here as numbers.
    ExpectColor(Dev::AI::NavmeshAgentDebugger::PathColor(Status::PathPartial),
                {1.f, 0.92156863f, 0.015686275f, 1.f});
    ExpectColor(Dev::AI::NavmeshAgentDebugger::PathColor(Status::PathComplete), Color::green());
    GameObject& walker = Make("Walker");
    // The agent gets no destination and so has no path. The line renderer is still added, with its
    // widths and material, but holds no points.
    walker.AddComponent<Engine::NavMeshAgent>();
    walker.AddComponent<Dev::AI::NavmeshAgentDebugger>();
    Step();
    auto* line = walker.GetComponent<Engine::LineRenderer>();
    ASSERT_NE(line, nullptr) << "the line renderer is added when drawing at run time";
    EXPECT_FLOAT_EQ(line->startWidth, 0.15f);
    EXPECT_FLOAT_EQ(line->endWidth, 0.15f);
    EXPECT_NE(line->sharedMaterial(), nullptr);
    EXPECT_EQ(line->positionCount(), 0) << "no path, nothing drawn";
}

// Adds a camera at z = -10 that looks along +z and a projection component that uses it. Points at
// z = 0 are thus 10 units ahead, while a centre at z = -30 lies 20 units behind.
class ProjectionTest : public VisualisersTest {
protected:
    void SetUp() override {
        VisualisersTest::SetUp();
        GameObject& eye = Make("Eye");
        eye.transform().SetPosition({0.f, 0.f, -10.f});
        camera = &eye.AddComponent<Engine::Camera>();
        debug = &Make("Projection").AddComponent<CameraProjectionDebug>();
        // The camera is assigned before the first frame, so the component never runs without one
        // here.
        debug->cam = camera;
        Step();
    }
    Engine::Camera* camera = nullptr;
    CameraProjectionDebug* debug = nullptr;
};

TEST_F(ProjectionTest, PointsAreRedSquaresWithTheScreenHeightFlipped) {
    debug->projectedCorners = {{0.f, 0.f, 0.f}, {1.f, 2.f, 0.f}};
    Step();
    const std::vector<Engine::ImmediateLabel>& labels = Engine::ImmediateMode::labels();
    ASSERT_EQ(labels.size(), 2u);
    for (size_t i = 0; i < labels.size(); ++i) {
        const Vector3 screen = camera->WorldToScreenPoint(debug->projectedCorners[i]);
        // The squares are 10 pixels wide and centred on the point, so their corner lies 5 pixels
        // before it.
        EXPECT_NEAR(labels[i].position.x, screen.x - 5.f, 1e-3f);
        // Screen points count their height from the bottom, labels from the top. In a view 600
        // pixels high, a point at height 400 has its square start at 600 - 400 - 5 = 195.
        EXPECT_NEAR(labels[i].position.y, static_cast<float>(camera->pixelHeight()) - screen.y - 5.f, 1e-3f);
        EXPECT_FLOAT_EQ(labels[i].position.width, 10.f);
        ExpectColor(labels[i].color, Color::red());
    }
}

TEST_F(ProjectionTest, TheSphereIsTwoCirclesOfOneSegmentMoreThanItsCountInFrontOfTheCamera) {
    struct Case {
        const char* name;
        Vector3 center;
        int segments;
        size_t lines;
    };
    // Two circles of n + 1 segments make 2 * (n + 1) lines: 18 for 8, 130 for 64 and none for -1.
    // A sphere behind the camera gives none, whatever its count.
    for (const Case& c : std::vector<Case>{{"ahead", {0.f, 0.f, 5.f}, 8, 18},
                                           {"ahead, finer", {0.f, 0.f, 5.f}, 64, 130},
                                           {"negative count", {0.f, 0.f, 5.f}, -1, 0},
                                           {"behind the camera", {0.f, 0.f, -30.f}, 8, 0}}) {
        SCOPED_TRACE(c.name);
        debug->drawBoundingSphere = true;
        debug->bounds = Engine::Bounds(c.center, {2.f, 2.f, 2.f});
        debug->numSegments = c.segments;
        // The same component draws each case again, and the record holds just the latest frame:
        // 130 lines follow the 18, not 148.
        Step();
        const std::vector<Engine::ImmediateLine>& lines = Engine::ImmediateMode::lines();
        EXPECT_EQ(lines.size(), c.lines);
        for (const Engine::ImmediateLine& line : lines) {
            // The lines are already projected and lie in pixels, not in world units.
            EXPECT_EQ(line.space, Engine::ImmediateSpace::Pixels);
            ExpectColor(line.color, Color::green());
        }
    }
    EXPECT_NE(debug->LineMaterial(), nullptr);
}

// Checks how a collider is turned into a primitive with position, scale and rotation. A box takes
// over its centre and size; a sphere is scaled by its diameter, so a radius of 1.5 gives 3. The
// capsule primitive is 2 high and 1 wide, so a height of 3 and a radius of 0.5 give 1.5 along y
// and 1 across.
TEST_F(VisualisersTest, ColliderShapesGiveTheirDisplayPlacement) {
    GameObject& holder = Make("Holder");
    auto& box = holder.AddComponent<Engine::BoxCollider>();
    box.center = {1.f, 2.f, 3.f};
    box.size = {2.f, 4.f, 6.f};
    auto& sphere = holder.AddComponent<Engine::SphereCollider>();
    sphere.radius = 1.5f;
    struct Case {
        const char* name;
        // The axis the capsule lies along: 0 for x, 1 for y, 2 for z. The primitive stands along
        // y, so the other two need a quarter turn, about z for x and about x for z.
        int direction;
        float radius, height;
        Vector3 scale;
        Quaternion rotation;
    };
    // One result object is used for all the shapes. The asserts on the return value matter for
    // that reason: after a refusal the checks would read the previous shape.
    ColliderDisplay shown;
    ASSERT_TRUE(ColliderDisplay::Of(box, shown));
    EXPECT_EQ(shown.primitive, Engine::PrimitiveType::Cube);
    EXPECT_EQ(shown.position, (Vector3{1.f, 2.f, 3.f}));
    EXPECT_EQ(shown.scale, (Vector3{2.f, 4.f, 6.f}));
    ASSERT_TRUE(ColliderDisplay::Of(sphere, shown));
    EXPECT_EQ(shown.primitive, Engine::PrimitiveType::Sphere);
    EXPECT_EQ(shown.scale, (Vector3{3.f, 3.f, 3.f}));
    for (const Case& c :
         std::vector<Case>{{"along x", 0, 0.5f, 3.f, {1.f, 1.5f, 1.f}, Quaternion::Euler(0.f, 0.f, 90.f)},
                           {"along y", 1, 0.5f, 3.f, {1.f, 1.5f, 1.f}, Quaternion::identity()},
                           {"along z", 2, 0.5f, 3.f, {1.f, 1.5f, 1.f}, Quaternion::Euler(90.f, 0.f, 0.f)},
                           {"shorter than wide", 1, 1.f, 1.f, {2.f, 1.f, 2.f}, Quaternion::identity()}}) {
        SCOPED_TRACE(c.name);
        GameObject& object = Make("Capsule");
        auto& capsule = object.AddComponent<Engine::CapsuleCollider>();
        capsule.direction = c.direction;
        capsule.radius = c.radius;
        // In the last case the height of 1 is less than the diameter of 2. A capsule cannot be
        // shorter than its two caps, so it counts as 2 high and gets a y scale of 1.
        capsule.height = c.height;
        ASSERT_TRUE(ColliderDisplay::Of(capsule, shown));
        EXPECT_EQ(shown.primitive, Engine::PrimitiveType::Capsule);
        EXPECT_NEAR(shown.scale.x, c.scale.x, 1e-6f);
        EXPECT_NEAR(shown.scale.y, c.scale.y, 1e-6f);
        // The angle between the rotations is compared and not their components, because a
        // quaternion and its negative describe the same rotation.
        EXPECT_NEAR(Quaternion::Angle(shown.rotation, c.rotation), 0.f, 1e-3f);
    }
}

// Two questions give four colours. An enabled collider is green when a body can move it and blue
// otherwise; a disabled one is violet or red in the same way. A kinematic body counts like no body
// at all.
TEST_F(VisualisersTest, ColliderStatusColoursByEnabledAndMoving) {
    GameObject& body = Make("Body");
    auto& rigidbody = body.AddComponent<Engine::Rigidbody>();
    struct Case {
        bool enabled;
        const Engine::Rigidbody* body;
        bool kinematic;
        Color color;
    };
    for (const Case& c : std::vector<Case>{{true, nullptr, false, Color::blue()},
                                           {true, &rigidbody, true, Color::blue()},
                                           {true, &rigidbody, false, Color::green()},
                                           {false, nullptr, false, Color::red()},
                                           {false, &rigidbody, true, Color::red()},
                                           {false, &rigidbody, false, Quorvel::Colors::Colors::BlueViolet}}) {
        // Set before the colour is asked, since the function reads the state from the body it is
        // given. In the cases with a null body the value has no influence.
        rigidbody.isKinematic = c.kinematic;
        ExpectColor(ColliderStatusDebug::StatusColor(c.enabled, c.body), c.color);
    }
}

TEST_F(VisualisersTest, ColliderStatusBuildsAColouredCopyAndWarnsAwayFromItsCollider) {
    GameObject& crate = Make("Crate");
    auto& box = crate.AddComponent<Engine::BoxCollider>();
    box.center = {0.f, 1.f, 0.f};
    box.size = {2.f, 2.f, 2.f};
    // The status sits on another object than the collider on purpose: this is what brings up the
    // warning checked at the end.
    auto& status = Make("Status").AddComponent<ColliderStatusDebug>();
    status.debuggedCollider = &box;
    Step(2);
    GameObject* copy = nullptr;
    // The copy is a generated child of the collider's object, and its name ends in that object's
    // name, so it is searched there.
    for (int i = 0; i < crate.transform().childCount(); ++i)
        if (crate.transform().GetChild(i)->gameObject().name() == "Generated_ColliderDisplay_Crate")
            copy = &crate.transform().GetChild(i)->gameObject();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<Engine::Collider>(), nullptr) << "the copy takes no part in the physics";
    // The copy is larger than the collider by a thousandth, so its faces do not coincide with
    // those of a mesh of the collider's size.
    EXPECT_NEAR(copy->transform().localScale().x, 2.f * 1.001f, 1e-5f);
    EXPECT_EQ(copy->transform().localPosition(), (Vector3{0.f, 1.f, 0.f}));
    ExpectColor(status.RendererDisplay()->material()->color(), Color::blue());
    // Switched off after the copy was made: the colour must follow on the next frame without a new
    // copy.
    box.SetEnabled(false);
    Step();
    ExpectColor(status.RendererDisplay()->material()->color(), Color::red());
    EXPECT_TRUE(
        console().Contains(Engine::LogType::Warning,
                           "Debug Status : The collider Crate - and the ColliderStatusDebug Status are not "
                           "in the same objects, it will not listen the collisions"));
}

TEST_F(VisualisersTest, EverySolidColliderIsDrawnEachFrame) {
    GameObject& crate = Make("Crate");
    crate.transform().SetPosition({3.f, 0.f, 0.f});
    crate.AddComponent<Engine::BoxCollider>().size = {2.f, 1.f, 1.f};
    GameObject& ball = Make("Ball");
    // An uneven scale: a sphere collider stays round and takes the largest of the three factors,
    // here 3, as the checks below show.
    ball.transform().SetLocalScale({1.f, 3.f, 2.f});
    ball.AddComponent<Engine::SphereCollider>().radius = 1.f;
    Make("Zone").AddComponent<Engine::BoxCollider>().isTrigger = true;
    Engine::Material material;
    Make("Colliders").AddComponent<DebugColliders>().m_ColliderMaterial = &material;
    // Two frames draw two colliders each, yet two draws are expected, because the record holds the
    // latest frame alone.
    Step(2);
    const std::vector<Engine::MeshDraw>& drawn = Engine::Graphics::drawnMeshes();
    ASSERT_EQ(drawn.size(), 2u) << "the trigger is skipped";
    int spheres = 0;
    for (const Engine::MeshDraw& draw : drawn) {
        EXPECT_EQ(draw.material.get(), &material);
        // The mesh is compared by address, which works because the primitive mesh of a kind is one
        // common object.
        if (draw.mesh.get() == &Engine::PrimitiveMesh(Engine::PrimitiveType::Sphere)) {
            ++spheres;
            // Diameter 2 in a frame scaled by 3 on every axis.
            const Vector3 onX = draw.matrix.MultiplyVector({1.f, 0.f, 0.f});
            // Along z the ball's own scale is 2, which would give 4. The expected 6 is 2 * 1 * 3,
            // so the largest factor counts here too.
            const Vector3 onZ = draw.matrix.MultiplyVector({0.f, 0.f, 1.f});
            EXPECT_NEAR(onX.magnitude(), 6.f, 1e-4f);
            EXPECT_NEAR(onZ.magnitude(), 6.f, 1e-4f);
        } else {
            // The other draw is the crate: its origin lands on the object's position at x = 3, and
            // its x axis has the box's width of 2.
            EXPECT_NEAR(draw.matrix.MultiplyPoint({0.f, 0.f, 0.f}).x, 3.f, 1e-5f);
            EXPECT_NEAR(draw.matrix.MultiplyVector({1.f, 0.f, 0.f}).x, 2.f, 1e-5f);
        }
    }
    EXPECT_EQ(spheres, 1);
}

// Checks first the choice of the next tester and then the running cycle. From 2 of three it wraps
// round to 0; from 0 with 1 disabled it goes to 2. A single enabled tester follows itself, with
// none enabled the index stays where it is, and an empty list gives -1.
TEST_F(VisualisersTest, TheAttachCycleSkipsDisabledTesters) {
    using Tester = DebugAttachScript::EquipmentTester;
    struct Case {
        std::vector<bool> enabled;
        int current;
        int next;
    };
    for (const Case& c : std::vector<Case>{{{true, true, true}, 0, 1},
                                           {{true, true, true}, 2, 0},
                                           {{true, false, true}, 0, 2},
                                           {{false, true}, 1, 1},
                                           {{false, false}, 0, 0},
                                           {{false}, 0, 0},
                                           {{}, 0, -1}}) {
        std::vector<Tester> testers;
        // The equipment may be null here, because the choice depends on the enabled flags alone.
        for (bool on : c.enabled) testers.push_back({on, nullptr});
        EXPECT_EQ(DebugAttachScript::NextIndex(testers, c.current), c.next)
            << c.enabled.size() << " testers from " << c.current;
    }

    GameObject& rig = Make("Rig");
    GameObject& hand = Make("Hand", &rig.transform());
    hand.transform().SetPosition({0.f, 1.f, 0.f});
    std::vector<Equipment*> pieces;
    for (const char* name : {"Hidden", "Shown"}) {
        GameObject& piece = GameObject::CreateTemplate(name);
        auto& equipment = piece.AddComponent<Equipment>();
        // Must match the name in socketsAttachment below, since the piece finds its place on the
        // hand through it.
        equipment.socketName = "Hand";
        pieces.push_back(&equipment);
    }
    GameObject& tester = Make("Tester");
    // Inactive until the pieces, the sockets and the waiting time are set, so the cycle does not
    // start on empty lists.
    tester.SetActive(false);
    auto& attach = tester.AddComponent<DebugAttachScript>();
    // The disabled piece comes first, so a cycle that simply began at index 0 would show it and
    // fail.
    attach.prefabEquipments = {{false, pieces[0]}, {true, pieces[1]}};
    attach.socketsAttachment = {{"Hand", &hand.transform()}};
    attach.waitDuration = 0.5f;
    tester.SetActive(true);
    std::vector<std::string> shown;
    for (int frame = 0; frame < 150; ++frame) {
        Step();
        // Frames in which nothing is shown are allowed, as the cycle may pause between two pieces.
        if (GameObject* piece = attach.Shown()) {
            // Notes a name only when it differs from the last one, so the list holds the changes
            // and not 150 entries.
            if (shown.empty() || shown.back() != piece->name()) shown.push_back(piece->name());
            EXPECT_EQ(piece->transform().parent(), &hand.transform());
        }
    }
    // Without this the loop below would also pass if nothing had ever been shown.
    ASSERT_FALSE(shown.empty());
    // Searches within the name, since a piece made from a template may carry more than the
    // template's name.
    for (const std::string& name : shown) EXPECT_NE(name.find("Shown"), std::string::npos) << name;
}

// A stackable item with a fixed id. Clone copies the whole object including its stackCount, so a
// copy of a coin stack of 3 is again a stack of 3.
class StackedCoin : public InventoryItem {
public:
    std::unique_ptr<InventoryItem> Clone() const override { return std::make_unique<StackedCoin>(*this); }
    ItemStackType StackType() const override { return ItemStackType::Stackable; }
    std::string ItemId() const override { return "Coin"; }
};

TEST_F(VisualisersTest, InventoryKeysAddConsumeAndEmpty) {
    auto& debug = Make("Inventory").AddComponent<InventoryDebug>();
    Inventory& inventory = debug.TestedInventory();
    // Holds the key for one frame and releases it for another, so that the next press of the same
    // key counts as a new one.
    const auto press = [&](Engine::KeyCode key) {
        Engine::InputScript::KeyDown(key);
        Step();
        Engine::InputScript::KeyUp(key);
        Step();
    };
    // Both keys are pressed on an empty setup first: neither the missing templates nor the empty
    // inventory may lead to an error.
    press(Engine::KeyCode::A);
    press(Engine::KeyCode::Z);
    EXPECT_EQ(inventory.ItemCount(), 0) << "no templates to add, nothing held to consume";
    EXPECT_EQ(console().Messages(Engine::LogType::Error), std::vector<std::string>{});

    auto coin = std::make_unique<StackedCoin>();
    coin->stackCount = 3;
    debug.items.push_back(std::move(coin));
    press(Engine::KeyCode::A);
    ASSERT_EQ(inventory.ItemCount(), 1);
    EXPECT_TRUE(console().Contains(Engine::LogType::Log, "Adding item:Coin"));
    press(Engine::KeyCode::Z);
    // The stack came in with 3 and has 2 left. It stays in the inventory as one item, in contrast
    // to the key further down.
    EXPECT_EQ(inventory.Items().front()->Count(), 2) << "a stack loses one";
    EXPECT_TRUE(console().Contains(Engine::LogType::Log, "Consuming item:Coin"));

    // Only the templates are cleared. The coins already added stay in the inventory, so the key
    // becomes the second item.
    debug.items.clear();
    debug.items.push_back(ItemKey::CreateItemKey("ForestDoor", ItemKey::KeyColor::Red));
    press(Engine::KeyCode::A);
    // Counts entries, not pieces: a stack of two coins and one key make 2, not 3.
    ASSERT_EQ(inventory.ItemCount(), 2);
    press(Engine::KeyCode::C);
    EXPECT_EQ(inventory.ItemCount(), 0);
    // The inventory was emptied just before, so the key is its only item and the one that Z
    // consumes.
    press(Engine::KeyCode::A);
    press(Engine::KeyCode::Z);
    EXPECT_EQ(inventory.ItemCount(), 0) << "a unique item is removed";
}

}  // namespace
}  // namespace CharacterTesting
