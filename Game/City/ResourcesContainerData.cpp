/*
 * Turns a container's slots into plain saved entries and back. The constructor copies the stored
 * slots themselves, even while the container answers reads with infinite amounts, so the 50 of 50
 * does not reach a save. Apply goes the other way: it drops unknown kinds, bounds each amount and
 * hands the whole list to SetValues in one call.
 */
#include "Game/City/ResourcesContainerData.h"

#include <algorithm>
#include "Engine/Core/TypeRegistry.h"

#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Game/City/ResourcesContainer.h"

namespace {

const ResourceValue* FindStored(const ResourcesContainer& container, Resource::ResourceType type) {
    for (const ResourceValue* value : container.CurrentValues())
        if (value->type == type) return value;
    return nullptr;
}

}  // namespace

ENGINE_REGISTER_TYPE(ResourcesContainerData, void, "ResourcesContainerData")

ResourcesContainerData::ResourcesContainerData(const ResourcesContainer& container) {
    for (const ResourceValue* value : container.CurrentValues())
        resources.push_back({value->type, value->current, value->maximum});
}

std::vector<ResourceValue> ResourcesContainerData::GetResourceValues() const {
    std::vector<ResourceValue> values;
    values.reserve(resources.size());
    for (const ResourceData& entry : resources) values.push_back(entry.ToResourceValue());
    return values;
}

// A snapshot without entries counts as full.
bool ResourcesContainerData::IsFull() const {
    for (const ResourceData& entry : resources)
        if (entry.current < entry.max) return false;
    return true;
}

void ResourcesContainerData::Apply(ResourcesContainer& container) const {
    std::vector<ResourceValue> values;
    values.reserve(resources.size());
    for (const ResourceData& entry : resources) {
        if (!Resource::IsValidType(entry.type)) {
            Engine::Console::LogError("Unknown resource kind " + Resource::TypeName(entry.type) +
                                          " in the saved resources of " + container.gameObject().name(),
                                      &container.gameObject());
            continue;
        }
        // A saved amount never passes the slot's maximum nor drops below nothing.
        const ResourceValue* slot = FindStored(container, entry.type);
        // Without a positive saved maximum the existing slot bounds the amount: 40 saved over a
        // slot of 30 becomes 30, and with no slot it becomes 0. The inner max stops clamp's upper
        // bound from falling below 0, which would be undefined behaviour.
        const int32_t max = entry.max > 0 ? entry.max : (slot ? slot->maximum : 0);
        values.emplace_back(entry.type, entry.max, std::clamp(entry.current, 0, std::max(max, 0)));
    }
    container.SetValues(values, true);
}
