/*
 * Copies a bonus through its virtual Clone and turns its run-time type name into a short label.
 */
#include "Game/World/ICellBonus.h"

#include "Engine/Core/Console.h"

std::unique_ptr<ICellBonus> ICellBonus::CreateCopy() const {
    std::unique_ptr<ICellBonus> copy = Clone();
    if (!copy) Engine::Console::LogError("Error trying to create copy of ICellBonus");
    return copy;
}

std::string ICellBonus::GetBonusTypename(const ICellBonus* bonus) {
    if (!bonus) return "None";
    return GetBonusTypename(Engine::detail::TypeNameOfId(typeid(*bonus)));
}

std::string ICellBonus::GetBonusTypename(std::string_view typeName) {
    std::string name(typeName);
    // The search goes on from the erase position, so back-to-back matches go too: "CellCellGold"
    // gives "Gold".
    for (size_t at = name.find("Cell"); at != std::string::npos; at = name.find("Cell", at))
        name.erase(at, 4);
    return name;
}
