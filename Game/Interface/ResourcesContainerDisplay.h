/*
 * Ties together a container, a slot prefab and a named icon group. The authored fields are read as
 * slots are made, so a change to the group or the maximum setting affects later slots and not the
 * existing ones. Slots can be looked up by resource type, while the icon asset is shared between
 * displays.
 */
#pragma once
// A grid with one resource slot per value of a container, a slot added for each value it gains later.
#include <string>
#include <unordered_map>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/UI/GridLayoutGroup.h"
#include "Game/City/ResourceIconsData.h"
#include "Game/City/ResourcesContainer.h"
#include "Game/Interface/ResourceDisplaySlot.h"

class ResourcesContainerDisplay : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<ResourcesContainer> resourcesContainer;
    std::string groupId = "Default";
    Engine::Ref<Engine::GridLayoutGroup> resourcesGrid;
    Engine::Ref<ResourceDisplaySlot> prefabResourceDisplay;
    bool displayMaxValue = false;

    void AddResource(ResourceValue& value);
    static const ResourceIconsData::ResourceIconsGroup& RetrieveIconGroup(const std::string& name);
    // Null when no slot was made for that type.
    ResourceDisplaySlot* SlotOf(Resource::ResourceType kind) const;

    void Awake() override;
    void OnDestroy() override;

private:
    void OnValueAdded(ResourcesContainer& container, ResourceValue& value);

    std::unordered_map<Resource::ResourceType, Engine::Ref<ResourceDisplaySlot>> resourceDisplaySlots;
    // The container whose event this display is subscribed to; empty until Awake succeeds.
    Engine::Ref<ResourcesContainer> listened;
    // One cache for the whole class: the first lookup that finds the asset serves the other
    // displays too, which is also why RetrieveIconGroup can be static.
    static inline Engine::Ref<ResourceIconsData> iconData;

    BOOST_DESCRIBE_CLASS(ResourcesContainerDisplay, (Engine::Behaviour),
                         (resourcesContainer, groupId, resourcesGrid, prefabResourceDisplay, displayMaxValue),
                         (), ())
};
