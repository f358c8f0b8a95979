/*
 * Works on edge masks by testing bits 0 to 5 in turn; higher bits are dropped.
 */
#include "Game/World/HexMap/CellFrontiers.h"

namespace Quorvel::HexMap {

int CellFrontiers::Mirror(int mask) {
    // Indexed by direction. Mask 5 (NorthWest 1, East 4) becomes 48 (SouthWest 16, West 32), and
    // mirroring again restores 5.
    static constexpr int partner[6] = {SouthWest, SouthEast, West, NorthEast, NorthWest, East};
    int result = None;
    for (int d = 0; d < 6; ++d)
        if (mask & (1 << d)) result |= partner[d];
    return result;
}

std::vector<HexGrid::HexDirection> CellFrontiers::GetFrontiers(int mask) {
    std::vector<HexGrid::HexDirection> directions;
    for (int d = 0; d < 6; ++d)
        if (mask & (1 << d)) directions.push_back(static_cast<HexGrid::HexDirection>(d));
    return directions;
}

std::vector<HexCell::Frontier> CellFrontiers::RetrieveFrontiers(int mask, const Engine::Vector3& center,
                                                                float cellSize) {
    std::vector<HexCell::Frontier> frontiers;
    // Goes through GetFrontiers, so the edges come out in direction order, and an empty mask gives
    // an empty list.
    for (HexGrid::HexDirection d : GetFrontiers(mask))
        frontiers.push_back(HexCell::GetWorldFrontier(d, center, cellSize, 0.f));
    return frontiers;
}

}  // namespace Quorvel::HexMap
