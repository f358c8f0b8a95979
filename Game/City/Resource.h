#pragma once
// The resource kinds everything in the economy counts in.
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Routine.h"
#include "Engine/Math/Vector3.h"
#include "Z_External/QuorvelFramework/Mobile/HapticsManager.h"

namespace Engine {
class Behaviour;
class Transform;
}  // namespace Engine
class ResourcesContainer;
struct Cost;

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

    using Haptic = Quorvel::Mobile::HapticsManager::EHapticFeedback;

    // Loot bursting towards the hero (his character component, which hosts the flights): what fits in his
    // wallet is booked at once and flies in as tokens, one kind's units one after another; the rest drops
    // as pickups around `location`.
    static void BurstResourcesToPlayer(const std::vector<Cost>& resourcesList, Engine::Behaviour* player,
                                       Engine::Vector3 location, float distance, bool randomRotation,
                                       float waitBetweenResources, Haptic collectFeedback);
    static Engine::Routine Coroutine_GiveResourcesToPlayer(
        ResourceType kind, int count, Engine::Behaviour* player, ResourcesContainer* inventory,
        Engine::Vector3 startLocation, float durationBetweenResources, Haptic collectFeedback);
    static Engine::Routine Coroutine_GiveResourceAnimation(ResourceType kind, Engine::Vector3 startingPoint,
                                                           Engine::Transform* destination,
                                                           Haptic collectFeedback);
    // One unit per entry, one entry after another.
    static Engine::Routine Coroutine_SpawnResourcesAnimation(std::vector<Cost> resourcesList,
                                                             Engine::Behaviour* player,
                                                             Engine::Vector3 location, float distance,
                                                             bool randomRotation, float waitBetweenResources,
                                                             Haptic collectFeedback);

    // The enumerator's name ("Stone"), or the number for a value outside the kinds.
    static std::string TypeName(ResourceType type);
    // One of the kinds above.
    static bool IsValidType(ResourceType type) {
        return static_cast<int>(type) >= 0 &&
               static_cast<int>(type) <= static_cast<int>(ResourceType::GreenMushroom);
    }
};
