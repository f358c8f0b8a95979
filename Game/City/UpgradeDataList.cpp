/*
 * Finds an upgrade's display name by its type name, in a list asset that is loaded on the first
 * request and then kept in a static reference.
 */
#include "Game/City/UpgradeDataList.h"

#include "Engine/Core/Console.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Resources/Resources.h"

ENGINE_REGISTER_TYPE(UpgradeData, void, "UpgradeData")
ENGINE_REGISTER_TYPE(UpgradeDataList, Engine::Object, "UpgradeDataList")

UpgradeDataList* UpgradeDataList::Instance() {
    if (UpgradeDataList* cached = instance.get()) return cached;
    // Only a hit is remembered: while no list is found, each call searches the resources again.
    const auto found = Engine::Resources::LoadAll<UpgradeDataList>("Quorvel");
    if (!found.empty()) instance = found.front();
    return instance.get();
}

std::optional<std::string> UpgradeDataList::GetUpgradeDisplayNameFromTypeName(
    std::string_view typeName) const {
    // The match is exact and case-sensitive, and the first of duplicate entries wins.
    for (const UpgradeData& entry : upgradeList)
        if (entry.upgrade == typeName) return entry.displayName;
    Engine::Console::LogError("No matching upgrade display name found for type name \"" +
                              std::string(typeName) + "\"");
    return std::nullopt;
}
