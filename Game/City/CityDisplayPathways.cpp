// The city display's walking graph: a crossroad at every corner where three city cells meet, linked to the
// crossroads at the other end of each of its edges, and the minions that walk it. Crossroads are found by
// their three cells and linked through the cell pairs they share, so growing the city costs what it adds.
#include <algorithm>
#include <utility>

#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Transform.h"
#include "Game/City/CityDisplay.h"
#include "Game/City/MinionCityWalker.h"
#include "Game/City/PlayerCity.h"

using Quorvel::HexMap::HexCell;
using Direction = Quorvel::HexMap::HexGrid::HexDirection;

namespace {

// Gives a pair the same key in either order: 7 and 3 both ways become 3 in the high half and 7 in
// the low half. Casting to 32 bits first keeps a negative id from spilling its sign into the other
// half.
uint64_t PairKey(int a, int b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

}  // namespace

// Ids 9, 4, 7 and 7, 9, 4 both become 4, 7, 9, so a corner has one key whichever cell it is
// reached from.
CityDisplay::CellTriplet CityDisplay::TripletOf(int a, int b, int c) {
    CellTriplet key{{a, b, c}};
    std::sort(key.ids.begin(), key.ids.end());
    return key;
}

// Depends on the order of the ids, so keys should be built through TripletOf, which sorts them.
size_t CityDisplay::CellTripletHash::operator()(const CellTriplet& key) const {
    size_t hash = 1469598103934665603ull;
    for (const int id : key.ids) hash = (hash ^ static_cast<uint32_t>(id)) * 1099511628211ull;
    return hash;
}

namespace {

// The triplet of a corner from the cell's oriented neighbours.
std::array<HexCell*, 3> TripletAt(HexCell& cell, const std::array<HexCell*, 6>& neighbours, int corner) {
    // Each row names the two neighbours that meet the cell at that corner, in the order of
    // CellCornerDirection. Corner 1, Northeast, gives the north-east and east neighbours.
    static constexpr Direction kSides[6][2] = {
        {Direction::NorthWest, Direction::NorthEast}, {Direction::NorthEast, Direction::East},
        {Direction::East, Direction::SouthEast},      {Direction::SouthEast, Direction::SouthWest},
        {Direction::SouthWest, Direction::West},      {Direction::West, Direction::NorthWest}};
    // The direction values index the neighbour array directly. Either neighbour may be null at the
    // rim of the map; callers have to check.
    return {&cell, neighbours[static_cast<int>(kSides[corner][0])],
            neighbours[static_cast<int>(kSides[corner][1])]};
}

}  // namespace

std::array<HexCell*, 3> CityDisplay::GetCellTriplet(const HexCell& cell, CellCornerDirection corner) {
    // The triplet holds non-const pointers, so the cell's constness is dropped here; nothing in
    // this method changes the cell.
    HexCell& self = const_cast<HexCell&>(cell);
    return TripletAt(self, cell.OrientedNeighbors(), static_cast<int>(corner));
}

bool CityDisplay::IsPathwayCorner(const HexCell* a, const HexCell* b, const HexCell* c) const {
    const PlayerCity* owner = city.get();
    if (!owner || !a || !b || !c) return false;
    // All three cells must qualify; two possessed cells beside a free one make no crossroad.
    if (pathwayOnAllUnlockedCells)
        return owner->IsInActiveTier(a) && owner->IsInActiveTier(b) && owner->IsInActiveTier(c);
    const Territory& territory = owner->Territory();
    return territory.IsPossessed(a) && territory.IsPossessed(b) && territory.IsPossessed(c);
}

bool CityDisplay::IsPathwaySpawned(const HexCell* a, const HexCell* b, const HexCell* c) const {
    if (!a || !b || !c) return false;
    return pathwayByCells.contains(TripletOf(a->GetInstanceID(), b->GetInstanceID(), c->GetInstanceID()));
}

// Two of the three cells share a row; the piece turns half round when the third lies in the row below.
Engine::Quaternion CityDisplay::GetPathwaySpawnRotation(const std::array<HexCell*, 3>& triplet) {
    // Missing cells count as row 0. Rows 3, 3, 2 turn the piece by 180 degrees, rows 3, 3, 4 do
    // not; the branches below find the odd one out, whatever order the cells come in.
    const int r1 = triplet[0] ? triplet[0]->Coordinate().y : 0;
    const int r2 = triplet[1] ? triplet[1]->Coordinate().y : 0;
    const int r3 = triplet[2] ? triplet[2]->Coordinate().y : 0;
    bool flip = false;
    if (r1 == r2)
        flip = r3 < r1;
    else if (r1 == r3)
        flip = r2 < r1;
    else if (r2 == r3)
        flip = r1 < r2;
    return Engine::Quaternion::Euler(90.f, flip ? 180.f : 0.f, 0.f);
}

bool CityDisplay::ArePathwaysConnected(const Pathway& p, const Pathway& q) {
    // A crossroad shares all three cells with itself, so without this it would count as its own
    // neighbour.
    if (&p == &q) return false;
    int shared = 0;
    for (const HexCell* cell : p.adjacentCells)
        shared += std::find(q.adjacentCells.begin(), q.adjacentCells.end(), cell) != q.adjacentCells.end();
    // Two common cells mean a common edge: cells 1, 2, 3 and 2, 3, 4 are linked through the edge
    // between 2 and 3, while 1, 2, 3 and 3, 4, 5 only touch the same cell.
    return shared >= 2;
}

// Expects three non-null cells that have no crossroad yet; DisplayPathways checks both before
// calling.
void CityDisplay::SpawnPathway(const std::array<HexCell*, 3>& triplet) {
    auto pathway = std::make_unique<Pathway>();
    pathway->adjacentCells = triplet;
    if (const Engine::GameObject* pieceTemplate = crossroadPrefab.get()) {
        const Engine::Vector3 centre =
            (triplet[0]->transform().position() + triplet[1]->transform().position() +
             triplet[2]->transform().position()) /
            3.f;
        Engine::GameObject& piece = Engine::Instantiate(
            *pieceTemplate, centre, GetPathwaySpawnRotation(triplet), &triplet[0]->transform());
        piece.transform().SetPosition(piece.transform().position() +
                                      Engine::Vector3::up() * crossroadYOffset);
        pathway->instance = &piece;
    }
    Pathway* added = pathway.get();
    // The size is read before the push, so it equals the index the new crossroad is about to take.
    pathwayOrder.emplace(added, currentPathways.size());
    currentPathways.push_back(std::move(pathway));
    pathwayByCells.emplace(
        TripletOf(triplet[0]->GetInstanceID(), triplet[1]->GetInstanceID(), triplet[2]->GetInstanceID()),
        added);

    // Linked both ways to every crossroad one edge away, in the order the crossroads were laid, as a
    // rebuild of the whole graph would give.
    std::vector<Pathway*> neighbours;
    // Walks the pairs 0-1, 1-2 and 2-0, the three edges that leave this corner.
    for (int i = 0; i < 3; ++i) {
        const uint64_t edge = PairKey(triplet[i]->GetInstanceID(), triplet[(i + 1) % 3]->GetInstanceID());
        std::vector<Pathway*>& onEdge = pathwaysByEdge[edge];
        for (Pathway* other : onEdge)
            if (ArePathwaysConnected(*other, *added)) neighbours.push_back(other);
        // Registered only after the edge's earlier crossroads have been read, so that later ones
        // find this crossroad and link back to it.
        onEdge.push_back(added);
    }
    std::sort(neighbours.begin(), neighbours.end(),
              [this](const Pathway* a, const Pathway* b) { return pathwayOrder.at(a) < pathwayOrder.at(b); });
    // Sorting by laying order put any repeats side by side, as unique requires.
    neighbours.erase(std::unique(neighbours.begin(), neighbours.end()), neighbours.end());
    for (Pathway* other : neighbours) {
        if (std::find(other->connectedPathways.begin(), other->connectedPathways.end(), added) ==
            other->connectedPathways.end())
            other->connectedPathways.push_back(added);
        if (std::find(added->connectedPathways.begin(), added->connectedPathways.end(), other) ==
            added->connectedPathways.end())
            added->connectedPathways.push_back(other);
    }
}

void CityDisplay::DisplayPathways() {
    const PlayerCity* owner = city.get();
    if (!owner) return;
    // With all unlocked cells chosen, corners between cells not yet possessed are covered too;
    // IsPathwayCorner applies the matching test.
    const std::vector<HexCell*> cells =
        pathwayOnAllUnlockedCells ? ActiveTierCells() : owner->Territory().Possessed();
    for (HexCell* cell : cells) {
        if (!cell) continue;
        const auto neighbours = cell->OrientedNeighbors();
        // Up to three cells reach the same corner, and IsPathwaySpawned lets only the first of
        // them lay it. The null check inside IsPathwayCorner runs before any id is read.
        for (int corner = 0; corner < 6; ++corner) {
            const auto triplet = TripletAt(*cell, neighbours, corner);
            if (IsPathwayCorner(triplet[0], triplet[1], triplet[2]) &&
                !IsPathwaySpawned(triplet[0], triplet[1], triplet[2]))
                SpawnPathway(triplet);
        }
    }
    // Counted after the new crossroads are in. Minions are only added here; a lower number removes
    // none.
    const int desired = GetDesiredMinionNumber();
    while (static_cast<int>(currentMinions.size()) < desired && !currentPathways.empty()) SpawnCityMinion();
}

// Takes the highest number among the thresholds reached, so their order does not matter. With 3
// crossroads for 1 minion and 10 for 4, a city of 7 crossroads wants 1, and one of 10 wants 4.
// With none reached, the answer is 0.
int CityDisplay::GetDesiredMinionNumber() const {
    int desired = 0;
    const int crossroads = static_cast<int>(currentPathways.size());
    for (const WanderingMinionsThreshold& threshold : minionThresholds)
        if (threshold.pathwayNumber <= crossroads) desired = std::max(desired, threshold.minionNumber);
    return desired;
}

// Adds exactly one entry to currentMinions whenever a crossroad exists, even without a walker. The
// loop in DisplayPathways depends on this to end.
void CityDisplay::SpawnCityMinion() {
    if (currentPathways.empty()) return;
    const int index = Engine::Random::Range(0, static_cast<int>(currentPathways.size()));
    Pathway& start = *currentPathways[static_cast<size_t>(index)];
    const Engine::GameObject* minionTemplate = minionPrefab.get();
    const Engine::GameObject* piece = start.instance.get();
    if (!minionTemplate || !piece) {
        // Counted all the same, so that a missing template is not asked for again at every change.
        currentMinions.emplace_back();
        return;
    }
    // The minion is made at the crossroad's piece but parented to the city, not to the cell.
    Engine::GameObject& made = Engine::Instantiate(*minionTemplate, piece->transform().position(),
                                                   Engine::Quaternion::identity(), &city->transform());
    MinionCityWalker* walker = made.GetComponent<MinionCityWalker>();
    currentMinions.emplace_back(walker);
    // The walker is given the crossroad itself, from which it can follow connectedPathways; an
    // instance without a MinionCityWalker has nothing to start.
    if (walker) walker->Initialize(*this, start);
}
