#pragma once
// One price item: a kind and an amount (construction costs, tier cost overrides, chest contents).
#include <cstdint>

#include <boost/describe.hpp>

#include "Game/City/Resource.h"

struct Cost {
    Resource::ResourceType resourceType = Resource::ResourceType::AppleWood;
    int32_t amount = 0;

    bool operator==(const Cost&) const = default;
};
BOOST_DESCRIBE_STRUCT(Cost, (), (resourceType, amount))
