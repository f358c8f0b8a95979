/*
 * Checks the geometry that the flat shapes derive from their fields: radii, rectangles, world
 * bounds and the pieces of a dashed line. Most results are worked out by hand and listed as tables
 * of cases, which are then run against a fresh component. Shapes are laid out in their local
 * plane, and the transform, including a parent's, carries them into the world. The last test
 * builds a template with several shapes on it and checks that an instance repeats their fields.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Engine/Core/Instantiate.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Rendering/Shapes.h"
#include "Tests/Engine/Math/MathExpect.h"
#include "Tests/Testing/World.h"

namespace Engine::Testing {
namespace {

using ShapesTest = World;

// Reports a mismatch without ending the test. The failure is located in this helper, so the traces
// set by the loops are what tell the cases apart.
void ExpectVector(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_TRUE(MathExpect::Near(actual, expected, tolerance));
}

TEST_F(ShapesTest, DiscsFillOrRingTheirRadiusAndLieFlatWhenTurnedOntoTheGround) {
    struct Case {
        DiscType type;
        float radius, thickness, inner, outer;
    };
    // A ring spreads half its thickness to each side of the radius: 2 with thickness 0.5 gives
    // 1.75 to 2.25. For radius 0.1 the inner edge would be -0.15 and is held at 0, while the outer
    // edge is 0.35. A filled disc ignores the thickness, and a negative radius shrinks it to
    // nothing.
    const Case cases[] = {
        {DiscType::Disc, 2.f, 0.5f, 0.f, 2.f},
        {DiscType::Ring, 2.f, 0.5f, 1.75f, 2.25f},
        {DiscType::Ring, 0.1f, 0.5f, 0.f, 0.35f},  // a thick ring on a small radius has no hole
        {DiscType::Disc, -1.f, 0.5f, 0.f, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        GameObject& o = Make("DangerZoneDebugDisc");
        Disc& disc = o.AddComponent<Disc>();
        disc.type = c.type;
        disc.radius = c.radius;
        disc.thickness = c.thickness;
        EXPECT_FLOAT_EQ(disc.innerRadius(), c.inner);
        EXPECT_FLOAT_EQ(disc.outerRadius(), c.outer);

        o.transform().SetPosition({3.f, 0.1f, -2.f});
        o.transform().SetRotation(Quaternion::Euler(90.f, 0.f, 0.f));
        const Bounds b = disc.bounds();
        ExpectVector(b.center, {3.f, 0.1f, -2.f});
        // The turn about x swaps the disc's local height into world z, leaving no extent in y. The
        // bounds use the outer radius, so a ring's thickness is included.
        ExpectVector(b.extents, {c.outer, 0.f, c.outer}, 1e-4f);
    }
}

TEST_F(ShapesTest, ARectangleWithACornerPivotGrowsFromItsObject) {
    struct Case {
        RectanglePivot pivot;
        Rect expected;
    };
    // The pivot decides where the local origin lies: in the middle, so x runs from -2 to 2, or at
    // the lower left corner, so it runs from 0 to 4.
    for (const Case& c : {Case{RectanglePivot::Center, {-2.f, -1.5f, 4.f, 3.f}},
                          Case{RectanglePivot::Corner, {0.f, 0.f, 4.f, 3.f}}}) {
        Rectangle& r = Make("Gauge").AddComponent<Rectangle>();
        r.width = 4.f;
        r.height = 3.f;
        r.pivot = c.pivot;
        EXPECT_EQ(r.localRect(), c.expected);
    }

    // A gauge bar: corner pivot placed half its width to the left is centred on its parent and shrinks
    // towards its left end.
    GameObject& gauge = Make("Gauge");
    Rectangle& bar = Make("Front", &gauge.transform()).AddComponent<Rectangle>();
    bar.pivot = RectanglePivot::Corner;
    bar.width = 1.f;
    bar.height = 0.2f;
    bar.transform().SetLocalPosition({-0.5f, 0.f, 0.f});
    // The parent is moved after the child was placed, so the bounds have to follow the whole
    // hierarchy. The bar then spans x 9.5 to 10.5 and y 2 to 2.2, and at width 0.25 it ends at
    // 9.75 with its left end unmoved.
    gauge.transform().SetPosition({10.f, 2.f, 0.f});
    ExpectVector(bar.bounds().center, {10.f, 2.1f, 0.f});
    bar.width = 0.25f;
    ExpectVector(bar.bounds().min(), {9.5f, 2.f, 0.f});
    ExpectVector(bar.bounds().max(), {9.75f, 2.2f, 0.f});
}

TEST_F(ShapesTest, DashesRunAlongTheWholeLineAndRoundItsCorners) {
    using V = Vector3;
    struct Case {
        const char* what;
        std::vector<V> points;
        float dash, spacing;
        std::vector<V> expected;  // start/end pairs
    };
    // Dashes are measured along the length of the line, not per segment. With dash 1 and spacing 1
    // they start at 0, 2, 4; in the second case the one at 2 lies 0.5 past the corner at 1.5. In
    // the bending case the first dash is cut at the corner into two pieces, and the next starts at
    // 1.5, giving three pieces in total. Zero spacing still gives separate pieces that touch. In
    // the last case the next dash would start at 2, beyond the length of 1.5.
    const Case cases[] = {
        {"straight",
         {{0, 0, 0}, {5, 0, 0}},
         1.f,
         1.f,
         {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}}},
        {"the pattern carries over a corner",
         {{0, 0, 0}, {1.5f, 0, 0}, {1.5f, 0, 1.5f}},
         1.f,
         1.f,
         {{0, 0, 0}, {1, 0, 0}, {1.5f, 0, 0.5f}, {1.5f, 0, 1.5f}}},
        {"a dash bends round a corner",
         {{0, 0, 0}, {0.5f, 0, 0}, {0.5f, 0, 2}},
         1.f,
         0.5f,
         {{0, 0, 0}, {0.5f, 0, 0}, {0.5f, 0, 0}, {0.5f, 0, 0.5f}, {0.5f, 0, 1}, {0.5f, 0, 2}}},
        {"no spacing draws the line solid",
         {{0, 0, 0}, {2, 0, 0}, {2, 3, 0}},
         1.f,
         0.f,
         {{0, 0, 0},
          {1, 0, 0},
          {1, 0, 0},
          {2, 0, 0},
          {2, 0, 0},
          {2, 1, 0},
          {2, 1, 0},
          {2, 2, 0},
          {2, 2, 0},
          {2, 3, 0}}},
        {"no dash size draws nothing", {{0, 0, 0}, {5, 0, 0}}, 0.f, 1.f, {}},
        {"one point draws nothing", {{0, 0, 0}}, 1.f, 1.f, {}},
        {"repeated points are skipped",
         {{0, 0, 0}, {0, 0, 0}, {1.5f, 0, 0}},
         1.f,
         1.f,
         {{0, 0, 0}, {1, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DashedLine& line = Make("TierLock").AddComponent<DashedLine>();
        line.points = c.points;
        line.dashSize = c.dash;
        line.dashSpacing = c.spacing;
        std::vector<V> pieces;
        // The return value counts pieces, two points to each, so a dash bent round a corner counts
        // twice.
        EXPECT_EQ(line.GetDashes(pieces), int(c.expected.size() / 2));
        // Stops here on a wrong size, because the loop below indexes both lists together.
        ASSERT_EQ(pieces.size(), c.expected.size());
        for (size_t i = 0; i < pieces.size(); ++i) ExpectVector(pieces[i], c.expected[i], 1e-4f);
    }

    DashedLine& tiny = Make("Tiny").AddComponent<DashedLine>();
    tiny.points = {{0, 0, 0}, {1e6f, 0, 0}};
    // The pattern repeats every 0.002, which over a length of 1e6 would mean about 500 million
    // dashes. The count stops at kMaxDashes instead.
    tiny.dashSize = tiny.dashSpacing = 1e-3f;
    std::vector<V> pieces;
    EXPECT_EQ(tiny.GetDashes(pieces), DashedLine::kMaxDashes) << "a hostile dash size cannot flood memory";
    // Far out, the pattern keeps its spacing: the last of a thousand dashes still starts on its mark.
    tiny.points = {{0, 0, 0}, {1e8f, 0, 0}};
    tiny.dashSize = 1.f;
    // The pattern repeats every 1e5, so 1e8 holds exactly 1000 dashes and the last starts at 999
    // times 1e5.
    tiny.dashSpacing = 1e5f - 1.f;
    pieces.clear();
    ASSERT_EQ(tiny.GetDashes(pieces), 1000);
    // The last piece's start is the second point from the end. Neighbouring floats are 8 apart at
    // this size, so a tolerance of 1 accepts no drift at all.
    ExpectVector(pieces[pieces.size() - 2], {999e5f, 0, 0}, 1.f);
}

TEST_F(ShapesTest, AFadeChangesOnlyTheAlphaAndTemplateCopiesKeepEveryShapeField) {
    GameObject& prefab = GameObject::CreateTemplate("Zone");
    prefab.SetStatic(true);
    Disc& disc = prefab.AddComponent<Disc>();
    disc.radius = 3.f;
    disc.type = DiscType::Ring;
    disc.thickness = 0.2f;
    disc.color = {1.f, 0.f, 0.f, 0.3f};
    Rectangle& rect = prefab.AddComponent<Rectangle>();
    rect.width = 4.f;
    rect.height = 3.f;
    rect.pivot = RectanglePivot::Corner;
    DashedLine& line = prefab.AddComponent<DashedLine>();
    line.points = {{0, 0, 0}, {2, 0, 0}};
    line.dashSize = 0.4f;
    line.dashSpacing = 0.2f;
    line.thickness = 0.05f;
    // The line's colour was not set, so the white below is its default with nothing but the alpha
    // changed.
    line.SetAlpha(0.f);
    EXPECT_EQ(line.color, (Color{1.f, 1.f, 1.f, 0.f}));

    GameObject& copy = Instantiate(prefab);
    EXPECT_TRUE(copy.isStatic());
    const Disc& d = *copy.GetComponent<Disc>();
    EXPECT_EQ(d.radius, 3.f);
    EXPECT_EQ(d.type, DiscType::Ring);
    EXPECT_EQ(d.thickness, 0.2f);
    EXPECT_EQ(d.color, (Color{1.f, 0.f, 0.f, 0.3f}));
    const Rectangle& r = *copy.GetComponent<Rectangle>();
    // One comparison covers width, height and pivot: with the pivot lost, the rectangle would
    // start at {-2, -1.5}.
    EXPECT_EQ(r.localRect(), (Rect{0.f, 0.f, 4.f, 3.f}));
    const DashedLine& l = *copy.GetComponent<DashedLine>();
    EXPECT_EQ(l.points.size(), 2u);
    EXPECT_EQ(l.dashSize, 0.4f);
    EXPECT_EQ(l.dashSpacing, 0.2f);
    EXPECT_EQ(l.thickness, 0.05f);
    EXPECT_EQ(l.alpha(), 0.f);
    EXPECT_FALSE(Make("Plain").isStatic());
}

}  // namespace
}  // namespace Engine::Testing
