/*
 * Turns a layer mask into a layer number and puts it on one object or, through `ApplyOnHierarchy`,
 * on a hierarchy.
 */
#include "Z_External/QuorvelFramework/GameObjectExtansion.h"

#include <bit>
#include <cstdint>
#include <string>

#include "Engine/Core/Transform.h"
#include "Z_External/QuorvelFramework/FrameworkLog.h"
#include "Z_External/QuorvelFramework/Helper/GameObjectHelper.h"

void GameObjectExtansion::SetLayer(Engine::GameObject& obj, Engine::LayerMask layerMask,
                                   bool setChildsLayer) {
    // Read as bits, so that the mask of layer 31 (the sign bit) names layer 31.
    const auto bits = static_cast<uint32_t>(layerMask.value);
    // Without this check an empty mask would give layer -1 below.
    if (bits == 0) {
        Quorvel::detail::LogWarning("GameObjectExtansion", "SetLayer on " + obj.name() +
                                                               " with an empty layer mask: the layer stays " +
                                                               std::to_string(obj.layer()));
        return;
    }
    // The bit width is one more than the highest set bit's position: mask 256 has width 9 and
    // gives layer 8, and so does 264, whose lower bit 3 is ignored.
    const int layer = std::bit_width(bits) - 1;
    if (!setChildsLayer) {
        obj.SetLayer(layer);
        return;
    }
    Quorvel::Helper::GameObjectHelper::ApplyOnHierarchy(
        obj, [layer](Engine::GameObject& o) { o.SetLayer(layer); });
}
