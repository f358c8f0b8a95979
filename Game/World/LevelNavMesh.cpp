/*
 * Rebuilds the navigation surface from the meshes of active, walkable cells, each placed by its
 * own transform. Old sources are cleared first, so a second build replaces the first instead of
 * adding to it. A cell lacking its state or mesh is passed over and the rest still count.
 */
#include "Game/World/LevelNavMesh.h"

#include "Engine/Core/Transform.h"
#include "Engine/Navigation/NavMeshSurface.h"
#include "Engine/Rendering/Mesh.h"
#include "Engine/Rendering/MeshFilter.h"
#include "Game/World/CellState.h"
#include "Game/World/HexMap/HexCell.h"
#include "Game/World/HexMap/HexGrid.h"
#include "Game/World/Terrain.h"

namespace LevelNavMesh {

bool Build(Engine::NavMeshSurface& surface, const Quorvel::HexMap::HexGrid& grid) {
    surface.ClearSources();
    for (const auto& slot : grid.Cells()) {
        const Quorvel::HexMap::HexCell* cell = slot.get();
        if (!cell || !cell->gameObject().activeInHierarchy()) continue;
        const auto* state = cell->GetComponent<CellState>();
        if (!state || !Terrain::IsWalkable(state->Terrain())) continue;
        const auto* filter = cell->GetComponent<Engine::MeshFilter>();
        if (!filter || !filter->sharedMesh) continue;
        surface.AddSource(*filter->sharedMesh, cell->transform().localToWorldMatrix());
    }
    return surface.BuildNavMesh();
}

}  // namespace LevelNavMesh
