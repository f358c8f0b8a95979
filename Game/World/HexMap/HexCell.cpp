/*
 * Ties one hexagon cell to its grid and derives its geometry and neighbours from there.
 * GenerateCell stores the grid and coordinate first; size, neighbour and edge queries then read
 * the grid, and fall back to zero, empty or coordinate-only results while there is none. Edges
 * come from GetWorldFrontier, which picks two corners per direction. Visible and collision meshes
 * are built on first use and then reused until ClearCachedMeshes.
 */
#include "Game/World/HexMap/HexCell.h"

#include "Engine/Core/Text.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/MeshCollider.h"
#include "Engine/Rendering/Debug.h"
#include "Engine/Resources/Resources.h"
#include "Game/World/HexMap/HexGridUtils.h"
#include "Game/World/HexMap/HexMetrics.h"
#include "Z_External/QuorvelFramework/ComponentUtils.h"

ENGINE_REGISTER_TYPE(Quorvel::HexMap::HexCell, Engine::Behaviour, "Quorvel.HexMap.HexCell")

namespace Quorvel::HexMap {

using Engine::Vector3;

namespace {

// Copies the built mesh into an instance created by the engine, since the built one is freed when
// this returns. The pointer must not be null.
Engine::Mesh& StoreMesh(std::unique_ptr<Engine::Mesh> built, const char* name) {
    Engine::Mesh& mesh = Engine::Resources::CreateInstance<Engine::Mesh>();
    mesh.CopyFrom(*built);
    mesh.SetName(name);
    return mesh;
}

}  // namespace

// The half at the start is blue and the half at the end red, which shows the direction of the
// edge.
void HexCell::Frontier::DebugDraw(float duration, float up) const {
    const Vector3 lift = Vector3::up() * up;
    const Vector3 middle = (start + end) * 0.5f + lift;
    Engine::Debug::DrawLine(start + lift, middle, Engine::Color::blue(), duration);
    Engine::Debug::DrawLine(middle, end + lift, Engine::Color::red(), duration);
}

float HexCell::WorldSize() const {
    const HexGrid* owner = grid.get();
    return owner ? owner->cellSize : 0.f;
}

float HexCell::WorldInnderSize() const {
    return HexMetrics::GetInnerRadius(WorldSize());
}

std::array<HexCell*, 6> HexCell::OrientedNeighbors() const {
    const HexGrid* owner = grid.get();
    // Without a grid the array is value-initialised, so all six slots are null.
    return owner ? owner->GetOrientedNeighbors(*this) : std::array<HexCell*, 6>{};
}

std::string HexCell::ToString() const {
    return "Cell:" + Engine::Text::Int2(cellCoordinate.x, cellCoordinate.y);
}

void HexCell::GenerateCell(HexGrid& owner, int i, int j, float cellSize, float cellDepth) {
    grid = &owner;
    cellCoordinate = {i, j};
    if (generateMesh) {
        auto& filter = ComponentUtils::GetOrAddComponent<Engine::MeshFilter>(gameObject());
        // A filter that already holds a valid mesh keeps it, while the collider below is given the
        // collision mesh on each call.
        if (!IsMeshValid(&filter)) filter.sharedMesh = CellMesh(cellSize, cellDepth);
    }
    if (generateCollider) {
        auto& collider = ComponentUtils::GetOrAddComponent<Engine::MeshCollider>(gameObject());
        collider.SetSharedMesh(CollisionMesh(cellSize));
    }
}

std::vector<HexCell*> HexCell::GetNeighbors(int depth) const {
    const HexGrid* owner = grid.get();
    return owner ? owner->GetNeighbors(this, depth) : std::vector<HexCell*>{};
}

int HexCell::GetDistance(const HexCell& other) const {
    const HexGrid* owner = grid.get();
    // Without a grid the distance comes from the two coordinates alone.
    return owner ? owner->Distance(*this, other)
                 : HexGrid::Distance(cellCoordinate, other.cellCoordinate, false);
}

int HexCell::GetHexDirection(const HexCell* other) const {
    // Needed because missing neighbours are null slots: a null argument would otherwise match the
    // first of them and return its direction.
    if (!other) return -1;
    const auto slots = OrientedNeighbors();
    for (int d = 0; d < 6; ++d)
        if (slots[d] == other) return d;
    return -1;
}

Vector3 HexCell::WorldPosition() const {
    return transform().position();
}

std::array<Vector3, 7> HexCell::GetCorners(float offset) const {
    return HexMetrics::GetHexCorners(WorldSize() + offset, WorldPosition());
}

HexCell::Frontier HexCell::GetFrontier(HexGrid::HexDirection direction, float offset) const {
    return GetWorldFrontier(direction, WorldPosition(), WorldSize(), offset);
}

HexCell::Frontier HexCell::GetFrontier(const HexCell* other) const {
    const int direction = GetHexDirection(other);
    // A cell that is null or not adjacent gives a default Frontier instead of an edge.
    if (direction < 0) return {};
    return GetFrontier(static_cast<HexGrid::HexDirection>(direction), 0.f);
}

HexCell::Frontier HexCell::GetWorldFrontier(HexGrid::HexDirection direction, const Vector3& center,
                                            float cellSize, float offset) {
    // Direction 0 runs from corner 5 to 6, the last of the seven points. Any other direction d
    // runs from corner d - 1 to d, so direction 3 goes from 2 to 3.
    static constexpr int startCorner[6] = {5, 0, 1, 2, 3, 4};
    static constexpr int endCorner[6] = {6, 1, 2, 3, 4, 5};
    const auto corners = HexMetrics::GetHexCorners(cellSize + offset, center);
    const int d = static_cast<int>(direction);
    // A direction out of range gives an edge of zero length at corner 0 and keeps the table
    // lookups below in bounds.
    if (d < 0 || d > 5) return {corners[0], corners[0]};
    return {corners[startCorner[d]], corners[endCorner[d]]};
}

Engine::Mesh* HexCell::CellMesh(float cellSize, float cellDepth) {
    // Size and depth count only in the call that builds the mesh. After a build with size 1, a
    // call with size 2 still returns the size 1 mesh until the cache is cleared.
    if (!cellMesh)
        cellMesh = &StoreMesh(HexGridUtils::GenerateHexMesh(true, cellSize, cellDepth, Vector3::zero(), true),
                              "HexCellMesh");
    return cellMesh.get();
}

Engine::Mesh* HexCell::CollisionMesh(float cellSize) {
    if (!collisionMesh)
        collisionMesh = &StoreMesh(HexGridUtils::GenerateHexMesh(true, cellSize, 0.f, Vector3::zero(), true),
                                   "HexCellCollisionMesh");
    return collisionMesh.get();
}

bool HexCell::IsMeshValid(const Engine::MeshFilter* meshFilter) {
    return HexGridUtils::ContainsMesh(meshFilter);
}

// Call this before generating cells with another size or depth; the next request then builds new
// meshes.
void HexCell::ClearCachedMeshes() {
    cellMesh.Reset();
    collisionMesh.Reset();
}

}  // namespace Quorvel::HexMap
