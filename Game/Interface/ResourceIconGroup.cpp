/*
 * Looks up icons in two steps: Retrieve picks a group from an asset held in the caller's cache,
 * and IconOf searches that group for a resource kind. A failed search gives an empty group or null
 * instead of an error, so the caller decides whether to report it with LogMissingIcon.
 */
#include "Game/Interface/ResourceIconGroup.h"

#include <vector>

#include "Engine/Core/Console.h"
#include "Engine/Resources/Resources.h"

namespace ResourceIconGroup {

const Group& Retrieve(Engine::Ref<ResourceIconsData>& cache, const std::string& name) {
    // Static, because the function returns a reference that has to stay valid after the call.
    static const Group empty;
    // When nothing was found the cache stays empty, so the next call searches again.
    if (!cache) {
        const std::vector<ResourceIconsData*> found =
            Engine::Resources::LoadAll<ResourceIconsData>("Quorvel");
        if (!found.empty()) cache = found.front();
    }
    const ResourceIconsData* data = cache.get();
    if (!data) return empty;
    const auto& groups = data->resourceIconsGroups;
    // "Default" goes by position: it means the first group whatever its name, and a later group
    // named "Default" is not reached.
    if (name == "Default") return groups.empty() ? empty : groups.front();
    for (const Group& group : groups)
        if (group.name == name) return group;
    return empty;
}

Engine::Sprite* IconOf(const Group& group, Resource::ResourceType kind) {
    for (const auto& entry : group.resourceIcons)
        if (entry.resourceType == kind) return entry.icon.get();
    return nullptr;
}

void LogMissingIcon(Resource::ResourceType kind, const std::string& groupId, const Engine::Object* context) {
    Engine::Console::LogError("Missing icon for " + Resource::TypeName(kind) + " [Group:" + groupId + "]",
                              context);
}

}  // namespace ResourceIconGroup
