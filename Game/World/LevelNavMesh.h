#pragma once
// The level's navigation mesh: built at boot, once the generator has made the cells, from the meshes of the
// walkable cells; the obstacles the generator gave blocking cells carve it.
namespace Engine {
class NavMeshSurface;
}
namespace Quorvel::HexMap {
class HexGrid;
}

namespace LevelNavMesh {

// Makes the surface's sources the grid's walkable cells and builds it. False (logged) when the build fails.
bool Build(Engine::NavMeshSurface& surface, const Quorvel::HexMap::HexGrid& grid);

}  // namespace LevelNavMesh
