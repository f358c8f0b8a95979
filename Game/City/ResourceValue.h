#pragma once
// One amount of one resource kind, clamped between 0 and its maximum, reporting every change.
#include <cstdint>

#include <boost/describe.hpp>

#include "Engine/Core/Event.h"
#include "Game/City/Resource.h"

class ResourceValue {
public:
    using ValueEvent = Engine::Event<ResourceValue&>;

    ValueEvent OnChanged;
    Resource::ResourceType type = Resource::ResourceType::AppleWood;
    int32_t current = 0;
    int32_t previous = 0;
    int32_t maximum = 0;

    ResourceValue() = default;
    ResourceValue(Resource::ResourceType type, int32_t maximum, int32_t current)
        : type(type), current(current), maximum(maximum) {}

    Resource::ResourceType Type() const { return type; }
    int32_t Current() const { return current; }
    int32_t Previous() const { return previous; }
    int32_t Maximum() const { return maximum; }
    int32_t Remaining() const { return maximum - current; }
    bool IsFull() const { return current >= maximum; }
    bool IsEmpty() const { return current == 0; }

    // Both return the part that did not fit (or was not there), read after the change handlers ran.
    int32_t Add(int32_t value);
    int32_t Remove(int32_t value);
    // Raises OnChanged even when nothing changed; a maximum of 0 or less keeps the old one.
    void Set(int32_t newCurrent, int32_t max);
    bool CanAdd(int32_t value) const { return current + value <= maximum; }
    bool CanRemove(int32_t value) const { return current >= value; }

private:
    BOOST_DESCRIBE_CLASS(ResourceValue, (), (type, current, previous, maximum), (), ())
};
