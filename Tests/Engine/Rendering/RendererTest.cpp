/*
 * Checks the renderer's decisions by query rather than by comparing images: which objects an
 * enabled camera can see, what shape the built-in primitives have, which meshes a frame recorded,
 * and how a line works out its width and colour. The tests build their objects in the World
 * fixture, change one condition at a time and ask again. Visibility follows from a renderer's
 * world bounds and from the state of the cameras, so those tests set up a camera first. The mesh
 * recording test also has to step frames, because its draw calls are issued from a behaviour's
 * Update.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Engine/Core/Behaviour.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/Graphics.h"
#include "Engine/Rendering/LineRenderer.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/MeshFilter.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Rendering/Primitives.h"
#include "Engine/Rendering/Shader.h"
#include "Engine/Rendering/Shapes.h"
#include "Engine/Rendering/SpriteRenderer.h"
#include "Tests/Engine/Math/MathExpect.h"
#include "Tests/Testing/World.h"

namespace Engine::Testing {
namespace {

using RendererTest = World;

// Places the object before adding the camera to it. The angles are Euler degrees: {90, 0, 0} looks
// straight down and {0, 180, 0} looks back along -z. The clip planes, culling mask and enabled
// state keep their defaults, so a test that needs others sets them on the returned reference.
Camera& MakeCamera(GameObject& go, Vector3 position, Vector3 euler) {
    go.transform().SetPosition(position);
    go.transform().SetRotation(Quaternion::Euler(euler.x, euler.y, euler.z));
    Camera& camera = go.AddComponent<Camera>();
    camera.SetAspect(1.f);  // a square view: half its width at depth 10 is 10 tan 30 = 5.77
    return camera;
}

TEST_F(RendererTest, ARendererIsVisibleOnlyInsideSomeEnabledCamerasViewVolume) {
    Camera& camera = MakeCamera(Make("Camera"), {0, 0, 0}, {0, 0, 0});  // looks down +z, near 0.3, far 1000
    // Brings the far plane close enough for the two far-plane cases to straddle it.
    camera.farClipPlane = 100.f;
    GameObject& cube = CreatePrimitive(PrimitiveType::Cube);
    Renderer& renderer = *cube.GetComponent<Renderer>();
    struct Case {
        const char* where;
        Vector3 position;
        bool visible;
    };
    // The unit cube reaches 0.5 each way from its centre, so its edges decide the result, not its
    // centre. At z 101 the near face is at 100.5, past the far plane at 100; at z 100.4 it is at
    // 99.9 and still counts. At x 6.1 the left edge is at 5.6, inside 5.77. At y 7 the bottom edge
    // is at 6.5, outside even the 6.06 half height at the back face. At z 0.2 the cube spans -0.3
    // to 0.7 and so crosses the near plane at 0.3.
    const Case cases[] = {
        {"straight ahead", {0, 0, 10}, true},
        {"behind the camera", {0, 0, -10}, false},
        {"beyond the far plane", {0, 0, 101}, false},
        {"reaching past the far plane", {0, 0, 100.4f}, true},
        {"far off to the side", {30, 0, 10}, false},
        {"its edge just inside the side of the view", {6.1f, 0, 10}, true},  // half view width at 10 is 5.77
        {"above the view", {0, 7, 10}, false},
        {"inside the near plane", {0, 0, 0.2f}, true},
    };
    for (const Case& c : cases) {
        cube.transform().SetPosition(c.position);
        EXPECT_EQ(renderer.isVisible(), c.visible) << c.where;
    }

    // Back to a position known to be visible, so that each false below comes from the switch just
    // changed and not from the place.
    cube.transform().SetPosition({0, 0, 10});
    renderer.SetEnabled(false);
    EXPECT_FALSE(renderer.isVisible()) << "a disabled renderer draws nothing";
    renderer.SetEnabled(true);
    cube.SetLayer(5);
    // Clears bit 5 alone, leaving the other layers visible to this camera. The cube was moved to
    // layer 5 on the line before.
    camera.cullingMask = ~(1 << 5);
    EXPECT_FALSE(renderer.isVisible()) << "a layer the camera leaves out";
    // Stands at z 20 and faces -z, so the cube at z 10 is 10 units ahead. Its mask is left at the
    // default, which includes layer 5, while the first camera still leaves the cube out.
    Camera& second = MakeCamera(Make("Second"), {0, 0, 20}, {0, 180, 0});
    EXPECT_TRUE(renderer.isVisible()) << "any camera will do: this one looks back at it";
    second.SetEnabled(false);
    camera.SetEnabled(false);
    EXPECT_FALSE(renderer.isVisible()) << "no camera sees anything";
    // Camera and mask are both restored first, which leaves the inactive object as the one reason
    // for the last false.
    camera.SetEnabled(true);
    camera.cullingMask = -1;
    cube.SetActive(false);
    EXPECT_FALSE(renderer.isVisible());
}

TEST_F(RendererTest, ShapesAndSpritesAreCulledByTheirOwnBounds) {
    MakeCamera(Make("Camera"), {0, 10, 0}, {90, 0, 0});  // looking straight down
    Disc& disc = Make("Range").AddComponent<Disc>();
    // A disc is flat in its local xy plane; a quarter turn about x lays it on the ground, face on
    // to the camera.
    disc.transform().SetRotation(Quaternion::Euler(90, 0, 0));
    disc.transform().SetPosition({12, 0, 0});  // half view width at depth 10 is 5.77
    // Centred at x 12, a radius of 2 reaches in to x 10, outside 5.77. The radius of 7 below
    // reaches x 5, which is inside, although the centre has not moved.
    disc.radius = 2.f;
    EXPECT_FALSE(disc.isVisible());
    disc.radius = 7.f;
    EXPECT_TRUE(disc.isVisible()) << "a wide disc reaches into the view";

    Texture2D texture(200, 100);
    auto sprite = Sprite::Create(texture, {0, 0, 200, 100}, {0.f, 0.5f}, 10.f);  // 20 x 10 units, left pivot
    SpriteRenderer& pointer = Make("Pointer").AddComponent<SpriteRenderer>();
    pointer.transform().SetRotation(Quaternion::Euler(90, 0, 0));
    // With its pivot on the left edge, the 20 unit wide sprite covers x -7 to 13, giving a centre
    // of 3. Flipping mirrors it about the pivot, not about its own middle, so it then covers -27
    // to -7 with its centre at -17, wholly left of the view edge at -5.77.
    pointer.transform().SetPosition({-7, 0, 0});
    EXPECT_FALSE(pointer.isVisible()) << "without a sprite it is a point outside the view";
    pointer.sprite = sprite.get();
    EXPECT_TRUE(MathExpect::Near(pointer.bounds().center, {3, 0, 0}));
    EXPECT_TRUE(pointer.isVisible());
    pointer.flipX = true;
    EXPECT_TRUE(MathExpect::Near(pointer.bounds().center, {-17, 0, 0}));
    EXPECT_FALSE(pointer.isVisible()) << "flipped, it extends away from the view";
}

TEST_F(RendererTest, PrimitivesAreClosedUnitShapesFacingOutwardWithTheirCollider) {
    struct Case {
        PrimitiveType type;
        const char* name;
        Vector3 size;
        // Half the length of the straight part of the shape, along y. It is zero for the cube and
        // sphere, whose reference point is then the origin.
        float halfCylinder;  // the inside reference for each face is the nearest point of the axis segment
    };
    const Case cases[] = {
        {PrimitiveType::Cube, "Cube", {1, 1, 1}, 0.f},
        {PrimitiveType::Sphere, "Sphere", {1, 1, 1}, 0.f},
        {PrimitiveType::Capsule, "Capsule", {1, 2, 1}, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& object = CreatePrimitive(c.type);
        EXPECT_EQ(object.name(), c.name);
        const Mesh* mesh = object.GetComponent<MeshFilter>()->sharedMesh.get();
        // Compares addresses, so a separate mesh with equal contents would fail. Objects of one
        // kind share this mesh.
        ASSERT_EQ(mesh, &PrimitiveMesh(c.type)) << "one shared mesh per kind";
        EXPECT_TRUE(MathExpect::Near(mesh->bounds().size(), c.size, 1e-3f));
        EXPECT_TRUE(MathExpect::Near(mesh->bounds().center, Vector3::zero(), 1e-3f));
        const std::vector<int> tris = mesh->triangles();
        ASSERT_FALSE(tris.empty());
        const auto& v = mesh->vertices();
        // Takes three indices per triangle. The cross product of two edges gives the normal that
        // the winding order implies, and it must point away from the inside point. For the
        // capsule, a face centred at y 0.8 is measured from {0, 0.5, 0}, the middle of its upper
        // cap, and one at y 0.2 from {0, 0.2, 0} on the axis. The strict comparison also rejects
        // triangles without area, whose cross product is zero.
        for (size_t i = 0; i < tris.size(); i += 3) {
            const Vector3 a = v[size_t(tris[i])], b = v[size_t(tris[i + 1])], d = v[size_t(tris[i + 2])];
            const Vector3 centre = (a + b + d) / 3.f;
            const Vector3 inside{0, std::clamp(centre.y, -c.halfCylinder, c.halfCylinder), 0};
            ASSERT_GT(Vector3::Dot(Vector3::Cross(b - a, d - a), centre - inside), 0.f)
                << "triangle " << i / 3;
        }
        Renderer* renderer = object.GetComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        ASSERT_NE(renderer->sharedMaterial(), nullptr);
        EXPECT_EQ(renderer->sharedMaterial()->shader(), Shader::Find("Default"));
    }
    EXPECT_NE(CreatePrimitive(PrimitiveType::Cube).GetComponent<BoxCollider>(), nullptr);
    EXPECT_NE(CreatePrimitive(PrimitiveType::Sphere).GetComponent<SphereCollider>(), nullptr);
    EXPECT_NE(CreatePrimitive(PrimitiveType::Capsule).GetComponent<CapsuleCollider>(), nullptr);
}

// Draws the cube scaled to a box every frame, as a collider visualiser does.
struct BoxDrawer : Behaviour {
    // Borrowed from the test, which has to set it before the first frame is stepped.
    Material* material = nullptr;
    Vector3 size{2, 1, 3};
    bool drawing = true;
    // Submits one draw per frame on layer 3. A draw lasts for its own frame, so skipping the call
    // is enough to make the box disappear.
    void Update() override {
        if (!drawing) return;
        Graphics::DrawMesh(PrimitiveMesh(PrimitiveType::Cube),
                           Matrix4x4::TRS(transform().position(), Quaternion::identity(), size), material, 3);
    }
};

TEST_F(RendererTest, MeshesDrawnWithAMatrixAreRecordedForTheFrameThatDrewThem) {
    Material material(Shader::Find("Standard"));
    BoxDrawer& drawer = Make("DebugColliders").AddComponent<BoxDrawer>();
    drawer.material = &material;
    drawer.transform().SetPosition({4, 0, 0});
    Step();
    ASSERT_EQ(Graphics::drawnMeshes().size(), 1u);
    // The fields are read before the next Step, since the list is made anew for every frame.
    const MeshDraw& draw = Graphics::drawnMeshes()[0];
    EXPECT_EQ(draw.mesh.get(), &PrimitiveMesh(PrimitiveType::Cube));
    EXPECT_EQ(draw.material.get(), &material);
    EXPECT_EQ(draw.layer, 3);
    // The cube's corner at 0.5 is scaled by {2, 1, 3} to {1, 0.5, 1.5} and then moved by 4 along
    // x, giving {5, 0.5, 1.5}. A wrong order of scale and translation would change x.
    EXPECT_TRUE(MathExpect::Near(draw.matrix.MultiplyPoint3x4({0.5f, 0.5f, 0.5f}), {5, 0.5f, 1.5f}));
    Step(3);
    EXPECT_EQ(Graphics::drawnMeshes().size(), 1u) << "each frame draws afresh, nothing piles up";
    drawer.drawing = false;
    Step();
    EXPECT_TRUE(Graphics::drawnMeshes().empty());
}

TEST_F(RendererTest, TheShadersTheGameNamesAreKnown) {
    for (const char* name : {"Legacy Shaders/Particles/Alpha Blended Premultiply", "Default",
                             "Hidden/Internal-Colored", "Standard"}) {
        Shader* shader = Shader::Find(name);
        ASSERT_NE(shader, nullptr) << name;
        EXPECT_EQ(shader->name(), name);
    }
    EXPECT_EQ(Shader::Find("default"), nullptr) << "names are exact";
}

TEST_F(RendererTest, ALineTakesItsWidthAndColourFromCurveAndGradientWhenAuthored) {
    LineRenderer& line = Make("Generated_LineRenderer").AddComponent<LineRenderer>();
    line.positions = {{0, 0, 0}, {10, 0, 0}};
    line.startWidth = 1.f;
    line.endWidth = 3.f;
    line.startColor = Color::red();
    line.endColor = Color::blue();
    // Without a curve or gradient the ends are blended linearly: halfway from 1 to 3 is 2, and
    // halfway from red to blue is half of each at full alpha.
    EXPECT_FLOAT_EQ(line.WidthAt(0.5f), 2.f);
    EXPECT_EQ(line.ColorAt(0.5f), (Color{0.5f, 0.f, 0.5f, 1.f}));

    // The curve replaces startWidth and endWidth, which stay set to 1 and 3, and the multiplier
    // scales it: 0.5 times 2 gives 1 along the whole line.
    line.widthCurve = AnimationCurve({Keyframe(0.f, 0.5f)});  // a constant width
    line.widthMultiplier = 2.f;
    for (float t : {0.f, 0.3f, 1.f}) EXPECT_FLOAT_EQ(line.WidthAt(t), 1.f);
    // The line runs along x, so its height in y is just its width. Using endWidth by mistake would
    // give 3.
    EXPECT_FLOAT_EQ(line.bounds().size().y, 1.f) << "bounds follow the curve's width, not the ends'";

    // One colour key and one alpha key, both at time 0; their values hold to the end of the line.
    // The gradient takes precedence over the red and blue ends until it is emptied.
    line.colorGradient.SetKeys({{Color::green(), 0.f}}, {{1.f, 0.f}});
    for (float t : {0.f, 0.7f, 1.f}) EXPECT_EQ(line.ColorAt(t), Color::green());
    line.colorGradient = Gradient();
    EXPECT_EQ(line.ColorAt(1.f), Color::blue()) << "an empty gradient gives the ends back";
}

}  // namespace
}  // namespace Engine::Testing
