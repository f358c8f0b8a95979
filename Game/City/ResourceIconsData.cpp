/*
 * Finds the icon for a resource kind in one shared asset, loaded on first use.
 */
#include "Game/City/ResourceIconsData.h"

#include "Engine/Core/Console.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Resources/Resources.h"

ENGINE_REGISTER_TYPE(ResourceIconsData, Engine::Object, "ResourceIconsData")

ResourceIconsData* ResourceIconsData::Instance() {
    // A failed load leaves this null, so the next call tries again.
    if (ResourceIconsData* cached = instance.get()) return cached;
    instance = Engine::Resources::Load<ResourceIconsData>(kResourcePath);
    return instance.get();
}

Engine::Sprite* ResourceIconsData::GetIcon(Resource::ResourceType kind) {
    // The first entry of the kind decides: a null icon there is returned without the error below.
    if (const ResourceIconsData* data = Instance(); data && !data->resourceIconsGroups.empty())
        for (const ResourceIcon& entry : data->resourceIconsGroups.front().resourceIcons)
            if (entry.resourceType == kind) return entry.icon.get();
    Engine::Console::LogError("No icon found for resource of type \"" + Resource::TypeName(kind) + "\"");
    return nullptr;
}
