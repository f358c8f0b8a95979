/*
 * Answers through the manager when one is valid and with yes otherwise; the cell is never read, so
 * null also counts as visible.
 */
#include "Game/City/LevelVisibility.h"

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(LevelVisibility, Engine::Behaviour, "LevelVisibility")

bool LevelVisibility::IsCellVisible(const Quorvel::HexMap::HexCell* cell) {
    if (IsValid())
        if (const LevelVisibility* visibility = InstanceAs<LevelVisibility>())
            return visibility->GetCellVisibility(cell);
    return true;
}

bool LevelVisibility::GetCellVisibility(const Quorvel::HexMap::HexCell*) const {
    return true;
}
