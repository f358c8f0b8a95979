/*
 * Keeps a grid of slots in step with a resource container. Awake makes slots for the values
 * already there and then subscribes, so values added later reach the same AddResource through the
 * event. AddResource clones the prefab, files the clone under its resource type, and binds it once
 * an icon is found.
 */
#include "Game/Interface/ResourcesContainerDisplay.h"

#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Game/Interface/ResourceIconGroup.h"

ENGINE_REGISTER_TYPE(ResourcesContainerDisplay, Engine::Behaviour, "ResourcesContainerDisplay")

void ResourcesContainerDisplay::Awake() {
    ResourcesContainer* container = resourcesContainer.get();
    if (!container) {
        Engine::Console::LogError(
            "Missing resourcesContainer reference ResourcesContainerDisplay " + gameObject().name(), this);
        // Nothing has been subscribed at this point, so listened stays empty and OnDestroy has
        // nothing to undo.
        return;
    }
    for (int i = 0; i < container->SlotCount(); ++i) AddResource(container->SlotAt(i));
    container->OnValueAdded.Add(this, &ResourcesContainerDisplay::OnValueAdded);
    listened = container;
}

void ResourcesContainerDisplay::OnDestroy() {
    // Uses the container that Awake subscribed to, not the authored reference, which is public and
    // may have been changed since.
    if (ResourcesContainer* container = listened.get())
        container->OnValueAdded.Remove(this, &ResourcesContainerDisplay::OnValueAdded);
}

void ResourcesContainerDisplay::OnValueAdded(ResourcesContainer&, ResourceValue& value) {
    AddResource(value);
}

const ResourceIconsData::ResourceIconsGroup& ResourcesContainerDisplay::RetrieveIconGroup(
    const std::string& name) {
    return ResourceIconGroup::Retrieve(iconData, name);
}

ResourceDisplaySlot* ResourcesContainerDisplay::SlotOf(Resource::ResourceType kind) const {
    const auto found = resourceDisplaySlots.find(kind);
    return found == resourceDisplaySlots.end() ? nullptr : found->second.get();
}

void ResourcesContainerDisplay::AddResource(ResourceValue& value) {
    const ResourceDisplaySlot* prefab = prefabResourceDisplay.get();
    if (!prefab) return;
    // Without a grid the slots become children of this object.
    Engine::Transform& parent = resourcesGrid ? resourcesGrid->transform() : transform();
    ResourceDisplaySlot& slot = Engine::Instantiate(*prefab, &parent);
    // A second value of the same type replaces the entry, so SlotOf answers the newest slot.
    resourceDisplaySlots[value.Type()] = &slot;
    // The slot is bound when its icon exists; a missing icon is logged with the group and type
    // that were searched.
    if (Engine::Sprite* sprite = ResourceIconGroup::IconOf(RetrieveIconGroup(groupId), value.Type()))
        slot.Initialize(sprite, value, displayMaxValue);
    else
        ResourceIconGroup::LogMissingIcon(value.Type(), groupId, this);
}
