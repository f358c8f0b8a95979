#pragma once
// Six-bit sets of cell edges: bit (1 << direction) per edge.
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Math/Vector3.h"
#include "Game/World/HexMap/HexCell.h"
#include "Game/World/HexMap/HexGrid.h"

namespace Quorvel::HexMap {

class CellFrontiers {
public:
    enum CellFrontier : int {
        None = 0,
        NorthWest = 1,
        NorthEast = 2,
        East = 4,
        SouthEast = 8,
        SouthWest = 16,
        West = 32,
        All = 63,
    };
    BOOST_DESCRIBE_NESTED_ENUM(CellFrontier, None, NorthWest, NorthEast, East, SouthEast, SouthWest, West,
                               All)

    static int Convert(HexGrid::HexDirection direction) { return 1 << static_cast<int>(direction); }
    static int Invert(int mask) { return ~mask & All; }
    // Each edge's partner across the east-west axis: NW <-> SW, NE <-> SE, E <-> W.
    static int Mirror(int mask);
    static void AddFrontier(int& mask, HexGrid::HexDirection direction) { mask |= Convert(direction); }
    static void RemoveFrontier(int& mask, HexGrid::HexDirection direction) { mask &= ~Convert(direction); }
    static bool ContainsDirection(int mask, HexGrid::HexDirection direction) {
        return (mask & Convert(direction)) != 0;
    }
    // The set directions, in direction order.
    static std::vector<HexGrid::HexDirection> GetFrontiers(int mask);
    static std::vector<HexCell::Frontier> RetrieveFrontiers(int mask, const Engine::Vector3& center,
                                                            float cellSize);
};

}  // namespace Quorvel::HexMap
