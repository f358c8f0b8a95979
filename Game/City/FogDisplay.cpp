/*
 * Repaints the alpha of cell meshes, either at once for the whole grid or over several frames for
 * a list of cells. RefreshGrid stops running fades, resets the always-visible list and paints
 * every cell that has a mesh clear. TerritoryGainVisibles and TerritoryLoseVisibles pick the cells
 * to paint and hand them to the Fade routine with opposite start and end alphas; a loss also
 * passes cells that keep some edges clear. Cells in alwaysVisiblesCells are left out of both
 * fades.
 */
#include "Game/City/FogDisplay.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Console.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Text.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Game/City/LevelVisibility.h"
#include "Game/World/CellState.h"
#include "Game/World/Cellpainter.h"
#include "Game/World/HexMap/CellFrontiers.h"
#include "Game/World/HexMap/HexGrid.h"

ENGINE_REGISTER_TYPE(FogDisplay, Engine::Behaviour, "FogDisplay")

using Quorvel::HexMap::HexCell;

Engine::MeshFilter* FogDisplay::PaintingFrontier::Filter() {
    // A filter once found is kept, as Fade asks for it on every frame; a failed lookup is tried
    // again on the next call.
    if (!filter)
        if (const HexCell* owner = cell.get()) filter = owner->GetComponent<Engine::MeshFilter>();
    return filter.get();
}

bool FogDisplay::IsAlwaysVisible(const HexCell* cell) const {
    // The null test comes first because a held reference that yields null would otherwise match a
    // null cell.
    return cell && std::any_of(alwaysVisiblesCells.begin(), alwaysVisiblesCells.end(),
                               [cell](const Engine::Ref<HexCell>& held) { return held.get() == cell; });
}

bool FogDisplay::IsVisible(const HexCell* cell) const {
    return IsAlwaysVisible(cell) || LevelVisibility::IsCellVisible(cell);
}

std::vector<HexCell*> FogDisplay::GetVisibles() const {
    std::vector<HexCell*> cells;
    for (const auto& held : alwaysVisiblesCells) cells.push_back(held.get());
    return cells;
}

// Which cells should never be fogged is not settled; the cell's state is looked at and nothing changes.
void FogDisplay::SetCellAlwaysVisible(HexCell& cell) {
    (void)cell.GetComponent<CellState>();
}

void FogDisplay::RefreshAlwaysVisibles(const Quorvel::HexMap::HexGrid* grid) {
    // Cleared before the grid is tested, so a null grid leaves the list empty rather than stale.
    alwaysVisiblesCells.clear();
    if (!grid) return;
    for (const auto& held : grid->Cells())
        if (HexCell* cell = held.get()) SetCellAlwaysVisible(*cell);
}

void FogDisplay::RefreshGrid() {
    // A fade still running would paint its own alpha over this result on the next frame.
    StopAllRoutines();
    const auto* grid = Engine::FindObjectOfType<Quorvel::HexMap::HexGrid>();
    if (!grid) return;
    RefreshAlwaysVisibles(grid);
    for (const auto& held : grid->Cells()) {
        HexCell* cell = held.get();
        if (!cell) continue;
        Engine::MeshFilter* filter = cell->GetComponent<Engine::MeshFilter>();
        Engine::Mesh* mesh = filter ? filter->mesh() : nullptr;
        if (!mesh) {
            const Engine::Vector2Int at = cell->Coordinate();
            Engine::Console::LogWarning("There is no mesh filter on the cell " +
                                            Engine::Text::Int2(at.x, at.y) + " cannot manage the fog",
                                        cell);
            continue;
        }
        // Only alpha is masked in, so the zero red, green and blue of WithoutFog do not blacken
        // the vertex colours.
        Cellpainter::PaintMesh(*mesh, WithoutFog(), PaintingMask(), true);
    }
}

// Takes an owned cell off the always-visible list so that later fades include it. Its mesh is not
// repainted here.
void FogDisplay::OnOwnerChanged(CellState& cellState) {
    if (!hideOwnedSpecialCells) return;
    const HexCell* cell = cellState.GetComponent<HexCell>();
    std::erase_if(alwaysVisiblesCells,
                  [cell](const Engine::Ref<HexCell>& held) { return held.get() == cell; });
}

void FogDisplay::TerritoryGainVisibles(const std::vector<HexCell*>& cells) {
    if (cells.empty()) return;
    std::vector<Engine::Ref<Engine::MeshFilter>> fullCells;
    for (HexCell* cell : cells) {
        if (!cell || IsAlwaysVisible(cell)) continue;
        if (Engine::MeshFilter* filter = cell->GetComponent<Engine::MeshFilter>())
            fullCells.emplace_back(filter);
    }
    // The first cell's size stands for the whole list. Fade uses it only for frontier cells, so it
    // has no effect on a gain.
    const float cellSize = cells.front() ? cells.front()->WorldSize() : 0.f;
    // On an inactive display no fade starts, and the cells keep the alpha they had.
    if (gameObject().activeInHierarchy())
        StartRoutine(Fade(std::move(fullCells), {}, cellSize, withFog, withoutFog));
}

// A cell losing sight fogs up everywhere but along its edges towards cells still in sight.
void FogDisplay::TerritoryLoseVisibles(const std::vector<HexCell*>& cells) {
    if (cells.empty() || !loseVisibility) return;
    std::vector<Engine::Ref<Engine::MeshFilter>> fullCells;
    std::vector<PaintingFrontier> interiorPaints;
    for (HexCell* cell : cells) {
        if (!cell || IsAlwaysVisible(cell)) continue;
        int mask = Quorvel::HexMap::CellFrontiers::None;
        const auto neighbours = cell->OrientedNeighbors();
        // The index doubles as the HexDirection, so the order of OrientedNeighbors must match that
        // enum. With visible neighbours at 0 and 3, the mask holds those two edges and the rest of
        // the cell fogs up.
        for (int d = 0; d < 6; ++d)
            if (neighbours[d] && IsVisible(neighbours[d]))
                Quorvel::HexMap::CellFrontiers::AddFrontier(
                    mask, static_cast<Quorvel::HexMap::HexGrid::HexDirection>(d));
        // A cell with no visible neighbour is painted whole. The others go in without a filter,
        // which PaintingFrontier::Filter finds during the fade.
        if (mask != Quorvel::HexMap::CellFrontiers::None) {
            PaintingFrontier paint;
            paint.cell = cell;
            paint.cellDirection = mask;
            interiorPaints.push_back(std::move(paint));
        } else if (Engine::MeshFilter* filter = cell->GetComponent<Engine::MeshFilter>()) {
            fullCells.emplace_back(filter);
        }
    }
    const float cellSize = cells.front() ? cells.front()->WorldSize() : 0.f;
    if (gameObject().activeInHierarchy())
        StartRoutine(Fade(std::move(fullCells), std::move(interiorPaints), cellSize, withoutFog, withFog));
}

void FogDisplay::DebugGainVisibility(const std::vector<HexCell*>&) {
    Engine::Console::LogError("Unable to call this function in Build", this);
}

void FogDisplay::DebugLoseVisibility(const std::vector<HexCell*>&) {
    Engine::Console::LogError("Unable to call this function in Build", this);
}

// Alpha only ever moves towards the end of the fade: a vertex already nearer to it keeps its own.
Engine::Routine FogDisplay::Fade(std::vector<Engine::Ref<Engine::MeshFilter>> fullCells,
                                 std::vector<PaintingFrontier> interiorPaints, float cellSize, float start,
                                 float end) {
    // Read once, so changing animationDuration does not disturb a fade under way.
    const float duration = animationDuration;
    for (float elapsed = 0.f;;) {
        elapsed += Engine::Time::deltaTime();
        // A duration of zero or less gives 1 at once, which avoids the division and paints the end
        // value in a single pass.
        const float t = duration > 0.f ? std::clamp(elapsed / duration, 0.f, 1.f) : 1.f;
        const float current = start + (end - start) * t;
        const Cellpainter::ComputeColor paint = [current, end](const Engine::Color& vertex) {
            Engine::Color out = vertex;
            // Fading from 1 to 0, a vertex at 0.3 keeps its value while current is 0.5 and takes
            // over at 0.2. Overlapping fades towards the same end therefore cause no jump back.
            if (std::fabs(current - end) < std::fabs(vertex.a - end)) out.a = current;
            return out;
        };
        // References are resolved again on every frame, since a cell or its mesh can go away while
        // the routine is suspended.
        for (const auto& held : fullCells)
            if (Engine::MeshFilter* filter = held.get(); filter && filter->mesh())
                Cellpainter::PaintMesh(*filter->mesh(), paint, true);
        for (PaintingFrontier& interior : interiorPaints)
            if (Engine::MeshFilter* filter = interior.Filter(); filter && filter->mesh())
                Cellpainter::PaintAllWithoutFrontiers(*filter->mesh(), interior.cellDirection, paint,
                                                      cellSize, true);
        // Tested after painting, so the last pass has t at 1 and leaves the exact end alpha.
        if (elapsed >= duration) break;
        co_await Engine::NextFrame{};
    }
    co_await Engine::NextFrame{};
}
