#pragma once
// An animation clip as the animator sees it: a name, a length, a loop flag, events at times that call
// a named method on the behaviours of the animated object, and curves that pose bones.
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Animation/AnimationCurve.h"
#include "Engine/Core/AuthoredCall.h"
#include "Engine/Core/Object.h"

namespace Engine {

struct AnimationEvent {
    float time = 0.f;  // seconds into the clip
    std::string functionName;
    int intParameter = 0;
    float floatParameter = 0.f;
    std::string stringParameter;

    MethodArgument argument() const { return {intParameter, floatParameter, stringParameter}; }

    BOOST_DESCRIBE_CLASS(AnimationEvent, (),
                         (time, functionName, intParameter, floatParameter, stringParameter), (), ())
};

// The local position and rotation (Euler angles in degrees) of one bone over the clip's time. The bone is
// found by its path below the animator's object ("Armature/Hips"; empty: the animator's object itself).
// A channel is animated when one of its curves has keys; a curve without keys holds the bone's rest value
// for that component.
struct BoneCurves {
    std::string path;
    AnimationCurve positionX, positionY, positionZ;
    AnimationCurve rotationX, rotationY, rotationZ;

    bool animatesPosition() const {
        return !positionX.keys.empty() || !positionY.keys.empty() || !positionZ.keys.empty();
    }
    bool animatesRotation() const {
        return !rotationX.keys.empty() || !rotationY.keys.empty() || !rotationZ.keys.empty();
    }

    BOOST_DESCRIBE_CLASS(BoneCurves, (),
                         (path, positionX, positionY, positionZ, rotationX, rotationY, rotationZ), (), ())
};

class AnimationClip : public Object {
public:
    AnimationClip() = default;
    AnimationClip(std::string name, float clipLength, bool looping = false)
        : Object(std::move(name)), length(clipLength), loop(looping) {}

    // Adds an event and keeps the list in time order.
    AnimationEvent& AddEvent(AnimationEvent event);
    // The curves of the bone at `path`, added empty when the clip has none yet.
    BoneCurves& CurvesOf(std::string_view path);

    float length = 1.f;  // seconds
    bool loop = false;
    std::vector<AnimationEvent> events;  // in time order
    std::vector<BoneCurves> boneCurves;

    BOOST_DESCRIBE_CLASS(AnimationClip, (Object), (length, loop, events, boneCurves), (), ())
};

}  // namespace Engine
