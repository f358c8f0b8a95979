/*
 * Checks that immediate drawing leaves records that can be read back: GL lines and GUI labels in
 * ImmediateMode, gizmos in their own list. Overlay draws from OnGUI when the fixture steps a
 * frame, while other tests call GL directly and read the lists at once. GL calls depend on order,
 * since vertices belong between Begin and End and a PopMatrix needs an earlier PushMatrix. The
 * last tests cover the static RenderSettings and the points and bounds of LineRenderer.
 */
#include <gtest/gtest.h>

#include "Engine/Rendering/Debug.h"
#include "Engine/Rendering/ImmediateMode.h"
#include "Engine/Rendering/Light.h"
#include "Engine/Rendering/LineRenderer.h"
#include "Engine/Rendering/RenderSettings.h"
#include "Tests/Testing/World.h"

namespace Engine::Testing {
namespace {

// Draws a closed triangle outline in the unit square and one label, while `draw` is set.
struct Overlay : Behaviour {
    bool draw = true;
    void OnGUI() override {
        if (!draw) return;
        // The push and pop keep LoadOrtho's unit-square space from leaking into whatever draws
        // next.
        GL::PushMatrix();
        GL::LoadOrtho();
        GL::Begin(GL::LINES);
        GL::Color(Color::red());
        const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0.5f, 1, 0}};
        // LINES takes vertices in pairs, so each corner is sent twice: 0-1, 1-2, 2-0. The modulo
        // closes the outline.
        for (int i = 0; i < 3; ++i) {
            GL::Vertex(points[i]);
            GL::Vertex(points[(i + 1) % 3]);
        }
        GL::End();
        GL::PopMatrix();
        GUIStyle style;
        style.fontSize = 40;
        style.alignment = TextAnchor::UpperRight;
        style.normal.textColor = Color::green();
        GUI::Label({0, 0, 1080, 40}, "60", style);
    }
};

class ImmediateModeTest : public World {};

TEST_F(ImmediateModeTest, OnGuiDrawingIsRecordedForTheFrame) {
    Overlay& overlay = Make("Overlay").AddComponent<Overlay>();
    Step();
    const auto& lines = ImmediateMode::lines();
    ASSERT_EQ(lines.size(), 3u);
    // The closing edge runs from the last corner back to the first.
    EXPECT_EQ(lines[2].start, (Vector3{0.5f, 1, 0}));
    EXPECT_EQ(lines[2].end, Vector3::zero());
    EXPECT_EQ(lines[0].color, Color::red());
    EXPECT_EQ(lines[0].space, ImmediateSpace::Normalized);
    ASSERT_EQ(ImmediateMode::labels().size(), 1u);
    EXPECT_EQ(ImmediateMode::labels()[0].text, "60");
    EXPECT_EQ(ImmediateMode::labels()[0].fontSize, 40);
    EXPECT_EQ(ImmediateMode::labels()[0].color, Color::green());

    overlay.draw = false;
    // A step in which nothing draws leaves both lists empty, so records do not carry over from the
    // frame before.
    Step();
    EXPECT_TRUE(ImmediateMode::lines().empty());
    EXPECT_TRUE(ImmediateMode::labels().empty());
}

TEST_F(ImmediateModeTest, LineStripsJoinConsecutiveVerticesAndMisuseIsReported) {
    GL::LoadPixelMatrix();
    GL::Begin(GL::LINE_STRIP);
    GL::Vertex3(0, 0, 0);
    GL::Vertex3(10, 0, 0);
    GL::Vertex3(10, 10, 0);
    GL::End();
    // A strip of n vertices makes n - 1 lines, here 3 - 1 = 2, and is not closed.
    ASSERT_EQ(ImmediateMode::lines().size(), 2u);
    EXPECT_EQ(ImmediateMode::lines()[1].space, ImmediateSpace::Pixels);
    // Both calls come after their scope has ended or without one; they must log an error and let
    // the program go on.
    GL::Vertex3(1, 1, 1);
    GL::PopMatrix();
    EXPECT_TRUE(console().Contains(LogType::Error, "GL.Vertex outside Begin/End"));
    EXPECT_TRUE(console().Contains(LogType::Error, "GL.PopMatrix without a matching PushMatrix"));
}

TEST_F(ImmediateModeTest, GizmosRecordTheirColourAndDebugLinesDrawNothing) {
    Gizmos::SetColor(Color::blue());
    Gizmos::DrawLine({0, 0, 0}, {1, 0, 0});
    // The colour is taken at the time of the draw call, so this change leaves the first gizmo
    // blue.
    Gizmos::SetColor(Color::red());
    Gizmos::DrawWireCube({0, 1, 0}, Vector3::one());
    // Goes to neither list: the gizmo count stays 2 and no immediate line appears.
    Debug::DrawLine({0, 0, 0}, {5, 5, 5}, Color::green(), 10.0f);
    ASSERT_EQ(Gizmos::drawn().size(), 2u);
    EXPECT_EQ(Gizmos::drawn()[0].color, Color::blue());
    EXPECT_EQ(Gizmos::drawn()[1].kind, GizmoKind::WireCube);
    EXPECT_TRUE(ImmediateMode::lines().empty());
}

TEST_F(ImmediateModeTest, RenderSettingsHoldLightingUntilReset) {
    Light& sun = Make("Sun").AddComponent<Light>();
    sun.type = LightType::Directional;
    RenderSettings::SetSun(&sun);
    RenderSettings::SetFog(true);
    RenderSettings::SetFogMode(FogMode::Linear);
    RenderSettings::SetFogStartDistance(20.0f);
    RenderSettings::SetAmbientMode(AmbientMode::Trilight);
    RenderSettings::SetAmbientEquatorColor(Color::gray());
    EXPECT_EQ(RenderSettings::sun(), &sun);
    EXPECT_TRUE(RenderSettings::fog());
    Destroy(&sun.gameObject());
    Step();
    // Once the light is destroyed the setting reads as null and not as a dangling pointer.
    EXPECT_EQ(RenderSettings::sun(), nullptr);
    Application::Reset();
    EXPECT_FALSE(RenderSettings::fog());
    EXPECT_EQ(RenderSettings::fogMode(), FogMode::ExponentialSquared);
    EXPECT_EQ(RenderSettings::ambientMode(), AmbientMode::Skybox);
}

TEST_F(ImmediateModeTest, LineRendererPointsAndBounds) {
    LineRenderer& line = Make("Frontier").AddComponent<LineRenderer>();
    // Point 0 is never set and stays at the origin, which the bounds below rely on.
    line.SetPositionCount(3);
    line.SetPosition(1, {4, 0, 0});
    line.SetPosition(2, {4, 0, 2});
    line.startWidth = line.endWidth = 0.5f;
    EXPECT_EQ(line.positionCount(), 3);
    // The bounds grow by half the width, 0.5 / 2 = 0.25, on all three axes, even on y where the
    // points are flat: x runs from 0 - 0.25 to 4 + 0.25.
    EXPECT_EQ(line.bounds().min(), (Vector3{-0.25f, -0.25f, -0.25f}));
    EXPECT_EQ(line.bounds().max(), (Vector3{4.25f, 0.25f, 2.25f}));
    // Valid indices are 0 to 2; an index equal to the count is refused, not appended.
    line.SetPosition(3, Vector3::one());
    EXPECT_TRUE(console().Contains(LogType::Error, "LineRenderer on 'Frontier': no point 3 (has 3)"));
}

}  // namespace
}  // namespace Engine::Testing
