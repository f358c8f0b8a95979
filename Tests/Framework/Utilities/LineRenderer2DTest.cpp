/*
 * Checks that LineRenderer2D turns its list of points into line segments recorded by ImmediateMode
 * in normalised screen space. The tests set points, looping and coordinate space on a component,
 * step frames, and then read the recorded lines back. They also cover the conversion from pixels
 * and the choice of material.
 */
#include "Z_External/QuorvelFramework/Rendering/LineRenderer2D.h"

#include <gtest/gtest.h>

#include "Engine/Rendering/ImmediateMode.h"
#include "Engine/Rendering/Screen.h"
#include "Engine/Rendering/Shader.h"
#include "Tests/Testing/World.h"

namespace Engine::Testing {
namespace {

using Quorvel::Rendering::LineRenderer2D;
using Space = LineRenderer2D::EWorldSpace;

class LineRenderer2DTest : public World {
protected:
    // The fields are set after the component is added to an active object, which works because
    // drawing happens in the frames stepped afterwards.
    LineRenderer2D& Line(std::vector<Vector2> points, bool loop, Space space = Space::eNormal) {
        auto& line = Make("Line").AddComponent<LineRenderer2D>();
        line.positions = std::move(points);
        line.loop = loop;
        line.worldSpace = space;
        line.color = Color::yellow();
        return line;
    }
};

TEST_F(LineRenderer2DTest, ThePolylineIsRecordedAsSegmentsInTheInterfacePass) {
    struct Case {
        std::vector<Vector2> points;
        bool loop;
        std::vector<std::pair<Vector2, Vector2>> segments;
    };
    const Vector2 a(0.1f, 0.2f), b(0.5f, 0.5f), c(0.9f, 0.1f);
    // Open lines of n points give n - 1 segments, and looping adds one from the last point to the
    // first. Two looped points therefore give a-b and b-a, while a single point gives nothing even
    // when looped.
    const Case cases[] = {
        {{}, false, {}},
        {{a}, true, {}},
        {{a, b}, false, {{a, b}}},
        {{a, b}, true, {{a, b}, {b, a}}},
        {{a, b, c}, false, {{a, b}, {b, c}}},
        {{a, b, c}, true, {{a, b}, {b, c}, {c, a}}},
    };
    for (const Case& k : cases) {
        LineRenderer2D& line = Line(k.points, k.loop);
        Step(2);
        const auto& drawn = ImmediateMode::lines();
        // A wrong count has to stop the test here, because the loop below indexes the expected
        // segments by the recorded ones.
        ASSERT_EQ(drawn.size(), k.segments.size()) << k.points.size() << k.loop;
        for (size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_EQ(drawn[i].start, Vector3(k.segments[i].first.x, k.segments[i].first.y, 0));
            EXPECT_EQ(drawn[i].end, Vector3(k.segments[i].second.x, k.segments[i].second.y, 0));
            EXPECT_EQ(drawn[i].color, Color::yellow());
            EXPECT_EQ(drawn[i].space, ImmediateSpace::Normalized);
        }
        line.SetEnabled(false);
        Step();
        EXPECT_TRUE(ImmediateMode::lines().empty()) << "a disabled line draws nothing";
        // Recorded lines are read from one shared list, so a line left alive could add its
        // segments to the next case.
        Destroy(&line.gameObject());
        Step();
    }
}

TEST_F(LineRenderer2DTest, PixelPointsAreNormalisedByTheScreenSize) {
    // A point at the full width and height in pixels must convert to (1, 1), the same result that
    // a normalised (1, 1) gives unchanged.
    const Vector2 corner(float(Screen::width()), float(Screen::height()));
    ASSERT_GT(corner.x, 0.f);
    struct Case {
        Space space;
        Vector2 point;
    };
    for (Case c : {Case{Space::eScreenSize, corner}, Case{Space::eNormal, Vector2(1, 1)}}) {
        LineRenderer2D& line = Line({Vector2(0, 0), c.point}, false, c.space);
        EXPECT_EQ(line.ConvertPosition(c.point), Vector2(1, 1));
        Step(2);
        ASSERT_EQ(ImmediateMode::lines().size(), 1u);
        EXPECT_EQ(ImmediateMode::lines()[0].end, Vector3(1, 1, 0));
        Destroy(&line.gameObject());
        Step();
    }
    EXPECT_EQ(Line({}, false, Space::eScreenSize).ConvertPosition(Vector2(corner.x / 2, 0)),
              Vector2(0.5f, 0));
}

TEST_F(LineRenderer2DTest, AnAssignedMaterialIsKeptAndAMissingShaderFallsBack) {
    Material own(Shader::Find("Unlit/Color"));
    GameObject& host = Make("Line");
    // The object is inactive while the material is assigned, so the component already has it when
    // it wakes and does not create its own.
    host.SetActive(false);
    auto& line = host.AddComponent<LineRenderer2D>();
    line.material = &own;
    line.positions = {Vector2(0, 0), Vector2(1, 1)};
    host.SetActive(true);
    Step(2);
    EXPECT_EQ(line.material.get(), &own);
    EXPECT_EQ(ImmediateMode::lines().size(), 1u);

    auto& fresh = Make("Fresh").AddComponent<LineRenderer2D>();
    Step();
    ASSERT_TRUE(fresh.material);
    // A line without an assigned material receives one made from this built-in shader during its
    // first frame.
    EXPECT_EQ(fresh.material->shader(), Shader::Find("Hidden/Internal-Colored"));
    EXPECT_FALSE(console().Contains("Unable to find shader"));
}

}  // namespace
}  // namespace Engine::Testing
