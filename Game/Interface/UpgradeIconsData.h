#pragma once
// The icon of each building upgrade class and of each technology (by harvest tool or equipment id), as the
// construction card, the site's badge and the character sheet show them.
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Object.h"
#include "Engine/Core/Ref.h"
#include "Engine/Rendering/Sprite.h"
#include "Game/Characters/Tool.h"

class BuildingUpgrade;

class UpgradeIconsData : public Engine::Object {
public:
    static constexpr const char* kResourcePath = "Quorvel/Icons/UpgradeIconsData";

    struct UpgradeIcon {
        std::string type;  // an upgrade class name
        Engine::Ref<Engine::Sprite> icon;
        BOOST_DESCRIBE_CLASS(UpgradeIcon, (), (type, icon), (), ())
    };
    struct TechnologyIcon {
        std::string type;
        HarvestTool::HarvestToolType toolType = HarvestTool::HarvestToolType::Axe;
        std::string equipementId;
        Engine::Ref<Engine::Sprite> icon;
        BOOST_DESCRIBE_CLASS(TechnologyIcon, (), (type, toolType, equipementId, icon), (), ())
    };

    std::vector<UpgradeIcon> buildingIcons;
    std::vector<TechnologyIcon> technologyIcons;
    Engine::Ref<Engine::Sprite> errorIcon;

    // The loaded asset, kept once found; none (searched again next time) when there is none.
    static UpgradeIconsData* Instance();

    Engine::Sprite* GetUpgradeIcon(const BuildingUpgrade& upgrade) const;
    Engine::Sprite* GetClassicUpgradeIcon(const std::string& typeName) const;
    Engine::Sprite* GetTechnologyUpgradeIcon(const std::string& typeName) const;

private:
    static inline Engine::Ref<UpgradeIconsData> instance;

    BOOST_DESCRIBE_CLASS(UpgradeIconsData, (Engine::Object), (buildingIcons, technologyIcons, errorIcon), (),
                         ())
};
