// The window draws the rendering model and the interface: shading, fog, lines and the interface's
// images, raw images and texts, checked pixel by pixel and against a reference image. Runs on a virtual X
// server with Mesa's software renderer; skipped where none can be started.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/Light.h"
#include "Engine/Rendering/LineRenderer.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/MeshFilter.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Rendering/Primitives.h"
#include "Engine/Rendering/RenderSettings.h"
#include "Engine/Rendering/Texture2D.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RawImage.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/UIText.h"
#include "Engine/Window/DesktopWindow.h"
#include "Tests/Testing/Screenshots.h"
#include "Tests/Testing/VirtualDisplay.h"
#include "Tests/Testing/World.h"

namespace {

using namespace Engine;

constexpr int kWidth = 320;
constexpr int kHeight = 180;

class SceneRendererTest : public Testing::World {
protected:
    void SetUp() override {
        World::SetUp();
        VANDREL_REQUIRE_DISPLAY();
        ASSERT_TRUE(window.Open("SceneRendererTest", kWidth, kHeight)) << window.error();
        ASSERT_EQ(window.width(), kWidth);
        ASSERT_EQ(window.height(), kHeight);
    }
    void TearDown() override {
        window.Close();
        World::TearDown();
    }
    // A frame stepped and drawn, then read back.
    Testing::Shot Frame() {
        Step();
        window.Draw();
        Testing::Shot shot{kWidth, kHeight, {}};
        Gles::SceneRenderer::ReadPixels(kWidth, kHeight, shot.rgba);
        return shot;
    }
    Camera& MakeCamera(Vector3 at) {
        GameObject& object = Make("Camera");
        object.SetTag("MainCamera");
        object.transform().SetPosition(at);
        auto& camera = object.AddComponent<Camera>();
        camera.clearFlags = CameraClearFlags::SolidColor;
        camera.backgroundColor = Color::black();
        return camera;
    }
    DesktopWindow window;
};

int Channel(float value) {
    return static_cast<int>(std::lround(std::clamp(value, 0.f, 1.f) * 255.f));
}

::testing::AssertionResult Near(Color32 actual, Color expected, int tolerance = 3) {
    const int r = Channel(expected.r), g = Channel(expected.g), b = Channel(expected.b);
    if (std::abs(actual.r - r) <= tolerance && std::abs(actual.g - g) <= tolerance &&
        std::abs(actual.b - b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ") where (" << r
           << ", " << g << ", " << b << ") was expected";
}

TEST_F(SceneRendererTest, AFaceIsItsColoursLitByTheAmbientAndTheSunThenFogged) {
    // A wall facing the camera five units ahead, its material's colour over its (white) vertices.
    MakeCamera({0, 0, -5});
    GameObject& wall = CreatePrimitive(PrimitiveType::Cube);
    wall.transform().SetLocalScale({20, 20, 1});
    const Color tint{0.8f, 0.6f, 0.4f, 1.f};
    wall.GetComponent<MeshRenderer>()->material()->SetColor(tint);
    auto& sun = Make("Sun").AddComponent<Light>();
    sun.type = LightType::Directional;
    sun.intensity = 0.5f;
    RenderSettings::SetAmbientMode(AmbientMode::Flat);
    RenderSettings::SetAmbientLight({0.25f, 0.25f, 0.25f, 1.f});

    struct Case {
        const char* what;
        Vector3 sunAngles;  // the light travels along the sun's forward
        bool fog;
        float light;  // ambient + lambert
    };
    const Case cases[] = {
        {"sun along the view: full lambert", {0, 0, 0}, false, 0.25f + 0.5f},
        {"sun at 60 degrees: half lambert", {0, 60, 0}, false, 0.25f + 0.25f},
        {"sun across the face: ambient only", {0, 90, 0}, false, 0.25f},
        {"sun from behind: ambient only", {0, 180, 0}, false, 0.25f},
        {"fogged at 4.5 of a linear 0 to 10", {0, 0, 0}, true, 0.25f + 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sun.transform().SetRotation(Quaternion::Euler(c.sunAngles));
        RenderSettings::SetFog(c.fog);
        RenderSettings::SetFogMode(FogMode::Linear);
        RenderSettings::SetFogStartDistance(0);
        RenderSettings::SetFogEndDistance(10);
        RenderSettings::SetFogColor({0, 0, 1, 1});
        const Testing::Shot shot = Frame();
        Color expected{tint.r * c.light, tint.g * c.light, tint.b * c.light, 1};
        if (c.fog) {
            const float f = (10.f - 4.5f) / 10.f;
            expected = {expected.r * f, expected.g * f, expected.b * f + (1 - f), 1};
        }
        EXPECT_TRUE(Near(shot.At(kWidth / 2, kHeight / 2), expected));
    }
}

TEST_F(SceneRendererTest, AMeshIsDrawnAsItIsNowAfterItsColoursChangeOrItIsReplaced) {
    MakeCamera({0, 0, -5});
    auto& sun = Make("Sun").AddComponent<Light>();
    sun.type = LightType::Directional;
    sun.intensity = 0.5f;
    RenderSettings::SetAmbientMode(AmbientMode::Flat);
    RenderSettings::SetAmbientLight({0.5f, 0.5f, 0.5f, 1.f});
    GameObject& wall = CreatePrimitive(PrimitiveType::Cube);
    wall.transform().SetLocalScale({20, 20, 1});
    EXPECT_TRUE(Near(Frame().At(kWidth / 2, kHeight / 2), Color::white()));

    // Its own copy of the mesh, repainted after its first drawing.
    Mesh& own = *wall.GetComponent<MeshFilter>()->mesh();
    own.SetColors(std::vector<Color>(own.vertices().size(), Color{1, 0, 0, 1}));
    EXPECT_TRUE(Near(Frame().At(kWidth / 2, kHeight / 2), {1, 0, 0, 1}));

    // Gone, and a new wall in another colour drawn in its place (its mesh may take the old one's memory).
    DestroyImmediate(wall);
    GameObject& next = CreatePrimitive(PrimitiveType::Cube);
    next.transform().SetLocalScale({20, 20, 1});
    Mesh& nextMesh = *next.GetComponent<MeshFilter>()->mesh();
    nextMesh.SetColors(std::vector<Color>(nextMesh.vertices().size(), Color{0, 1, 0, 1}));
    EXPECT_TRUE(Near(Frame().At(kWidth / 2, kHeight / 2), {0, 1, 0, 1}));
    EXPECT_EQ(window.renderer().stats().meshes, 1);
}

TEST_F(SceneRendererTest, ALineIsDrawnUnlitInItsColoursAcrossTheView) {
    MakeCamera({0, 0, -5});
    auto& line = Make("Line").AddComponent<LineRenderer>();
    line.positions = {{-10, 0, 0}, {10, 0, 0}};
    line.startWidth = line.endWidth = 0.5f;
    line.startColor = {1, 0, 0, 1};
    line.endColor = {0, 1, 0, 1};
    const Testing::Shot shot = Frame();
    const Color32 middle = shot.At(kWidth / 2, kHeight / 2);
    EXPECT_GT(middle.r, 100);
    EXPECT_GT(middle.g, 100);
    EXPECT_TRUE(Near(shot.At(kWidth / 2, kHeight - 5), Color::black()));  // above the line
    // Reddest at the start (left), greenest at the end (right).
    EXPECT_GT(shot.At(5, kHeight / 2).r, shot.At(kWidth - 5, kHeight / 2).r);
    EXPECT_GT(shot.At(kWidth - 5, kHeight / 2).g, shot.At(5, kHeight / 2).g);
    EXPECT_EQ(window.renderer().stats().lines, 1);
}

TEST_F(SceneRendererTest, TheInterfaceDrawsAPanelItsTextAndAFadedRawImageOverTheWorld) {
    MakeCamera({0, 0, -5}).backgroundColor = {0.2f, 0.3f, 0.4f, 1};
    GameObject& canvasObject = Make("Canvas");
    canvasObject.AddComponent<Canvas>();
    const auto place = [](RectTransform& rect, Vector2 position, Vector2 size) {
        rect.anchorMin = rect.anchorMax = {0, 0};
        rect.pivot = {0, 0};
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
    };
    GameObject& panel = Make("Panel", &canvasObject.transform());
    auto& panelImage = panel.AddComponent<Image>();
    panelImage.color = {0.9f, 0.8f, 0.2f, 1};
    place(panelImage.rectTransform(), {20, 20}, {200, 100});
    GameObject& label = Make("Label", &panel.transform());
    auto& text = label.AddComponent<UIText>();
    text.text = "Vandrel <b>42</b>";
    text.fontSize = 28;
    text.color = {0.1f, 0.1f, 0.5f, 1};
    text.alignment = TextAnchor::MiddleCenter;
    place(text.rectTransform(), {0, 0}, {200, 100});
    // A checker at half its alpha through a canvas group, half over the panel.
    Texture2D checker(2, 2, TextureFormat::RGBA32, false);
    checker.filterMode = FilterMode::Point;
    checker.SetPixels32({{255, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {255, 0, 0, 255}});
    checker.Apply();
    GameObject& faded = Make("Faded", &canvasObject.transform());
    faded.AddComponent<CanvasGroup>().alpha = 0.5f;
    auto& raw = faded.AddComponent<RawImage>();
    raw.texture = &checker;
    place(raw.rectTransform(), {180, 60}, {100, 100});

    const Testing::Shot shot = Frame();
    EXPECT_EQ(window.renderer().stats().graphics, 3);
    EXPECT_TRUE(Near(shot.At(25, 25), panelImage.color));     // the panel's corner
    EXPECT_TRUE(Near(shot.At(5, 5), {0.2f, 0.3f, 0.4f, 1}));  // the world behind
    // The checker's squares, each half its own colour and half what is behind it.
    EXPECT_TRUE(Near(shot.At(270, 150), {0.6f, 0.15f, 0.2f, 1}));  // red over the world
    EXPECT_TRUE(Near(shot.At(270, 70), {0.1f, 0.15f, 0.2f, 1}));   // black over the world
    EXPECT_TRUE(Near(shot.At(190, 70), {0.95f, 0.4f, 0.1f, 1}));   // red over the panel
    // The text's strokes are in the middle of the panel, in its colour.
    int strokes = 0;
    for (int y = 50; y < 90; ++y)
        for (int x = 40; x < 200; ++x) strokes += Near(shot.At(x, y), text.color, 40);
    EXPECT_GT(strokes, 100);
    Testing::ExpectMatchesReference(shot, Testing::FixturesOf("Engine/Window") / "interface.png");
}

}  // namespace
