#pragma once
// Short texts the demo's lines share: a cell's coordinate, a colour, a list of costs, the current moment.
#include <string>
#include <vector>

#include "Engine/Math/Color.h"
#include "Game/City/Cost.h"

namespace Quorvel::HexMap {
class HexCell;
}

namespace Demo {

std::string At(const Quorvel::HexMap::HexCell* cell);
std::string ColorText(const Engine::Color& color);
std::string CostsText(const std::vector<Cost>& costs);
// "at frame N (T s)" for the current frame.
std::string When();

}  // namespace Demo
