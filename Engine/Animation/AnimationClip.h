#pragma once
// An animation clip as the animator sees it: a name, a length, a loop flag and events at times that call
// a named method on the behaviours of the animated object. Poses are not modelled.
#include <string>
#include <vector>

#include <boost/describe.hpp>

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

class AnimationClip : public Object {
public:
    AnimationClip() = default;
    AnimationClip(std::string name, float clipLength, bool looping = false)
        : Object(std::move(name)), length(clipLength), loop(looping) {}

    // Adds an event and keeps the list in time order.
    AnimationEvent& AddEvent(AnimationEvent event);

    float length = 1.f;  // seconds
    bool loop = false;
    std::vector<AnimationEvent> events;  // in time order

    BOOST_DESCRIBE_CLASS(AnimationClip, (Object), (length, loop, events), (), ())
};

}  // namespace Engine
