/*
 * Finds the sprite for an upgrade in one of two authored lists. GetUpgradeIcon picks the list by
 * the upgrade's runtime class and turns the upgrade into a text key. Both lookups scan in order,
 * so the first matching entry wins, and a miss logs an error and returns errorIcon.
 */
#include "Game/Interface/UpgradeIconsData.h"

#include <boost/describe/enum_from_string.hpp>
#include <boost/describe/enum_to_string.hpp>

#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Resources/Resources.h"
#include "Game/City/BuildingUpgrade.h"

ENGINE_REGISTER_TYPE(UpgradeIconsData, Engine::Object, "UpgradeIconsData")

UpgradeIconsData* UpgradeIconsData::Instance() {
    if (UpgradeIconsData* cached = instance.get()) return cached;
    instance = Engine::Resources::Load<UpgradeIconsData>(kResourcePath);
    return instance.get();
}

Engine::Sprite* UpgradeIconsData::GetUpgradeIcon(const BuildingUpgrade& upgrade) const {
    // The test is for the exact class, which makes the static_cast valid. A class derived from
    // EquipmentTechnology takes the classic route by type name.
    if (typeid(upgrade) == typeid(EquipmentTechnology)) {
        const Engine::GameObject* equipment = static_cast<const EquipmentTechnology&>(upgrade).Equipment();
        const HarvestTool* tool = equipment ? equipment->GetComponent<HarvestTool>() : nullptr;
        // A plain HarvestTool is keyed by its tool type, so an axe gives "Axe". A class derived
        // from it is keyed by the equipment's object name.
        if (tool && typeid(*tool) == typeid(HarvestTool))
            return GetTechnologyUpgradeIcon(boost::describe::enum_to_string(tool->ToolType(), ""));
        return GetTechnologyUpgradeIcon(equipment ? equipment->name() : "");
    }
    return GetClassicUpgradeIcon(upgrade.TypeName());
}

Engine::Sprite* UpgradeIconsData::GetClassicUpgradeIcon(const std::string& typeName) const {
    for (const UpgradeIcon& entry : buildingIcons)
        if (entry.type == typeName) return entry.icon.get();
    Engine::Console::LogError("No icon found for upgrade of type \"" + typeName + "\"");
    return errorIcon.get();
}

Engine::Sprite* UpgradeIconsData::GetTechnologyUpgradeIcon(const std::string& typeName) const {
    HarvestTool::HarvestToolType toolType{};
    // A key that spells a tool type is matched on toolType only; equipementId is compared for the
    // other keys.
    if (boost::describe::enum_from_string(typeName.c_str(), toolType)) {
        for (const TechnologyIcon& entry : technologyIcons)
            if (entry.toolType == toolType) return entry.icon.get();
    } else {
        for (const TechnologyIcon& entry : technologyIcons)
            if (entry.equipementId == typeName) return entry.icon.get();
    }
    Engine::Console::LogError("No icon found for technology of type \"" + typeName + "\"");
    return errorIcon.get();
}
