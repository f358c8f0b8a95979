/*
 * Resolves the configured layer name to an index and to a one-bit mask, looking the name up again
 * on each call.
 */
#include "Game/World/RegionSettings.h"

#include "Engine/Core/Layers.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(RegionSettings, Engine::Object, "RegionSettings")

int RegionSettings::RegionLayer() const {
    return Engine::Layers::NameToLayer(regionLayer);
}

int RegionSettings::RegionMask() const {
    const int layer = RegionLayer();
    // Layer 8 gives 256. A negative index must not reach the shift, which would be undefined.
    return layer < 0 ? 0 : static_cast<int>(1u << layer);
}
