#pragma once
// The icon of each resource kind, in named groups, as the interface shows them.
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Object.h"
#include "Engine/Core/Ref.h"
#include "Engine/Rendering/Sprite.h"
#include "Game/City/Resource.h"

class ResourceIconsData : public Engine::Object {
public:
    static constexpr const char* kResourcePath = "Quorvel/Icons/ResourceIconsData";

    struct ResourceIcon {
        Resource::ResourceType resourceType = Resource::ResourceType::AppleWood;
        Engine::Ref<Engine::Sprite> icon;
        BOOST_DESCRIBE_CLASS(ResourceIcon, (), (resourceType, icon), (), ())
    };
    struct ResourceIconsGroup {
        std::string name;
        std::vector<ResourceIcon> resourceIcons;
        BOOST_DESCRIBE_CLASS(ResourceIconsGroup, (), (name, resourceIcons), (), ())
    };

    std::vector<ResourceIconsGroup> resourceIconsGroups;  // authored

    // The loaded asset, kept once found.
    static ResourceIconsData* Instance();
    // The kind's icon in the first group, or null with an error.
    static Engine::Sprite* GetIcon(Resource::ResourceType kind);

private:
    static inline Engine::Ref<ResourceIconsData> instance;

    BOOST_DESCRIBE_CLASS(ResourceIconsData, (Engine::Object), (resourceIconsGroups), (), ())
};
