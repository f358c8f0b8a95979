#pragma once
// Finding a named group of resource icons for the displays that keep their own copy of the icon asset.
#include <string>

#include "Engine/Core/Ref.h"
#include "Engine/Rendering/Sprite.h"
#include "Game/City/Resource.h"
#include "Game/City/ResourceIconsData.h"

namespace ResourceIconGroup {

using Group = ResourceIconsData::ResourceIconsGroup;

// Fills an empty cache with the first icon asset under the resource folder "Quorvel", then answers its first
// group for "Default" and the first group of that name otherwise; an empty group when there is none.
const Group& Retrieve(Engine::Ref<ResourceIconsData>& cache, const std::string& name);
// The icon of the group's first entry of that kind; null when it has none.
Engine::Sprite* IconOf(const Group& group, Resource::ResourceType kind);
// "Missing icon for <kind> [Group:<group>]", logged as an error on the display.
void LogMissingIcon(Resource::ResourceType kind, const std::string& groupId, const Engine::Object* context);

}  // namespace ResourceIconGroup
