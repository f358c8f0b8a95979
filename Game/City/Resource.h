#pragma once
// The resource kinds everything in the economy counts in.
#include <string>

#include <boost/describe.hpp>

class Resource {
public:
    enum class ResourceType : int {
        AppleWood = 0,
        Stone = 1,
        Topaz = 2,
        Ruby = 3,
        Diamond = 4,
        PineWood = 5,
        Coin = 6,
        GreenMushroom = 7,
    };
    BOOST_DESCRIBE_NESTED_ENUM(ResourceType, AppleWood, Stone, Topaz, Ruby, Diamond, PineWood, Coin,
                               GreenMushroom)

    // No kind.
    static constexpr ResourceType InvalidResource = static_cast<ResourceType>(-1);

    // The enumerator's name ("Stone"), or the number for a value outside the kinds.
    static std::string TypeName(ResourceType type);
    // One of the kinds above.
    static bool IsValidType(ResourceType type) {
        return static_cast<int>(type) >= 0 &&
               static_cast<int>(type) <= static_cast<int>(ResourceType::GreenMushroom);
    }
};
