#include "Game/City/UpgradeDataList.h"

#include "Engine/Core/Console.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(UpgradeData, void, "UpgradeData")
ENGINE_REGISTER_TYPE(UpgradeDataList, Engine::Object, "UpgradeDataList")

std::optional<std::string> UpgradeDataList::GetUpgradeDisplayNameFromTypeName(
    std::string_view typeName) const {
    for (const UpgradeData& entry : upgradeList)
        if (entry.upgrade == typeName) return entry.displayName;
    Engine::Console::LogError("No matching upgrade display name found for type name \"" +
                              std::string(typeName) + "\"");
    return std::nullopt;
}
