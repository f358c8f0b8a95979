/*
 * Names resource kinds through the enum's Boost description; InvalidResource is not described
 * there and comes out as "-1".
 */
#include "Game/City/Resource.h"

#include <boost/describe/enum_to_string.hpp>

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Resource, void, "Resource")

std::string Resource::TypeName(ResourceType type) {
    const char* name = boost::describe::enum_to_string(type, nullptr);
    return name ? name : std::to_string(static_cast<int>(type));
}
