/*
 * Holds one slot per resource kind and passes each slot's changes on as events of the whole
 * container. Slots come from the defaults in Awake, from InitializeResourceContainer or from
 * SetValues, and InsertSlot creates them all. AddResource and RemoveResource change a slot in full
 * or not at all, then announce it. With infiniteValues set, GetResourceValue bypasses the slots
 * and answers with detached values.
 */
#include "Game/City/ResourcesContainer.h"

#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(ResourcesContainer, Engine::Behaviour, "ResourcesContainer")

void ResourcesContainer::Awake() {
    // Slots are then left to InitializeResourceContainer, which would otherwise meet the default
    // kinds already in place and log an error for each.
    if (initializeExternally) return;
    for (const ResourceValue& value : defaultResourcesValue)
        AddResourceSlot(value.type, value.maximum, value.current);
}

void ResourcesContainer::InitializeResourceContainer(const std::vector<ResourceValue>& values) {
    defaultResourcesValue = values;
    for (const ResourceValue& value : values) AddResourceSlot(value.type, value.maximum, value.current);
}

// The kind must not have a slot yet. The size is read before the push, so with 2 slots present the
// new one is indexed as 2, its own position. Each value lives on the heap, so its address and its
// listeners stay valid when the vector grows.
ResourceValue& ResourcesContainer::InsertSlot(Resource::ResourceType type, int32_t max, int32_t current) {
    slotIndex.emplace(type, currentValues.size());
    currentValues.push_back(std::make_unique<ResourceValue>(type, max, current));
    return *currentValues.back();
}

// A quiet lookup: unlike GetResourceValue it logs nothing and ignores infiniteValues.
ResourceValue* ResourcesContainer::FindSlot(Resource::ResourceType type) const {
    auto it = slotIndex.find(type);
    return it == slotIndex.end() ? nullptr : currentValues[it->second].get();
}

void ResourcesContainer::ForwardValueChanged(ResourceValue& value) {
    OnValueChanged.Raise(*this, value);
}

void ResourcesContainer::AddResourceSlot(Resource::ResourceType type, int32_t max, int32_t current) {
    if (FindSlot(type)) {
        Engine::Console::LogError("The container already contains a value type " + Resource::TypeName(type),
                                  &gameObject());
        return;
    }
    ResourceValue& value = InsertSlot(type, max, current);
    // Subscribed before OnValueAdded is raised, so a change made by one of its handlers is already
    // forwarded.
    value.OnChanged.Add(this, &ResourcesContainer::ForwardValueChanged);
    OnValueAdded.Raise(*this, value);
}

// Takes current before max, while AddResourceSlot and InsertSlot take max first. Both are plain
// integers, so the compiler does not notice a swap.
void ResourcesContainer::SetOrAddSlot(Resource::ResourceType type, int32_t current, int32_t max) {
    if (ResourceValue* slot = FindSlot(type)) {
        slot->Set(current, max);
        return;
    }
    // Slots a load adds report their changes like every other slot.
    ResourceValue& value = InsertSlot(type, max, current);
    value.OnChanged.Add(this, &ResourcesContainer::ForwardValueChanged);
    OnValueAdded.Raise(*this, value);
}

void ResourcesContainer::SetValues(const std::vector<ResourceValue>& values, bool overrideMax) {
    for (const ResourceValue& value : values) {
        // Without overrideMax an existing slot keeps its maximum, while a new slot still needs one.
        const int32_t max = overrideMax || !FindSlot(value.type) ? value.maximum : 0;
        // A max of 0 makes Set keep the old one: loading 7 of 20 into a slot at 3 of 10 gives 7 of
        // 10 without overrideMax.
        SetOrAddSlot(value.type, value.current, max);
    }
}

ResourceValue* ResourcesContainer::GetResourceValue(Resource::ResourceType type) {
    if (infiniteValues) {
        // One detached value per kind, refilled on every read, so what listens to it stays subscribed.
        std::unique_ptr<ResourceValue>& detached = detachedValues[type];
        if (!detached) detached = std::make_unique<ResourceValue>(type, kInfiniteAmount, kInfiniteAmount);
        detached->current = kInfiniteAmount;
        detached->maximum = kInfiniteAmount;
        return detached.get();
    }
    if (ResourceValue* slot = FindSlot(type)) return slot;
    Engine::Console::LogError("No resources " + Resource::TypeName(type) + " in the container",
                              &gameObject());
    return nullptr;
}

// A kind without a slot reads as 0, after GetResourceValue has logged the error; the two getters
// below do the same.
int32_t ResourcesContainer::GetCurrentAmount(Resource::ResourceType type) {
    const ResourceValue* value = GetResourceValue(type);
    return value ? value->Current() : 0;
}

int32_t ResourcesContainer::GetRemainingAmount(Resource::ResourceType type) {
    const ResourceValue* value = GetResourceValue(type);
    return value ? value->Remaining() : 0;
}

int32_t ResourcesContainer::GetMaxAmount(Resource::ResourceType type) {
    const ResourceValue* value = GetResourceValue(type);
    return value ? value->Maximum() : 0;
}

// The list is a new one, but the values in it still belong to the container.
std::vector<ResourceValue*> ResourcesContainer::CurrentValues() const {
    std::vector<ResourceValue*> values;
    values.reserve(currentValues.size());
    for (const auto& value : currentValues) values.push_back(value.get());
    return values;
}

// A container without slots counts as full, and IsEmpty calls it empty as well.
bool ResourcesContainer::IsFull() const {
    for (const auto& value : currentValues)
        if (value->current < value->maximum) return false;
    return true;
}

bool ResourcesContainer::IsEmpty() const {
    for (const auto& value : currentValues)
        if (value->current != 0) return false;
    return true;
}

// All or nothing: adding 5 to 8 of 10 is refused whole, where ResourceValue::Add would take 2.
void ResourcesContainer::AddResource(Resource::ResourceType type, int32_t value) {
    ResourceValue* slot = GetResourceValue(type);
    if (!slot || slot->current + value > slot->maximum) {
        Engine::Console::LogError("Trying to squeeze too much resource in resource container", &gameObject());
        return;
    }
    slot->Add(value);
    OnAddResource.Raise(type, value);
    // Raised last, after the slot's own change event and OnAddResource, and only when every slot
    // is full, not just this one.
    if (IsFull()) OnFilled.Raise(*this);
}

void ResourcesContainer::RemoveResource(Resource::ResourceType type, int32_t value) {
    ResourceValue* slot = GetResourceValue(type);
    if (!slot) return;
    // Asking for more than is there removes nothing, so callers should cut the amount first, as
    // GetCollectibleResources does.
    if (slot->current < value) {
        Engine::Console::LogError("Trying to remove too much resource in resource container", &gameObject());
        return;
    }
    slot->Remove(value);
    OnRemoveResource.Raise(type, value);
    // Needs every slot at 0, not just the one changed here.
    if (IsEmpty()) OnEmptied.Raise(*this);
}
