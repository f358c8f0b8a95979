#pragma once
// An animator controller as data: parameters with defaults, and layers of states joined by transitions.
// Layers above the first override the pose below them by their weight, within their mask.
// Built in code by tests and loaded from data files by name ("Engine.AnimatorController").
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Animation/AnimationClip.h"
#include "Engine/Animation/AvatarMask.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/Ref.h"

namespace Engine {

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
BOOST_DESCRIBE_ENUM(AnimatorControllerParameterType, Float, Int, Bool, Trigger)

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.f;
    int defaultInt = 0;
    bool defaultBool = false;

    BOOST_DESCRIBE_CLASS(AnimatorControllerParameter, (), (name, type, defaultFloat, defaultInt, defaultBool),
                         (), ())
};

// If / IfNot test bools and triggers; Greater / Less test floats and ints; Equals / NotEqual test ints.
enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };
BOOST_DESCRIBE_ENUM(AnimatorConditionMode, If, IfNot, Greater, Less, Equals, NotEqual)

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.f;

    BOOST_DESCRIBE_CLASS(AnimatorCondition, (), (mode, parameter, threshold), (), ())
};

struct AnimatorStateTransition {
    std::string destinationState;
    std::vector<AnimatorCondition> conditions;  // all must hold
    // With an exit time the transition also waits until the state's normalized time reaches exitTime.
    bool hasExitTime = false;
    float exitTime = 1.f;
    // The blend from the state into the destination: seconds with a fixed duration, else a fraction of the
    // state's length (played at the state's speed). Zero: the destination takes over at once.
    float duration = 0.f;
    bool hasFixedDuration = true;
    // Any-state transitions only: whether one may restart the state that already plays.
    bool canTransitionToSelf = false;

    BOOST_DESCRIBE_CLASS(AnimatorStateTransition, (),
                         (destinationState, conditions, hasExitTime, exitTime, duration, hasFixedDuration,
                          canTransitionToSelf),
                         (), ())
};

struct AnimatorState {
    std::string name;
    Ref<AnimationClip> clip;  // none: an empty state lasting one second
    float speed = 1.f;
    std::string speedParameter;  // a float parameter multiplying the speed; empty for none
    bool loop = false;
    std::vector<AnimatorStateTransition> transitions;

    BOOST_DESCRIBE_CLASS(AnimatorState, (), (name, clip, speed, speedParameter, loop, transitions), (), ())
};

struct AnimatorControllerLayer {
    std::string name;
    // The first layer always weighs 1; the others start at this weight.
    float defaultWeight = 0.f;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorState> states;
    // Tested before the current state's own transitions, in order.
    std::vector<AnimatorStateTransition> anyStateTransitions;
    // The bones the layer may move; none: all of them.
    Ref<AvatarMask> avatarMask;

    BOOST_DESCRIBE_CLASS(AnimatorControllerLayer, (),
                         (name, defaultWeight, defaultState, states, anyStateTransitions, avatarMask), (), ())
};

class AnimatorController : public Object {
public:
    AnimatorController() = default;
    explicit AnimatorController(std::string name) : Object(std::move(name)) {}

    // Every clip its states use, in layer and state order, each once.
    std::vector<AnimationClip*> animationClips() const;

    // Authoring helpers for code-built controllers.
    AnimatorControllerParameter& AddParameter(std::string name, AnimatorControllerParameterType type);
    AnimatorControllerLayer& AddLayer(std::string name, float defaultWeight = 0.f);

    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;

    BOOST_DESCRIBE_CLASS(AnimatorController, (Object), (parameters, layers), (), ())
};

}  // namespace Engine
