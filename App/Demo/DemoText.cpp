/*
 * Turns cells, colours, costs and the current moment into the strings the demo's printed lines are
 * built from.
 */
#include "App/Demo/DemoText.h"

#include "Engine/Core/Text.h"
#include "Engine/Core/Time.h"
#include "Game/City/Resource.h"
#include "Game/World/HexMap/HexCell.h"

namespace Demo {

std::string At(const Quorvel::HexMap::HexCell* cell) {
    if (!cell) return "(none)";
    return "(" + std::to_string(cell->Coordinate().x) + ", " + std::to_string(cell->Coordinate().y) + ")";
}

std::string When() {
    return "at frame " + std::to_string(Engine::Time::frameCount()) + " (" +
           Engine::Text::Format(Engine::Time::time(), "F2") + " s)";
}

std::string ColorText(const Engine::Color& color) {
    return "(" + Engine::Text::Format(color.r, "F2") + ", " + Engine::Text::Format(color.g, "F2") + ", " +
           Engine::Text::Format(color.b, "F2") + ")";
}

std::string CostsText(const std::vector<Cost>& costs) {
    std::string text;
    // The separator goes before each entry but the first: amounts 20 and 5 read as "20 A, 5 B",
    // and an empty list gives an empty string.
    for (const Cost& cost : costs)
        text += (text.empty() ? "" : ", ") + std::to_string(cost.amount) + " " +
                Resource::TypeName(cost.resourceType);
    return text;
}

}  // namespace Demo
