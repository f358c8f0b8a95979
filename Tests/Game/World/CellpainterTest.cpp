// Vertex painting of cell meshes: whole meshes, chosen edges, masks and unreadable meshes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Engine/Math/MathIo.h"
#include "Game/World/Cellpainter.h"
#include "Game/World/HexMap/CellFrontiers.h"
#include "Game/World/HexMap/HexGridUtils.h"
#include "Game/World/HexMap/HexMetrics.h"
#include "Tests/Testing/World.h"

namespace {

using Engine::Color;
using Engine::Mesh;
using Engine::Vector3;
using Quorvel::HexMap::CellFrontiers;
using Quorvel::HexMap::HexGridUtils;
using Quorvel::HexMap::HexMetrics;
using Dir = Cellpainter::HexDirection;

// Tests build a fresh mesh through CellMesh and, where a selection matters, compare it with
// OverCorners, which works out the expected vertices from corner positions instead of asking
// Cellpainter. The size 2 has to agree in the mesh, the corners and the calls that take a size, or
// no vertex would match.
class CellpainterTest : public Engine::Testing::World {
protected:
    std::unique_ptr<Mesh> CellMesh() {
        auto mesh = HexGridUtils::GenerateHexMesh(true, 2.f, 2.f, Vector3::zero(), true);
        // The unreadable mesh test compares warnings that contain this name word for word.
        mesh->SetName("TestCell");
        return mesh;
    }

    // Indices of the vertices standing over one of the given corners (top and wall copies alike).
    static std::vector<int> OverCorners(const Mesh& mesh, std::initializer_list<int> corners) {
        const auto k = HexMetrics::GetHexCorners(2.f, Vector3::zero());
        std::vector<int> indices;
        for (int i = 0; i < mesh.vertexCount(); ++i) {
            // Height is left out of the comparison, so the upper and lower ends of a wall both
            // count as standing over the corner.
            const Vector3 v = mesh.vertices()[i];
            for (int c : corners)
                if (std::fabs(v.x - k[c].x) < 1e-4f && std::fabs(v.z - k[c].z) < 1e-4f) {
                    indices.push_back(i);
                    // Leaving the loop at the first match lists a vertex once. The outer loop
                    // keeps the indices ascending, and the tests compare whole vectors, so
                    // Cellpainter has to return ascending indices too.
                    break;
                }
        }
        return indices;
    }
};

TEST_F(CellpainterTest, AnEdgeSelectsExactlyTheVerticesAtItsTwoCorners) {
    auto mesh = CellMesh();
    struct Case {
        Dir direction;
        std::initializer_list<int> corners;
    };
    // Counting from 0, edge i of this list joins corners i - 1 and i, wrapping at the start, so
    // NorthWest joins 5 and 0. Adjacent edges share a corner and therefore its vertices.
    const Case cases[] = {{Dir::NorthWest, {5, 0}}, {Dir::NorthEast, {0, 1}}, {Dir::East, {1, 2}},
                          {Dir::SouthEast, {2, 3}}, {Dir::SouthWest, {3, 4}}, {Dir::West, {4, 5}}};
    for (const Case& c : cases) {
        const auto selected =
            Cellpainter::SelectFrontierVertexIndices(*mesh, c.direction, 2.f, Cellpainter::kEdgeTolerance);
        EXPECT_EQ(selected, OverCorners(*mesh, c.corners)) << static_cast<int>(c.direction);
        // A corner carries 8 vertices: 2 from the fan triangles that meet there and 3 from each of
        // the two walls beside it. Six corners and the 6 centre vertices make up the 54 of the
        // whole mesh.
        EXPECT_EQ(selected.size(), 16u) << "4 on the top fan, 12 on the walls";
    }
    // East and West share no corner, so together they select 4 * 8 = 32 vertices, and excluding
    // them leaves 22.
    const int eastAndWest = CellFrontiers::East | CellFrontiers::West;
    EXPECT_EQ(Cellpainter::SelectFrontiersVertexIndices(*mesh, eastAndWest, 2.f, 0.05f),
              OverCorners(*mesh, {1, 2, 4, 5}));
    const auto on = OverCorners(*mesh, {1, 2, 4, 5});
    std::vector<int> rest;
    for (int i = 0; i < mesh->vertexCount(); ++i)
        if (std::find(on.begin(), on.end(), i) == on.end()) rest.push_back(i);
    EXPECT_EQ(Cellpainter::ExcludeFrontiersVertexIndices(*mesh, eastAndWest, 2.f, 0.05f), rest);
    // With no edge in the mask nothing is excluded and nothing is selected, so the two functions
    // stay complements here as well.
    EXPECT_EQ(Cellpainter::ExcludeFrontiersVertexIndices(*mesh, 0, 2.f, 0.05f).size(), 54u);
    EXPECT_TRUE(Cellpainter::SelectFrontiersVertexIndices(*mesh, 0, 2.f, 0.05f).empty());
}

TEST_F(CellpainterTest, MaskedPaintTakesOnlyTheMaskedChannels) {
    auto mesh = CellMesh();
    Cellpainter::PaintMesh(*mesh, Color{0.2f, 0.4f, 0.6f, 0.8f}, LibUtils::ColorMask::RGB, false);
    ASSERT_EQ(mesh->colors().size(), 54u);
    for (const Color& c : mesh->colors()) {
        EXPECT_EQ(c, (Color{0.2f, 0.4f, 0.6f, 0.f})) << "a fresh mesh starts transparent black; alpha stays";
    }
    // The paint colour is 1 in every channel but only green is masked in: the 16 east vertices go
    // from 0.4 to 1 in green and keep the red, blue and alpha of the first paint.
    Cellpainter::PaintFrontier(*mesh, Dir::East, Color{1.f, 1.f, 1.f, 1.f}, 2.f, LibUtils::ColorMask::G,
                               false);
    const auto east = OverCorners(*mesh, {1, 2});
    for (int i = 0; i < mesh->vertexCount(); ++i) {
        const bool onEdge = std::find(east.begin(), east.end(), i) != east.end();
        EXPECT_EQ(mesh->colors()[i], (Color{0.2f, onEdge ? 1.f : 0.4f, 0.6f, 0.f})) << i;
    }
}

TEST_F(CellpainterTest, FunctionsPaintAllOrAllButTheEdges) {
    auto mesh = CellMesh();
    // Red gains 1 per call, so it counts how often a vertex was painted. The sums are small whole
    // numbers, which floats hold exactly, so the checks can compare with ==.
    const Cellpainter::ComputeColor brighten = [](const Color& c) { return Color{c.r + 1.f, c.g, c.b, 1.f}; };

    // Comes before any other paint, because only a mesh without a colour buffer can show that the
    // call does not even create one.
    Cellpainter::PaintFrontiers(*mesh, 0, brighten, 2.f, false);
    EXPECT_TRUE(mesh->colors().empty()) << "a mask without edges paints nothing";

    Cellpainter::PaintAllWithoutFrontiers(*mesh, 0, brighten, 2.f, false);
    ASSERT_EQ(mesh->colors().size(), 54u);
    for (const Color& c : mesh->colors()) EXPECT_EQ(c, (Color{1.f, 0.f, 0.f, 1.f}));

    // The 48 corner vertices all lie on some edge and stay at red 1. The 6 centre vertices get
    // their second coat.
    Cellpainter::PaintAllWithoutFrontiers(*mesh, CellFrontiers::All, brighten, 2.f, false);
    int twice = 0;
    for (const Color& c : mesh->colors()) twice += c.r == 2.f;
    EXPECT_EQ(twice, 6) << "only the top fan's centre vertices lie on no edge";

    // The mask form and the single-edge form reach the same 16 vertices, taking red from 1 to 2
    // and then to 3.
    Cellpainter::PaintFrontiers(*mesh, CellFrontiers::SouthWest, brighten, 2.f, false);
    Cellpainter::PaintFrontier(*mesh, Dir::SouthWest, brighten, 2.f, false);
    for (int i : OverCorners(*mesh, {3, 4})) EXPECT_EQ(mesh->colors()[i].r, 3.f) << i;
    Cellpainter::PaintMesh(
        *mesh, [](const Color&) { return Color::clear(); }, true);
    for (const Color& c : mesh->colors()) EXPECT_EQ(c, Color::clear());
}

TEST_F(CellpainterTest, AnUnreadableMeshIsLeftAloneWithAWarningNamingIt) {
    auto mesh = CellMesh();
    mesh->SetIsReadable(false);
    Cellpainter::PaintMesh(*mesh, Color::red(), LibUtils::ColorMask::RGB, true);
    Cellpainter::PaintFrontier(*mesh, Dir::East, Color::red(), 2.f, LibUtils::ColorMask::RGB, false);
    EXPECT_TRUE(mesh->colors().empty());
    EXPECT_EQ(console().Messages(Engine::LogType::Warning),
              (std::vector<std::string>{"Unbale to paint vertices on mesh : TestCell is not readable",
                                        "Unbale to paint vertices on mesh : TestCell is not readable"}));
    console().Clear();
    // A null selection is not an empty one: it still gets as far as the readability check and
    // warns, whereas the empty list further down returns without a message on the same mesh.
    Cellpainter::PaintMeshVertices(*mesh, Color::red(), LibUtils::ColorMask::RGB, nullptr);
    EXPECT_EQ(console().Messages(Engine::LogType::Warning),
              (std::vector<std::string>{"Unable to paint vertices on mesh : TestCell is not readable"}));
    const std::vector<int> none;
    console().Clear();
    Cellpainter::PaintMeshVertices(*mesh, Color::red(), LibUtils::ColorMask::RGB, &none);
    EXPECT_EQ(console().Count(Engine::LogType::Warning), 0) << "an empty selection does nothing at all";
}

TEST_F(CellpainterTest, TheColourBufferIsMadeOnlyWhenItDoesNotFit) {
    auto mesh = CellMesh();
    Cellpainter::VerifyMeshColorBuffer(nullptr, Color::red());
    Cellpainter::VerifyMeshColorBuffer(mesh.get(), Color::red());
    ASSERT_EQ(mesh->colors().size(), 54u);
    std::vector<Color> colors = mesh->colors();
    // One odd colour marks the buffer. A refill with green by the next call would show at index 3
    // and at index 0.
    colors[3] = Color::blue();
    mesh->SetColors(colors);
    Cellpainter::VerifyMeshColorBuffer(mesh.get(), Color::green());
    EXPECT_EQ(mesh->colors()[3], Color::blue());
    EXPECT_EQ(mesh->colors()[0], Color::red());
    // One colour does not fit 54 vertices, so the buffer is rebuilt in the given colour and not
    // even its first entry survives.
    mesh->SetColors({Color::blue()});
    Cellpainter::VerifyMeshColorBuffer(mesh.get(), Color::green());
    EXPECT_EQ(mesh->colors(), std::vector<Color>(54, Color::green()));
}

}  // namespace
