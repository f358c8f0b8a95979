// The city display's pieces along cell edges: the territory fence, the next tier's signs with their lock,
// and the fence around the unlocked tiers. An edge is the one the first cell of its pair computes, through
// the grid's one corner function, so the same edge always has the same exact coordinates.
#include <bit>
#include <cmath>

#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Transform.h"
#include "Game/City/CityDisplay.h"
#include "Game/City/DisplayNextTierUnlock.h"
#include "Game/City/PlayerCity.h"
#include "Game/World/CellState.h"

using Quorvel::HexMap::HexCell;
using Frontier = HexCell::Frontier;

namespace {

// Chaining allows this slack per coordinate, while the displayed-edge lookup compares exactly.
constexpr float kChainTolerance = 0.001f;

// Compares axis by axis rather than by distance: x values 1.0 and 1.0005 meet, 1.0 and 1.002 do
// not, however close y and z are.
bool Near(const Engine::Vector3& a, const Engine::Vector3& b) {
    return std::fabs(a.x - b.x) < kChainTolerance && std::fabs(a.y - b.y) < kChainTolerance &&
           std::fabs(a.z - b.z) < kChainTolerance;
}

}  // namespace

// Mixes the raw bits of the six floats in turn, so the order of the coordinates counts. There is
// no tolerance: a point off by the last bit is another key.
size_t CityDisplay::EdgeKeyHash::operator()(const EdgeKey& key) const {
    size_t hash = 1469598103934665603ull;
    for (const float value : key.values) hash = (hash ^ std::bit_cast<uint32_t>(value)) * 1099511628211ull;
    return hash;
}

// Adding 0 turns -0 into +0, so that equal coordinates always hash alike.
CityDisplay::EdgeKey CityDisplay::KeyOf(const Frontier& edge) {
    return {{edge.start.x + 0.f, edge.start.y + 0.f, edge.start.z + 0.f, edge.end.x + 0.f, edge.end.y + 0.f,
             edge.end.z + 0.f}};
}

// ---- Tests ------------------------------------------------------------------------------------------

bool CityDisplay::IsWalkable(const HexCell* cell) const {
    // A null cell, or one without a CellState, counts as not walkable and so never becomes the
    // outer side of a frontier.
    const auto* state = cell ? cell->GetComponent<CellState>() : nullptr;
    return state && ::Terrain::IsWalkable(state->Terrain());
}

// The city's own cell is refused because DisplayCurrentTierFrontiers treats it as inside the
// fence, even if it belongs to no active tier.
bool CityDisplay::IsTierFrontier(const HexCell* cell) const {
    const PlayerCity* owner = city.get();
    return owner && cell != owner->Territory().City() && !owner->IsInActiveTier(cell) && IsWalkable(cell);
}

// Unpossessed ground that cannot be walked on gets no fence, so the fence may have gaps there.
bool CityDisplay::IsBuildingFrontier(const HexCell* cell) const {
    const PlayerCity* owner = city.get();
    return owner && !owner->Territory().IsPossessed(cell) && IsWalkable(cell);
}

// Looks outward from a next tier cell. Neighbours of the same tier are interior, and a neighbour
// already built on or holding the city gets no sign.
bool CityDisplay::IsLockedTierFrontier(const HexCell* cell) const {
    const PlayerCity* owner = city.get();
    return owner && !owner->IsBuilded(cell) && IsWalkable(cell) &&
           owner->GetCellTier(cell) != owner->GetNextTierId() && cell != owner->Territory().City();
}

// True when exactly one side is inside, the centre counting as inside whatever its tier. An active
// cell beside a locked one gives true; the centre beside an active cell gives false, as do two
// active cells.
bool CityDisplay::CellsLimitCurrentTier(const HexCell* a, const HexCell* b) const {
    const PlayerCity* owner = city.get();
    if (!owner) return false;
    const HexCell* centre = owner->Territory().City();
    const bool aActive = owner->IsInActiveTier(a);
    const bool bActive = owner->IsInActiveTier(b);
    return (a == centre && !bActive) || (b == centre && !aActive) || (aActive && !bActive && b != centre) ||
           (bActive && !aActive && a != centre);
}

// The outer cell must be in neither the next tier nor an active one. A recorded edge therefore
// fails once neither of its cells is in the next tier any more.
bool CityDisplay::CellsLimitNextTier(const HexCell* a, const HexCell* b) const {
    const PlayerCity* owner = city.get();
    if (!owner) return false;
    auto limits = [owner](const HexCell* inside, const HexCell* outside) {
        return owner->IsInNextTier(inside) && !owner->IsInNextTier(outside) &&
               !owner->IsInActiveTier(outside);
    };
    return limits(a, b) || limits(b, a);
}

// True when exactly one of the two is possessed; an edge between two possessed cells is interior
// and its fence can go.
bool CityDisplay::CellsLimitBuilding(const HexCell* a, const HexCell* b) const {
    const PlayerCity* owner = city.get();
    return owner && owner->Territory().IsPossessed(a) != owner->Territory().IsPossessed(b);
}

// ---- Placing ----------------------------------------------------------------------------------------

Engine::GameObject* CityDisplay::PlaceFrontierPiece(const Engine::GameObject& pieceTemplate,
                                                    const Frontier& edge) {
    Engine::GameObject& piece = Engine::Instantiate(pieceTemplate);
    Engine::Transform& placed = piece.transform();
    // The piece sits at the middle of the edge: ends at x 0 and x 2 put it at x 1.
    placed.SetPosition((edge.start + edge.end) * 0.5f);
    // Its right axis points from the end back to the start, so swapping the ends turns the piece
    // round. An edge of no length has no direction to normalise, and the template's rotation is
    // kept.
    if (Engine::Vector3::Distance(edge.start, edge.end) > 0.00001f)
        placed.SetRight((edge.start - edge.end).normalized());
    placed.SetParent(&transform(), true);
    return &piece;
}

// The key is taken before the entry is moved into the list. Set and list must grow together, or
// lookups would disagree with what stands.
void CityDisplay::AddDisplayed(DisplayedFrontier entry) {
    displayedEdges.insert(KeyOf(entry.frontier));
    displayedFrontier.push_back(std::move(entry));
}

void CityDisplay::SpawnFrontiers(const std::vector<CellFrontier>& cellFrontiers, FrontierType type,
                                 const Engine::GameObject* pieceTemplate) {
    for (const CellFrontier& record : cellFrontiers) {
        // Whichever type reached the edge first keeps it: an edge already carrying a Building
        // piece gets no TierFence piece on top.
        if (IsEdgeDisplayed(record.frontier)) continue;
        DisplayedFrontier entry{record.frontier, {}, type};
        // With no template the entry is recorded empty, so later passes skip the edge as well.
        if (pieceTemplate)
            entry.builtInstances.emplace_back(PlaceFrontierPiece(*pieceTemplate, record.frontier));
        AddDisplayed(std::move(entry));
    }
}

void CityDisplay::DisplayBuildingFrontiers() {
    const PlayerCity* owner = city.get();
    if (!owner) return;
    // Records are rebuilt from nothing, but pieces are only added. Stale ones must be removed by
    // ClearDisplayedFrontier beforehand, while the old records still exist.
    currentBuildingFrontiers.clear();
    for (HexCell* cell : owner->Territory().Possessed())
        if (cell)
            GetFrontiers(
                *cell, [this](const HexCell* n) { return IsBuildingFrontier(n); }, currentBuildingFrontiers);
    SpawnFrontiers(currentBuildingFrontiers, FrontierType::Building, buildingFrontier.get());
}

void CityDisplay::DisplayCurrentTierFrontiers() {
    const PlayerCity* owner = city.get();
    if (!owner) return;
    currentTierFrontiers.clear();
    std::vector<HexCell*> cells = ActiveTierCells();
    // Added by hand so that the edges around the centre are examined too. Should the list already
    // hold it, the repeated edges are skipped when spawning.
    cells.push_back(owner->Territory().City());
    for (HexCell* cell : cells)
        if (cell)
            GetFrontiers(
                *cell, [this](const HexCell* n) { return IsTierFrontier(n); }, currentTierFrontiers);
    SpawnFrontiers(currentTierFrontiers, FrontierType::TierFence, currentTierFrontier.get());
}

void CityDisplay::DisplayNextTierFrontiers() {
    const PlayerCity* owner = city.get();
    if (!displayNextTier || !owner) return;
    // The old lock goes before the next tier is looked up, so none is left behind when there is no
    // further tier.
    if (Engine::GameObject* icon = lockedIconInstance.get()) Engine::Destroy(icon);
    lockedIconInstance.Reset();
    // -1 means that no tier is left to unlock.
    const int32_t next = owner->GetNextTierId();
    const std::vector<HexCell*> cells = next == -1 ? std::vector<HexCell*>{} : owner->GetTierCells(next);
    if (cells.empty()) return;

    const PlayerCity::Tier* tier = owner->GetTier(next);
    const Engine::GameObject* iconTemplate = lockedIconPrefab.get();
    for (const HexCell* cell : cells) {
        // The lock stands on the one cell whose coordinate matches the tier's lockedCoordinates;
        // without a match no lock is shown, but the signs still are.
        if (!tier || !iconTemplate || !cell || cell->Coordinate() != tier->lockedCoordinates) continue;
        lockedIconInstance = &Engine::Instantiate(*iconTemplate, cell->transform().position(),
                                                  Engine::Quaternion::identity(), &transform());
        // Writes the count on the new lock and also brings signs already standing up to date.
        RefreshLockNumber();
        break;
    }

    currentNextTierFrontiers.clear();
    for (HexCell* cell : cells)
        if (cell)
            GetFrontiers(
                *cell, [this](const HexCell* n) { return IsLockedTierFrontier(n); },
                currentNextTierFrontiers);
    if (currentNextTierFrontiers.empty()) return;
    std::vector<Frontier> edges;
    edges.reserve(currentNextTierFrontiers.size());
    for (const CellFrontier& record : currentNextTierFrontiers) edges.push_back(record.frontier);
    // The position restarts at 0 for each chain, so with three sign templates a chain of five
    // edges uses 0, 1, 2, 0, 1. Edges skipped as already displayed still use up a position, which
    // keeps the pattern steady.
    for (const auto& chain : GetOrderedFrontiers(std::move(edges)))
        for (size_t i = 0; i < chain.size(); ++i) SpawnLockedTierFrontier(chain[i], i);
}

void CityDisplay::SpawnLockedTierFrontier(const Frontier& edge, size_t index) {
    if (IsEdgeDisplayed(edge)) return;
    DisplayedFrontier entry{edge, {}, FrontierType::LockedTier};
    // The empty check comes first because the remainder by a size of zero is undefined.
    const Engine::GameObject* signTemplate =
        lockedTierDisplay.empty() ? nullptr : lockedTierDisplay[index % lockedTierDisplay.size()].get();
    if (signTemplate) {
        Engine::GameObject* piece = PlaceFrontierPiece(*signTemplate, edge);
        if (auto* number = piece->GetComponentInChildren<DisplayNextTierUnlock>(true); number && city)
            number->SetNextTierUnlockNumber(city->GetBuildingCountToNextTier());
        entry.builtInstances.emplace_back(piece);
    }
    AddDisplayed(std::move(entry));
}

// Chains run backwards from the first edge's start, then forwards from its end; every link is taken out of
// the remaining edges, so the search ends even when a border does not close.
std::vector<std::vector<Frontier>> CityDisplay::GetOrderedFrontiers(std::vector<Frontier> edges) {
    // From B-C, C-D, A-B, X-Y, the first chain starts at B-C, gains A-B in front and C-D behind,
    // giving A-B, B-C, C-D; X-Y then forms a second chain.
    std::vector<std::vector<Frontier>> chains;
    std::vector<Frontier> chain;
    while (!edges.empty()) {
        chain.clear();
        // Copied, because the erase that follows would leave a reference pointing at another edge.
        const Frontier first = edges.front();
        edges.erase(edges.begin());
        chain.push_back(first);
        Engine::Vector3 p = first.start;
        // On a closed border this backward walk takes every edge by itself, and the forward walk
        // finds nothing left.
        for (;;) {
            auto it =
                std::find_if(edges.begin(), edges.end(), [&](const Frontier& e) { return Near(e.end, p); });
            // An edge that is not valid stops the backward walk and stays in the list, to be taken
            // by the forward walk or by a later chain.
            if (it == edges.end() || !it->IsValid()) break;
            chain.insert(chain.begin(), *it);
            // The new end point is read before the erase, which invalidates the iterator.
            p = it->start;
            edges.erase(it);
        }
        Engine::Vector3 q = first.end;
        for (;;) {
            auto it =
                std::find_if(edges.begin(), edges.end(), [&](const Frontier& e) { return Near(e.start, q); });
            if (it == edges.end()) break;
            chain.push_back(*it);
            q = it->end;
            edges.erase(it);
        }
        chains.push_back(chain);
    }
    return chains;
}

void CityDisplay::RefreshLockNumber() {
    const PlayerCity* owner = city.get();
    if (!owner) return;
    const int count = owner->GetBuildingCountToNextTier();
    for (const DisplayedFrontier& entry : displayedFrontier) {
        // SpawnLockedTierFrontier builds at most one sign per edge, so the first instance is
        // enough.
        if (entry.type != FrontierType::LockedTier || entry.builtInstances.empty()) continue;
        if (const Engine::GameObject* piece = entry.builtInstances.front().get())
            if (auto* number = piece->GetComponentInChildren<DisplayNextTierUnlock>(true))
                number->SetNextTierUnlockNumber(count);
    }
    if (const Engine::GameObject* icon = lockedIconInstance.get())
        if (auto* number = icon->GetComponentInChildren<DisplayNextTierUnlock>(true))
            number->SetNextTierUnlockNumber(count);
}

// ---- Clearing ---------------------------------------------------------------------------------------

void CityDisplay::ClearDisplayedFrontier(FrontierType type) {
    const std::vector<CellFrontier>* records = nullptr;
    // A pointer to the pair test that belongs to the type, so that one loop serves all three kinds
    // of frontier.
    bool (CityDisplay::*pairTest)(const HexCell*, const HexCell*) const = nullptr;
    switch (type) {
        case FrontierType::TierFence:
            records = &currentTierFrontiers;
            pairTest = &CityDisplay::CellsLimitCurrentTier;
            break;
        case FrontierType::Building:
            records = &currentBuildingFrontiers;
            pairTest = &CityDisplay::CellsLimitBuilding;
            break;
        case FrontierType::LockedTier:
            records = &currentNextTierFrontiers;
            pairTest = &CityDisplay::CellsLimitNextTier;
            break;
        case FrontierType::None:
            return;
    }
    // The records whose two cells no longer lie on either side; only their edges are looked up.
    std::vector<size_t> collected;
    for (const CellFrontier& record : *records) {
        // The pair still lies on either side of the border, so its piece stays and is not built
        // anew.
        if ((this->*pairTest)(record.splitCells[0], record.splitCells[1])) continue;
        if (!IsEdgeDisplayed(record.frontier)) continue;
        for (size_t i = 0; i < displayedFrontier.size(); ++i)
            if (SameEdge(displayedFrontier[i].frontier, record.frontier)) {
                // The edge may be held by a piece of another type, which is not this call's to
                // remove.
                if (displayedFrontier[i].type == type) collected.push_back(i);
                break;
            }
    }
    if (collected.empty()) return;
    std::sort(collected.begin(), collected.end());
    // Two records of one edge give the same index twice; without this, the second erase would
    // remove an unrelated entry.
    collected.erase(std::unique(collected.begin(), collected.end()), collected.end());
    // Removed from the highest index down, so the lower ones stay right. With 2 and 5, erasing 2
    // first would shift entry 5 to place 4.
    for (auto it = collected.rbegin(); it != collected.rend(); ++it) {
        DestroyDisplayedFrontier(displayedFrontier[*it]);
        displayedFrontier.erase(displayedFrontier.begin() + static_cast<std::ptrdiff_t>(*it));
    }
}

void CityDisplay::DestroyDisplayedFrontier(DisplayedFrontier& entry) {
    // Must come before the frontier is reset below, since the key is computed from it. A key left
    // in the set would keep the edge bare in every later pass.
    displayedEdges.erase(KeyOf(entry.frontier));
    for (const auto& piece : entry.builtInstances)
        if (Engine::GameObject* object = piece.get()) Engine::Destroy(object);
    entry.builtInstances.clear();
    entry.frontier = {};
    entry.type = FrontierType::None;
}

// Both clears rely on the records of earlier passes, and DisplayNextTierFrontiers replaces the
// next tier's, so it comes last. The next tier's signs are the only pieces laid here.
void CityDisplay::BuildTierFence() {
    ClearDisplayedFrontier(FrontierType::TierFence);
    ClearDisplayedFrontier(FrontierType::LockedTier);
    DisplayNextTierFrontiers();
}
