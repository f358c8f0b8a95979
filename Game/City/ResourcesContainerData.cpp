#include "Game/City/ResourcesContainerData.h"

#include "Engine/Core/TypeRegistry.h"
#include "Game/City/ResourcesContainer.h"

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

bool ResourcesContainerData::IsFull() const {
    for (const ResourceData& entry : resources)
        if (entry.current < entry.max) return false;
    return true;
}

void ResourcesContainerData::Apply(ResourcesContainer& container) const {
    container.SetValues(GetResourceValues(), true);
}
