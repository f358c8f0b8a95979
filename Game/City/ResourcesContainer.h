#pragma once
// Holds at most one amount per resource kind: the hero's wallet, a site's payment, a storage.
// Slots keep the order in which they were added; no slot is ever removed.
#include <memory>
#include <unordered_map>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Game/City/Resource.h"
#include "Game/City/ResourceValue.h"

class ResourcesContainer : public Engine::Behaviour {
public:
    using ResourceContainerEvent = Engine::Event<ResourcesContainer&>;
    using ResourceValueEvent = Engine::Event<ResourcesContainer&, ResourceValue&>;
    using ResourceChangeEvent = Engine::Event<Resource::ResourceType, int>;

    // What every read answers in the infinite mode: 50 of 50 of any kind.
    static constexpr int32_t kInfiniteAmount = 50;

    ResourceContainerEvent OnFilled;
    ResourceContainerEvent OnEmptied;
    ResourceValueEvent OnValueChanged;
    ResourceValueEvent OnValueAdded;
    ResourceChangeEvent OnAddResource;
    ResourceChangeEvent OnRemoveResource;

    // Authored.
    std::vector<ResourceValue> defaultResourcesValue;
    bool initializeExternally = false;
    // The cheat panel's infinite resources: every read through GetResourceValue answers 50 of 50.
    bool infiniteValues = false;

    void Awake() override;

    void InitializeResourceContainer(const std::vector<ResourceValue>& values);
    void AddResourceSlot(Resource::ResourceType type, int32_t max, int32_t current);
    // Sets an existing slot, or adds one.
    void SetOrAddSlot(Resource::ResourceType type, int32_t current, int32_t max);
    void SetValues(const std::vector<ResourceValue>& values, bool overrideMax);

    // The slot of a kind; in the infinite mode the kind's detached value, refilled to 50 of 50.
    ResourceValue* GetResourceValue(Resource::ResourceType type);
    int32_t GetCurrentAmount(Resource::ResourceType type);
    int32_t GetRemainingAmount(Resource::ResourceType type);
    int32_t GetMaxAmount(Resource::ResourceType type);
    // Whether a slot of the kind is stored, asked quietly (no error for a missing kind), whatever the mode.
    bool HasSlot(Resource::ResourceType type) const { return FindSlot(type) != nullptr; }
    // The stored slots one by one, in slot order, without building a list (per-frame readers).
    int SlotCount() const { return static_cast<int>(currentValues.size()); }
    ResourceValue& SlotAt(int index) const { return *currentValues[static_cast<size_t>(index)]; }
    // The stored slots in slot order, whatever the mode.
    std::vector<ResourceValue*> CurrentValues() const;
    bool IsFull() const;
    bool IsEmpty() const;

    void AddResource(Resource::ResourceType type, int32_t value);
    void RemoveResource(Resource::ResourceType type, int32_t value);

private:
    ResourceValue& InsertSlot(Resource::ResourceType type, int32_t max, int32_t current);
    ResourceValue* FindSlot(Resource::ResourceType type) const;
    void ForwardValueChanged(ResourceValue& value);

    std::vector<std::unique_ptr<ResourceValue>> currentValues;
    std::unordered_map<Resource::ResourceType, size_t> slotIndex;
    std::unordered_map<Resource::ResourceType, std::unique_ptr<ResourceValue>> detachedValues;

    BOOST_DESCRIBE_CLASS(ResourcesContainer, (Engine::Behaviour),
                         (defaultResourcesValue, initializeExternally, infiniteValues), (), ())
};
