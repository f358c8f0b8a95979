/*
 * Checks how anchors, pivot, position and size turn into world corners, and how screen points map
 * back into a rectangle. Most tests hang a child on a 400 x 200 panel centred on (540, 960), so it
 * covers 340 to 740 across and 860 to 1060 up. The last tests work the other way, from screen
 * pixels to local units, on plain, scaled and camera canvases. After a canvas or camera setting
 * changes, the canvases must be updated before the queries give new answers.
 */
#include <gtest/gtest.h>

#include "Engine/UI/CanvasScaler.h"
#include "Engine/UI/RectTransformUtility.h"
#include "Tests/Engine/UI/UiWorld.h"

namespace Engine::Testing {
namespace {

class RectTransformTest : public UiWorld {
protected:
    // A 400 x 200 panel in the middle of an overlay canvas: canvas units are screen pixels.
    RectTransform& MakePanel() {
        Canvas& canvas = MakeCanvas();
        return MakeRect("Panel", canvas, {.size = {400, 200}});
    }
};

// A case gives just two opposite corners; the other two follow because nothing here is rotated.
struct CornerCase {
    const char* name;
    Placement placement;
    Vector2 bottomLeft;  // relative to the panel's centre
    Vector2 topRight;
};

TEST_F(RectTransformTest, WorldCornersFollowAnchorsPivotAndOffsets) {
    // Values without names go in the order anchor min, anchor max, pivot, position, size. In the
    // last case the anchors span x -100 to 100 of the panel, which makes it 200 wide. The pivot at
    // 1 measures from the right end, 100 + 30 = 130, so the left edge is at 130 - 200 = -70. Where
    // the anchors are apart, size is added to the span: 400 - 20 = 380 in the stretched case with
    // insets.
    const CornerCase cases[] = {
        {"centred", {.size = {100, 50}}, {-50, -25}, {50, 25}},
        {"bottom-left anchor and pivot",
         {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}},
         {-190, -80},
         {-90, -30}},
        {"stretched with insets", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}}, {-190, -90}, {190, 90}},
        {"top-right anchor and pivot", {{1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 50}}, {145, 45}, {195, 95}},
        {"stretched along the top", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 40}}, {-200, 50}, {200, 90}},
        {"top-left pivot at the centre", {.pivot = {0, 1}, .size = {100, 50}}, {0, -50}, {100, 0}},
        {"stretch with a shifted pivot",
         {{0.25f, 0}, {0.75f, 1}, {1, 0}, {30, 0}, {0, 0}},
         {-70, -100},
         {130, 100}},
    };
    RectTransform& panel = MakePanel();
    const Vector3 centre{540, 960, 0};
    for (const CornerCase& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& rt = MakeRect(c.name, panel, c.placement);
        std::array<Vector3, 4> corners;
        rt.GetWorldCorners(corners);
        // Pins the corner order other tests index by: bottom-left, top-left, top-right,
        // bottom-right.
        ExpectNear(corners[0], centre + Vector3{c.bottomLeft.x, c.bottomLeft.y, 0});
        ExpectNear(corners[1], centre + Vector3{c.bottomLeft.x, c.topRight.y, 0});
        ExpectNear(corners[2], centre + Vector3{c.topRight.x, c.topRight.y, 0});
        ExpectNear(corners[3], centre + Vector3{c.topRight.x, c.bottomLeft.y, 0});
        const Rect r = rt.rect();
        EXPECT_NEAR(r.width, c.topRight.x - c.bottomLeft.x, 1e-3f);
        EXPECT_NEAR(r.height, c.topRight.y - c.bottomLeft.y, 1e-3f);
    }
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentsSize) {
    RectTransform& panel = MakePanel();
    RectTransform& fill = MakeRect("Fill", panel, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    RectTransform& badge = MakeRect("Badge", panel, {{1, 1}, {1, 1}, {1, 1}, {-5, -5}, {20, 20}});
    // Only the parent is resized; the children's own fields stay as they were and their corners
    // must still move.
    panel.sizeDelta = {600, 300};
    std::array<Vector3, 4> corners;
    fill.GetWorldCorners(corners);
    // The filling child reaches the panel's new corner: 540 - 300 = 240 and 960 - 150 = 810.
    ExpectNear(corners[0], {240, 810, 0});
    badge.GetWorldCorners(corners);
    // The panel's top-right is now (840, 1110), and the badge keeps its distance of 5 from both
    // edges.
    ExpectNear(corners[2], {835, 1105, 0});
    EXPECT_EQ(badge.anchoredPosition, (Vector2{-5, -5}));
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    RectTransform& panel = MakePanel();
    RectTransform& arrow = MakeRect("Arrow", panel, {.size = {10, 10}});
    // The anchors sit at the panel's centre, so the new place reads back as (600 - 540, 1000 -
    // 960) = (60, 40).
    arrow.transform().SetPosition({600, 1000, 0});
    EXPECT_EQ(arrow.rect().size(), (Vector2{10, 10}));
    EXPECT_EQ(arrow.anchoredPosition, (Vector2{60, 40}));
    arrow.anchoredPosition = {-100, 0};
    std::array<Vector3, 4> corners;
    arrow.GetWorldCorners(corners);
    // Writing the anchored position moves the transform in turn: the centre is at 440 and half of
    // the 10 wide arrow lies left of it.
    ExpectNear(corners[0], {435, 955, 0});
}

TEST_F(RectTransformTest, OffsetsAndEdgeInsets) {
    RectTransform& panel = MakePanel();
    RectTransform& rt = MakeRect("Bar", panel, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    // Each setter moves its own corner and must leave the opposite one alone: 400 - 10 - 30 = 360
    // and 200 - 20 - 40 = 140.
    rt.SetOffsetMin({10, 20});
    rt.SetOffsetMax({-30, -40});
    EXPECT_EQ(rt.rect().size(), (Vector2{360, 140}));
    EXPECT_EQ(rt.offsetMin(), (Vector2{10, 20}));
    EXPECT_EQ(rt.offsetMax(), (Vector2{-30, -40}));
    // Top edge 15 below the panel's top at 1060, bottom edge 50 further down. Only the vertical
    // placement is checked.
    rt.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 15, 50);
    std::array<Vector3, 4> corners;
    rt.GetWorldCorners(corners);
    EXPECT_NEAR(corners[1].y, 960 + 100 - 15, 1e-3f);
    EXPECT_NEAR(corners[0].y, 960 + 100 - 65, 1e-3f);
}

TEST_F(RectTransformTest, ScalerFitsTheReferenceResolution) {
    struct Case {
        CanvasScaler::ScreenMatchMode mode;
        float match;
        Vector2 screen;
        float expected;
    };
    // The factor comes from width / 540 and height / 960. On a 1080 x 960 screen these are 2 and
    // 1: Expand takes the smaller, Shrink the larger. A match of 0.5 blends them by powers, 2^0.5
    // * 1^0.5 = 1.414, not by the plain average of 1.5.
    const Case cases[] = {
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.0f, {1080, 1920}, 2.0f},
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1.0f, {1080, 1920}, 2.0f},
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight,
         0.5f,
         {1080, 960},
         1.4142135f},  // 2 and 1 blended
        {CanvasScaler::ScreenMatchMode::Expand, 0.0f, {1080, 960}, 1.0f},
        {CanvasScaler::ScreenMatchMode::Shrink, 0.0f, {1080, 960}, 2.0f},
    };
    CanvasScaler scaler;
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {540, 960};
    for (const Case& c : cases) {
        scaler.screenMatchMode = c.mode;
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ComputeScaleFactor(c.screen, 420), c.expected, 1e-4f);
    }

    Canvas& canvas = MakeCanvas();
    CanvasScaler& onCanvas = canvas.gameObject().AddComponent<CanvasScaler>();
    onCanvas.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    onCanvas.referenceResolution = {540, 960};
    // The scaler on a canvas writes scaleFactor during the frame, so it can be read only after the
    // Step.
    Step();
    EXPECT_FLOAT_EQ(canvas.scaleFactor, 2.0f);
    // The canvas measures itself in scaled units, 1080 / 2 by 1920 / 2, which is the reference
    // resolution again.
    EXPECT_EQ(canvas.rectTransform().rect().size(), (Vector2{540, 960}));
}

TEST_F(RectTransformTest, ScreenToLocalOnAnOverlayCanvas) {
    Canvas& canvas = MakeCanvas();
    RectTransform& rt = MakeRect("Joystick", canvas, {.position = {100, 200}, .size = {200, 100}});
    Vector2 local;
    // The rectangle is centred on (640, 1160), and local points count from its pivot: (650 - 640,
    // 1140 - 1160).
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {650, 1140}, nullptr, local));
    ExpectNear(local, {10, -20});
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {650, 1140}, nullptr));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {750, 1140}, nullptr));

    // A scaled canvas: one canvas unit is two pixels.
    canvas.scaleFactor = 2.0f;
    Canvas::ForceUpdateCanvases();
    // At scale 2 the offset doubles too, so the centre is at (740, 1360). 20 pixels to the right
    // of it are 10 canvas units.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {760, 1360}, nullptr, local));
    ExpectNear(local, {10, 0});
    // The half width is now 200 pixels, so the left edge is at 540 and x = 550 is just inside.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {540 + 200 - 190, 1360}, nullptr));
}

TEST_F(RectTransformTest, ScreenToLocalOnCameraCanvases) {
    GameObject& eye = Make("Camera");
    eye.transform().SetPosition({3, 12, -8});
    // A tilted and shifted camera, so a mix-up of world and screen axes cannot pass unnoticed.
    eye.transform().SetEulerAngles({50, 20, 0});
    Camera& camera = eye.AddComponent<Camera>();
    Canvas& canvas = MakeCanvas();
    canvas.renderMode = RenderMode::ScreenSpaceCamera;
    canvas.worldCamera = &camera;
    canvas.planeDistance = 10.0f;
    RectTransform& rt = MakeRect("Panel", canvas, {.position = {100, 0}, .size = {200, 100}});
    for (bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        camera.orthographic = orthographic;
        // Places the canvas in front of the camera again for the projection just chosen.
        Canvas::ForceUpdateCanvases();
        // Canvas units match screen pixels, whatever the camera's pose.
        Vector2 local;
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {650, 965}, &camera, local));
        // The panel's centre appears at (640, 960). The tolerance is wider than elsewhere because
        // the point goes through the camera's projection in floats.
        ExpectNear(local, {10, 5}, 2e-2f);
        std::array<Vector3, 4> corners;
        rt.GetWorldCorners(corners);
        ExpectNear(RectTransformUtility::WorldToScreenPoint(&camera, corners[0]), {540, 910}, 2e-2f);
        ExpectNear(RectTransformUtility::WorldToScreenPoint(&camera, corners[2]), {740, 1010}, 2e-2f);
        EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {735, 1005}, &camera));
        EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {535, 1005}, &camera));
    }
    // Without a camera the canvas is an overlay.
    canvas.worldCamera = nullptr;
    // The render mode still says ScreenSpaceCamera; the missing camera alone makes it behave as an
    // overlay.
    EXPECT_EQ(canvas.eventCamera(), nullptr);
    Canvas::ForceUpdateCanvases();
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {735, 1005}, nullptr));
}

}  // namespace
}  // namespace Engine::Testing
