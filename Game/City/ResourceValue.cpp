/*
 * Adds, removes or sets one amount, storing the old amount in previous before listeners hear of
 * the change.
 */
#include "Game/City/ResourceValue.h"

#include <algorithm>

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(ResourceValue, void, "ResourceValue")

int32_t ResourceValue::Add(int32_t value) {
    previous = current;
    current = std::min(maximum, current + value);
    if (current != previous) OnChanged.Raise(*this);
    // Adding 5 to 8 of 10 stores 10 and returns 5 - 2 = 3.
    return value - (current - previous);
}

int32_t ResourceValue::Remove(int32_t value) {
    previous = current;
    current = std::max(0, current - value);
    if (current != previous) OnChanged.Raise(*this);
    return value - (previous - current);
}

void ResourceValue::Set(int32_t newCurrent, int32_t max) {
    previous = current;
    current = newCurrent;
    if (max > 0) maximum = max;
    OnChanged.Raise(*this);
}
