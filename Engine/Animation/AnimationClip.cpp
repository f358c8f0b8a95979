/*
 * Inserts events into a clip by time and finds or creates a bone's curves by its path.
 */
#include "Engine/Animation/AnimationClip.h"

#include <algorithm>

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Engine::AnimationClip, Engine::Object, "Engine.AnimationClip")

namespace Engine {

AnimationEvent& AnimationClip::AddEvent(AnimationEvent event) {
    // An event goes after those with the same time, so ties keep the order in which they were
    // added.
    auto at = std::upper_bound(events.begin(), events.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    return *events.insert(at, std::move(event));
}

BoneCurves& AnimationClip::CurvesOf(std::string_view path) {
    for (BoneCurves& curves : boneCurves)
        if (curves.path == path) return curves;
    // Growing the vector can move its elements, so references from earlier calls may no longer be
    // valid.
    BoneCurves& added = boneCurves.emplace_back();
    added.path = std::string(path);
    return added;
}

}  // namespace Engine
