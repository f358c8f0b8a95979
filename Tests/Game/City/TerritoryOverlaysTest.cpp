// What is drawn over the territory: surfaces on the cells around it that can be built, the border as
// coloured lines, the dashed line that fades with the hero's visits to a sign post, and the fog painted
// into the cell meshes.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Engine/Rendering/MeshFilter.h"
#include "Engine/Rendering/Shapes.h"
#include "Game/City/DashedLineTierLockDisplay.h"
#include "Game/City/FogDisplay.h"
#include "Game/City/FrontierDisplay.h"
#include "Game/City/LevelVisibility.h"
#include "Game/City/NextTierSignPost.h"
#include "Game/City/TerritoryDisplay.h"
#include "Game/World/Cellpainter.h"
#include "Game/World/HexMap/CellFrontiers.h"
#include "Tests/Game/City/CityWorld.h"

namespace CityTesting {
namespace {

using Engine::Vector3;

class TerritoryOverlaysTest : public CityWorld {
protected:
    // The display keeps renderers it no longer needs as inactive objects, so a plain count of
    // Renderers() can exceed the lines drawn.
    std::vector<Engine::LineRenderer*> ActiveLines(const FrontierDisplay& frontiers) const {
        std::vector<Engine::LineRenderer*> lines;
        for (Engine::LineRenderer* line : frontiers.Renderers())
            if (line->gameObject().activeSelf()) lines.push_back(line);
        return lines;
    }

    // Distance on the ground plane; height is left out because the border is drawn above the
    // cells.
    static float Horizontal(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
};

TEST_F(TerritoryOverlaysTest, SurfacesLieOnTheBuildableCellsAroundTheTerritory) {
    tierList.clear();  // every tier the level names unlocks at once
    // Changed before MakeScene, so the scene is built with the node already on that cell.
    level.cellData[level.GetIndex({2, 2})].resourceType = Kind::Stone;
    MakeScene();
    GameObject& surface = GameObject::CreateTemplate("Surface");
    auto& overlay = city->gameObject().AddComponent<TerritoryDisplay>();
    overlay.constructibleSurfacePrefab = &surface;
    Step(2);
    std::set<std::string> names;
    for (const auto& placed : overlay.Instances()) {
        names.insert(placed->name());
        // Maps the surface back to the cell under it, which shows that it sits on the cell's
        // centre, raised by 0.5.
        const HexCell* cell = grid->GetCellWithWorldPos(placed->transform().position());
        EXPECT_TRUE(
            (placed->transform().position() == cell->transform().position() + Vector3(0.f, 0.5f, 0.f)));
    }
    // (1, 2) and (3, 1) of the level touch the territory; (2, 2) holds a resource node.
    EXPECT_EQ(names, (std::set<std::string>{"Generated_(2, 3)", "Generated_(4, 2)"}));

    const auto data = city->GetConstructionData(At({1, 2}));
    city->CreateConstructionSite(*At({1, 2}), *data, false);
    // No frame passes between the call and this check, so the overlay has to rebuild during the
    // call. The cell under construction loses its surface and the other one keeps it.
    ASSERT_EQ(overlay.Instances().size(), 1u) << "rebuilt at the construction's start";
    EXPECT_EQ(overlay.Instances()[0]->name(), "Generated_(4, 2)");
}

TEST_F(TerritoryOverlaysTest, TheBorderIsOneLinePerGroupOfCellsAndClosesOnItself) {
    SetRecord({2, 1}, 0, 1, kFarm);  // the territory starts as one cell
    MakeScene();
    auto& frontiers = city->gameObject().AddComponent<FrontierDisplay>();
    Step();
    ASSERT_EQ(ActiveLines(frontiers).size(), 1u);
    const Engine::LineRenderer& line = *ActiveLines(frontiers)[0];
    EXPECT_TRUE(line.loop);
    // One point per corner of the hexagon; the loop flag draws the closing edge, so the first
    // point is not repeated.
    ASSERT_EQ(line.positionCount(), 6);
    const Vector3 centre = At({1, 1})->transform().position();
    for (const Vector3& point : line.positions) {
        EXPECT_NEAR(Horizontal(point, centre), grid->cellSize - 0.25f, 1e-4f) << "set in by half the width";
        EXPECT_NEAR(point.y, centre.y + 0.5f, 1e-5f);
    }
    EXPECT_EQ(line.gameObject().name(), "Generated_LineRenderer");
    EXPECT_FLOAT_EQ(line.WidthAt(0.5f), 0.5f);
    EXPECT_TRUE(line.startColor == Engine::Color(0.f, 1.f, 0.f, 1.f));

    // Cell (3, 1) does not touch (1, 1), so it forms a second group and the first line keeps its 6
    // points. Adding (2, 1) joins the three into a row: 3 * 6 = 18 edges, less 2 for each of the 2
    // shared borders, leaves one line of 14 points.
    const struct {
        Vector2Int added;
        size_t lines;
        int points;  // of the first line
    } steps[] = {{{3, 1}, 2, 6}, {{2, 1}, 1, 14}};
    for (const auto& step : steps) {
        city->Territory().AddCell(*At(step.added));
        // Read without a step in between: adding a cell redraws the border at once.
        const auto lines = ActiveLines(frontiers);
        ASSERT_EQ(lines.size(), step.lines) << step.added.x;
        EXPECT_EQ(lines[0]->positionCount(), step.points);
        for (const Engine::LineRenderer* drawn : lines) EXPECT_TRUE(drawn->loop);
    }
    EXPECT_EQ(frontiers.Renderers().size(), 2u) << "the second renderer is kept, inactive";
    EXPECT_FALSE(console().Contains(Engine::LogType::Warning, "do not close"));
}

TEST_F(TerritoryOverlaysTest, ABorderThatDoesNotCloseIsDrawnOpenWithOneWarning) {
    MakeScene();
    grid->cellOffset = 1.f;  // spaced cells: the edges of neighbours no longer meet
    auto& frontiers = city->gameObject().AddComponent<FrontierDisplay>();
    Step();
    const auto lines = ActiveLines(frontiers);
    // The territory starts with two neighbouring cells. The edge they share is left out, and with
    // the gap between them the remaining edges of one cell don't join those of the other.
    ASSERT_EQ(lines.size(), 2u) << "each cell's five outer edges";
    for (const Engine::LineRenderer* line : lines) {
        EXPECT_FALSE(line->loop);
        // Five connected edges have six points. A closed hexagon has six as well, so the loop flag
        // is what tells the two apart.
        EXPECT_EQ(line->positionCount(), 6);
    }
    // The lines are counted into a single message, not reported one by one.
    EXPECT_EQ(console().Count(Engine::LogType::Warning), 1);
    EXPECT_TRUE(console().Contains(Engine::LogType::Warning, "2 territory border line(s) do not close"));
}

TEST_F(TerritoryOverlaysTest, FlattenedBordersLieAtTheDisplayHeight) {
    MakeScene();
    // Lifts the cells to a height of 3, so a border that still followed them could not pass for
    // one at 0.2.
    grid->transform().SetPosition({0.f, 3.f, 0.f});
    auto& frontiers = city->gameObject().AddComponent<FrontierDisplay>();
    frontiers.flattenFrontiers = true;
    frontiers.displayHeight = 0.2f;
    Step();
    ASSERT_EQ(ActiveLines(frontiers).size(), 1u);
    for (const Vector3& point : ActiveLines(frontiers)[0]->positions) EXPECT_FLOAT_EQ(point.y, 0.2f);
}

TEST_F(TerritoryOverlaysTest, TheDashedLineFadesFromWhereverTheLastFadeStopped) {
    MakeScene();
    Step();
    GameObject& lineObject = Make("Dashes");
    auto& dashes = lineObject.AddComponent<Engine::DashedLine>();
    dashes.SetAlpha(0.f);
    auto& fade = lineObject.AddComponent<DashedLineTierLockDisplay>();
    fade.line = &dashes;
    auto& post = Make("Sign").AddComponent<NextTierSignPost>();

    // The event belongs to the class, not to one post, so the line reacts without any reference to
    // this sign.
    NextTierSignPost::OnCharacterApproach.Raise(post);
    Step(15);  // a quarter of a second of the half-second fade-in
    const float reached = dashes.alpha();
    // Half of the fade has run, so the alpha should be near 0.5; the wide range avoids tying the
    // test to the exact curve.
    EXPECT_GT(reached, 0.3f);
    EXPECT_LT(reached, 0.7f);
    NextTierSignPost::OnCharacterLeave.Raise(post);
    // Compared before the next step: raising the event must not make the alpha jump to 1 or 0.
    EXPECT_FLOAT_EQ(dashes.alpha(), reached) << "the fade-out starts from the alpha reached";
    Step();
    EXPECT_LT(dashes.alpha(), reached);
    // Longer than a whole fade, so the alpha has to settle at its end value and stay there.
    StepSeconds(1.f);
    EXPECT_FLOAT_EQ(dashes.alpha(), 0.f);
    NextTierSignPost::OnCharacterApproach.Raise(post);
    StepSeconds(1.f);
    EXPECT_FLOAT_EQ(dashes.alpha(), 1.f);
}

// Fog is stored in the alpha of a cell's vertex colours: 1 is fully fogged, 0 is clear. The tests
// paint the meshes directly and check how the display changes that alpha while leaving the other
// channels alone.
class FogOfWarTest : public CityWorld {
protected:
    void SetUp() override {
        CityWorld::SetUp();
        MakeScene();
        fog = &Make("Fog").AddComponent<FogDisplay>();
        Step();
    }

    static Engine::Mesh& MeshOf(HexCell* cell) { return *cell->GetComponent<Engine::MeshFilter>()->mesh(); }

    static void PaintAll(HexCell* cell, const Engine::Color& color) {
        Engine::Mesh& mesh = MeshOf(cell);
        // One colour per vertex, as a mesh's colours are matched to its vertices by index.
        mesh.SetColors(std::vector<Engine::Color>(mesh.vertices().size(), color));
    }

    FogDisplay* fog = nullptr;
};

TEST_F(FogOfWarTest, EveryCellIsVisibleWithOrWithoutTheLevelVisibility) {
    // Asked before a LevelVisibility exists, and once with no cell at all; both count as visible.
    EXPECT_TRUE(LevelVisibility::IsCellVisible(At({1, 1})));
    EXPECT_TRUE(LevelVisibility::IsCellVisible(nullptr));
    EXPECT_TRUE(fog->IsVisible(At({4, 3})));
    Make("Visibility").AddComponent<LevelVisibility>();
    ASSERT_TRUE(LevelVisibility::IsValid());
    EXPECT_TRUE(LevelVisibility::IsCellVisible(At({4, 3})));
    fog->RefreshAlwaysVisibles(grid);
    EXPECT_TRUE(fog->GetVisibles().empty()) << "no rule makes a cell always visible";
    fog->DebugLoseVisibility({At({1, 1})});
    EXPECT_TRUE(console().Contains(Engine::LogType::Error, "Unable to call this function in Build"));
    console().Clear();
}

TEST_F(FogOfWarTest, RefreshingTheGridClearsTheFogAndKeepsTheColours) {
    const Engine::Color painted{0.2f, 0.3f, 0.4f, 0.9f};
    // Only this cell gets known colours; the others show that the refresh clears the fog on the
    // whole grid, not just where something was painted.
    PaintAll(At({1, 1}), painted);
    fog->RefreshGrid();
    int cells = 0;
    for (const auto& held : grid->Cells()) {
        // The grid can hold empty places, which have no mesh to check.
        if (!held) continue;
        ++cells;
        const Engine::Mesh& mesh = MeshOf(held.get());
        ASSERT_FALSE(mesh.colors().empty());
        for (const Engine::Color& color : mesh.colors()) EXPECT_FLOAT_EQ(color.a, 0.f);
    }
    // Guards against a loop that passes because it found hardly any cells.
    EXPECT_GT(cells, 40);
    for (const Engine::Color& color : MeshOf(At({1, 1})).colors()) {
        EXPECT_FLOAT_EQ(color.r, painted.r);
        EXPECT_FLOAT_EQ(color.b, painted.b);
    }
}

TEST_F(FogOfWarTest, GainingSightFadesTheFogDownAndNeverBack) {
    const std::vector<HexCell*> cells = {At({1, 1}), At({2, 1})};
    PaintAll(cells[0], {0.5f, 0.5f, 0.5f, 1.f});
    // While the first cell is still at, say, 0.6, this one must stay at 0.2 or below. The fade may
    // lower an alpha but not lift it to its own progress.
    PaintAll(cells[1], {0.5f, 0.5f, 0.5f, 0.2f});  // already clearer than most of the fade
    fog->TerritoryGainVisibles(cells);
    float lastFirst = 1.f;
    for (int frame = 0; frame < 80; ++frame) {
        // Read before the step, so the first pass also checks that the call itself did not raise
        // the fog.
        const float first = MeshOf(cells[0]).colors()[0].a;
        EXPECT_LE(first, lastFirst);
        lastFirst = first;
        EXPECT_LE(MeshOf(cells[1]).colors()[0].a, 0.2f + 1e-6f);
        Step();
    }
    for (HexCell* cell : cells)
        for (const Engine::Color& color : MeshOf(cell).colors()) {
            // Both cells end clear whatever alpha they started from, and the painted colour
            // survives the fade.
            EXPECT_FLOAT_EQ(color.a, 0.f);
            EXPECT_FLOAT_EQ(color.g, 0.5f);
        }
}

TEST_F(FogOfWarTest, LosingSightFogsACellButAlongItsEdgesTowardsVisibleCells) {
    HexCell* cell = At({2, 2});
    PaintAll(cell, {0.f, 0.f, 0.f, 0.f});
    // With the switch off, the call must leave the cell clear even after the time a fade would
    // take.
    fog->loseVisibility = false;
    fog->TerritoryLoseVisibles({cell});
    StepSeconds(1.5f);
    for (const Engine::Color& color : MeshOf(cell).colors()) EXPECT_FLOAT_EQ(color.a, 0.f);

    fog->loseVisibility = true;
    fog->TerritoryLoseVisibles({cell});
    StepSeconds(1.5f);
    const Engine::Mesh& mesh = MeshOf(cell);
    // The cells around this one are visible, so the vertices along all six sides are expected to
    // stay clear. The same selection with the same tolerance decides here which vertices those
    // are.
    const auto edges = Cellpainter::SelectFrontiersVertexIndices(mesh, Quorvel::HexMap::CellFrontiers::All,
                                                                 grid->cellSize, Cellpainter::kEdgeTolerance);
    const std::set<int> onEdges(edges.begin(), edges.end());
    int fogged = 0;
    for (int i = 0; i < static_cast<int>(mesh.colors().size()); ++i) {
        const float expected = onEdges.count(i) ? 0.f : 1.f;
        EXPECT_FLOAT_EQ(mesh.colors()[static_cast<size_t>(i)].a, expected) << i;
        // The comparison adds 1 for a fogged vertex and 0 for one on an edge.
        fogged += expected == 1.f;
    }
    // Without an inner vertex the loop would pass with no fog at all.
    EXPECT_GT(fogged, 0);
}

}  // namespace
}  // namespace CityTesting
