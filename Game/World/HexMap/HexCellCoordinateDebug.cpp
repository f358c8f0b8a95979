/*
 * Writes a hex cell's grid coordinate into a text mesh: at start from the assigned cell, on
 * validation from one found in the parents.
 */
#include "Game/World/HexMap/HexCellCoordinateDebug.h"

#include "Engine/Core/Text.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Quorvel::HexMap::HexCellCoordinateDebug, Engine::Behaviour,
                     "Quorvel.HexMap.HexCellCoordinateDebug")

namespace Quorvel::HexMap {

void HexCellCoordinateDebug::Start() {
    if (cell && text) Show(*cell);
}

void HexCellCoordinateDebug::OnValidate() {
    if (const HexCell* found = GetComponentInParent<HexCell>(true); found && text) Show(*found);
}

// Needs `text` to be set, which both callers test first.
void HexCellCoordinateDebug::Show(const HexCell& shown) {
    text->text = Engine::Text::Int2(shown.Coordinate().x, shown.Coordinate().y);
}

}  // namespace Quorvel::HexMap
