#pragma once
// Plays an animator controller on its object. Once per frame, after Update and the frame's routines, each
// layer takes at most one transition (any-state transitions first), advances its state's time by
// frame time x animator speed x state speed x the state's speed parameter, and then calls the method named by
// every clip event whose time was crossed on the behaviours of the object. A disabled animator does nothing.
#include <array>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Animation/AnimatorController.h"
#include "Engine/Animation/HumanBodyBones.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"

namespace Engine {

class Transform;

// One entry of the avatar: the object named boneName (the animator's object or below) is humanoid bone
// humanId.
struct HumanBone {
    std::string boneName;
    int humanId = static_cast<int>(HumanBodyBones::LastBone);

    BOOST_DESCRIBE_CLASS(HumanBone, (), (boneName, humanId), (), ())
};

class AnimatorStateInfo {
public:
    AnimatorStateInfo() = default;
    AnimatorStateInfo(std::string name, std::string fullPath, float normalizedTime, float length, float speed,
                      float speedMultiplier, bool loop)
        : stateName(std::move(name)),
          path(std::move(fullPath)),
          normalized(normalizedTime),
          seconds(length),
          stateSpeed(speed),
          multiplier(speedMultiplier),
          looping(loop) {}

    // True for the state's name or its "Layer.State" path.
    bool IsName(std::string_view name) const {
        return !stateName.empty() && (name == stateName || name == path);
    }
    const std::string& name() const { return stateName; }
    // Whole part: loops completed; fraction: progress within the current loop. Grows past 1 without looping.
    float normalizedTime() const { return normalized; }
    float length() const { return seconds; }
    float speed() const { return stateSpeed; }
    float speedMultiplier() const { return multiplier; }
    bool loop() const { return looping; }

private:
    std::string stateName;
    std::string path;
    float normalized = 0.f;
    float seconds = 0.f;
    float stateSpeed = 1.f;
    float multiplier = 1.f;
    bool looping = false;
};

struct AnimatorClipInfo {
    AnimationClip* clip = nullptr;
    float weight = 0.f;
};

class Animator : public Behaviour {
public:
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    // Authored.
    Ref<AnimatorController> controller;
    std::vector<HumanBone> humanBones;  // empty: not a humanoid

    AnimatorController* runtimeAnimatorController() const { return controller.get(); }
    // Swaps the controller and rebinds at once.
    void SetRuntimeAnimatorController(AnimatorController* value);

    float speed() const { return playbackSpeed; }
    void SetSpeed(float value) { playbackSpeed = value; }

    // Parameters by name; a missing parameter or one of another type is logged once per name and ignored.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // A trigger stays set until a transition that tests it is taken.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;
    int parameterCount() const;

    int layerCount() const;
    // -1 when the controller has no such layer.
    int GetLayerIndex(std::string_view layerName) const;
    std::string GetLayerName(int layerIndex) const;
    // The first layer always weighs 1.
    float GetLayerWeight(int layerIndex) const;
    void SetLayerWeight(int layerIndex, float weight);

    // Plays a state at the next evaluation. Layer -1: the first layer that has the state. kKeepTime keeps the
    // time when the state already plays and starts it from 0 otherwise.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
    // Transitions are instant for now, so this plays the state like Play.
    void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = kKeepTime);
    // Back to the controller's defaults: parameters, default states at time 0, layer weights.
    void Rebind();

    bool HasState(int layer, std::string_view stateName) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;
    // The clip of the current state with weight 1; empty for a state without a clip.
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layerIndex) const;
    int GetCurrentAnimatorClipInfoCount(int layerIndex) const;
    bool IsInTransition(int /*layerIndex*/) const { return false; }

    bool isHuman() const { return !humanBones.empty(); }
    // The object mapped to a humanoid bone, or null (not a humanoid, unmapped, or LastBone).
    Transform* GetBoneTransform(HumanBodyBones bone) const;

    // One evaluation step; the frame calls it with the frame time. Tests may call it by hand.
    void Evaluate(float deltaTime);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Parameter {
        AnimatorControllerParameterType type;
        float floatValue = 0.f;
        int intValue = 0;
        bool boolValue = false;
    };
    struct Condition {
        int parameter;  // -1: names a missing parameter, never holds
        AnimatorConditionMode mode;
        float threshold;
    };
    struct Transition {
        int destination;
        std::vector<Condition> conditions;
        bool hasExitTime;
        float exitTime;
        bool canTransitionToSelf;
    };
    struct State {
        std::string name;
        std::string fullPath;  // "Layer.State"
        Ref<AnimationClip> clip;
        float speed;
        bool loop;
        int speedParameter;  // -1: none
        std::vector<Transition> transitions;
    };
    struct Layer {
        std::string name;
        std::vector<State> states;
        std::vector<Transition> anyState;
        int defaultState = -1;
        float defaultWeight = 0.f;
        // Playback.
        int current = -1;
        double time = 0.0;      // seconds into the current state
        bool fromStart = true;  // the next advance includes events at the state's start time
        float weight = 0.f;
        int pendingState = -1;  // set by Play, taken at the next evaluation
        float pendingTime = kKeepTime;
        int FindState(std::string_view stateName) const;
    };
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    void EnsureBound() const;
    void Bind();
    void ResetPlayback();
    std::vector<Transition> Compile(const std::vector<AnimatorStateTransition>& authored, const Layer& layer,
                                    std::string_view from);
    Parameter* FindParameter(std::string_view name, AnimatorControllerParameterType type) const;
    bool Holds(const Transition& t, const Layer& layer) const;
    void Consume(const Transition& t);
    const Transition* PickTransition(const Layer& layer) const;
    static float StateLength(const State& state);
    float Multiplier(const State& state) const;
    // False when a receiver destroyed the animator or rebound it: the caller stops at once.
    bool FireEvents(Layer& layer, double from, double to, bool includeFrom);
    void WarnOnce(const std::string& message) const;
    void ResolveBones() const;

    Ref<AnimatorController> bound;
    uint32_t bindGeneration = 0;
    float playbackSpeed = 1.f;
    std::vector<Parameter> parameters;
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> parameterIndex;
    std::vector<Layer> layers;
    mutable std::unordered_set<std::string> warned;
    mutable std::array<Ref<Transform>, static_cast<size_t>(HumanBodyBones::LastBone)> boneTransforms;
    mutable bool bonesResolved = false;
    int systemSlot = -1;

    friend class AnimationSystem;

    BOOST_DESCRIBE_CLASS(Animator, (Behaviour), (controller, humanBones), (), ())
};

}  // namespace Engine
