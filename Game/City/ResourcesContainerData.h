#pragma once
// The saved snapshot of a container: one entry per slot, in slot order.
#include <cstdint>
#include <vector>

#include <boost/describe.hpp>

#include "Game/City/Resource.h"
#include "Game/City/ResourceValue.h"

class ResourcesContainer;

class ResourcesContainerData {
public:
    struct ResourceData {
        Resource::ResourceType type = Resource::ResourceType::AppleWood;
        int32_t current = 0;
        int32_t max = 0;

        ResourceValue ToResourceValue() const { return ResourceValue(type, max, current); }

        BOOST_DESCRIBE_CLASS(ResourceData, (), (type, current, max), (), ())
    };

    std::vector<ResourceData> resources;

    ResourcesContainerData() = default;
    explicit ResourcesContainerData(const ResourcesContainer& container);

    std::vector<ResourceValue> GetResourceValues() const;
    bool IsFull() const;
    // Sets the container's existing slots (maxima included) and adds the missing ones.
    void Apply(ResourcesContainer& container) const;

private:
    BOOST_DESCRIBE_CLASS(ResourcesContainerData, (), (resources), (), ())
};
