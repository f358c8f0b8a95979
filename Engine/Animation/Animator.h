#pragma once
// Plays an animator controller on its object. Once per frame, after Update and the frame's routines, each
// layer advances its state's time by frame time x animator speed x state speed x the state's speed
// parameter, calls the method named by every clip event whose time was crossed on the behaviours of the
// object, and then the clips' bone curves pose the bones. A layer starts at most one transition per frame:
// any-state transitions first, then the state's own, tested at the start of the frame, or the moment within
// the frame at which the state reaches a transition's exit time. A transition with a duration blends from
// its source into its destination: both play and raise their events until it ends, when the source stops;
// nothing interrupts it but Play and CrossFade. A disabled animator does nothing, bones included.
#include <array>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Animation/AnimatorController.h"
#include "Engine/Animation/AvatarMask.h"
#include "Engine/Animation/HumanBodyBones.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"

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

    // Plays a state at the next evaluation, ending any transition of the layer. Layer -1: the first layer
    // that has the state. kKeepTime keeps the time when the state already plays (or is being blended into)
    // and starts it from 0 otherwise.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
    // At the next evaluation, blends from what the layer plays into the state over a duration given as a
    // fraction of the playing state's length. A running transition is cut short: its destination becomes
    // the source. kKeepTime leaves the layer alone when the state is what it plays (during a transition:
    // what it blends into) and otherwise starts the state from 0. A duration of zero or less is a Play.
    void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = kKeepTime);
    // Back to the controller's defaults: parameters, default states at time 0, layer weights.
    void Rebind();

    bool HasState(int layer, std::string_view stateName) const;
    // During a transition the current state is its source and the next state its destination; otherwise
    // the next state is empty (no name).
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layerIndex) const;
    // The clip of the current (next) state with its blend weight: 1 - w (w) during a transition of progress
    // w, else 1 (nothing). Empty for a state without a clip.
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layerIndex) const;
    std::vector<AnimatorClipInfo> GetNextAnimatorClipInfo(int layerIndex) const;
    int GetCurrentAnimatorClipInfoCount(int layerIndex) const;
    int GetNextAnimatorClipInfoCount(int layerIndex) const;
    bool IsInTransition(int layerIndex) const;

    bool isHuman() const { return !humanBones.empty(); }
    // The object mapped to a humanoid bone, or null (not a humanoid, unmapped, or LastBone).
    Transform* GetBoneTransform(HumanBodyBones bone) const;

    // One evaluation step; the frame calls it with the frame time. Tests may call it by hand.
    //
    // Posing: every bone that a clip of the controller animates is written each step. It starts from its
    // rest pose (as it stood when first bound); each layer of weight above 0, in order, moves the bones its
    // playing states animate and its mask lets through towards the layer's pose by the layer's weight (the
    // first layer by 1). Within a layer, a transition of progress w mixes source and destination by w,
    // a bone that only one of them animates taking its rest pose from the other.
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
        float duration;
        bool fixedDuration;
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
        bool exitTimed = false;  // one of its transitions, or of the layer's any-state ones, has an exit time
        std::vector<int> curveBones;  // per bone-curve set of the clip: the posed bone, -1 for none
    };
    // One state playing on a layer.
    struct Playing {
        int state = -1;
        double time = 0.0;      // seconds into the state
        bool fromStart = true;  // the next advance includes events at the state's start time
    };
    struct Layer {
        std::string name;
        std::vector<State> states;
        std::vector<Transition> anyState;
        int defaultState = -1;
        float defaultWeight = 0.f;
        Ref<AvatarMask> mask;
        std::vector<uint8_t> boneInMask;  // per posed bone
        // Playback.
        Playing current;                 // the source while a transition runs
        Playing next;                    // the destination while a transition runs, else no state
        float transitionDuration = 0.f;  // seconds, or the source's normalized time
        bool transitionFixed = true;
        double transitionProgress = 0.0;  // in the duration's unit
        float weight = 0.f;
        int pendingState = -1;  // set by Play and CrossFade, taken at the next evaluation
        float pendingTime = kKeepTime;
        float pendingFade = 0.f;  // normalized cross-fade duration; 0 or less: Play
        int FindState(std::string_view stateName) const;
        bool inTransition() const { return next.state >= 0; }
        float effectiveWeight() const { return first ? 1.f : weight; }
        bool first = false;  // the first layer, which always weighs 1
        float transitionWeight() const;
    };
    // A bone that clips pose.
    struct PoseBone {
        Ref<Transform> transform;
        std::string path;
        Vector3 restPosition;
        Quaternion restRotation;
        Vector3 restEuler;
        bool position = false;  // channels some clip animates
        bool rotation = false;
        AvatarMaskBodyPart bodyPart = AvatarMaskBodyPart::LastBodyPart;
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
    bool ConditionsHold(const Transition& t) const;
    const Transition* PickTransition(const Layer& layer) const;
    // The exit-time transition whose exit time the current state reaches first within the next `delta`
    // seconds of its time, with the state time at that moment.
    const Transition* ExitCrossing(const Layer& layer, double delta, double& at) const;
    void StartTransition(Layer& layer, int destination, double time, float duration, bool fixed);
    void TakePending(Layer& layer);
    static float StateLength(const State& state);
    float Multiplier(const State& state) const;
    // Seconds of state time per second of animator time.
    double Rate(const Layer& layer, const Playing& playing) const;
    // False when a receiver destroyed the animator, rebound it or switched it off: the caller stops at once.
    bool StepLayer(Layer& layer, double seconds);
    bool Advance(Layer& layer, Playing& playing, double delta);
    bool FireEvents(const State& state, double from, double to, bool includeFrom);
    AnimatorStateInfo InfoOf(const Layer& layer, const Playing& playing) const;
    void WarnOnce(const std::string& message) const;
    void ResolveBones() const;

    // Posing (AnimatorPose.cpp).
    void ResolvePose();
    void ApplyPose();
    // Samples a playing state's bone curves into the scratch of `slot` (0: current, 1: next).
    void SamplePlaying(const Layer& layer, const Playing& playing, int slot);

    Ref<AnimatorController> bound;
    uint32_t bindGeneration = 0;
    float playbackSpeed = 1.f;
    std::vector<Parameter> parameters;
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> parameterIndex;
    std::vector<Layer> layers;
    mutable std::unordered_set<std::string> warned;
    mutable std::array<Ref<Transform>, static_cast<size_t>(HumanBodyBones::LastBone)> boneTransforms;
    mutable bool bonesResolved = false;
    std::vector<PoseBone> poseBones;
    bool poseResolved = false;
    // Per-step scratch, per posed bone.
    std::vector<Vector3> posePosition, samplePosition[2];
    std::vector<Quaternion> poseRotation, sampleRotation[2];
    std::vector<uint8_t> sampled;  // bits: position / rotation of slot 0, then of slot 1
    int systemSlot = -1;

    friend class AnimationSystem;

    BOOST_DESCRIBE_CLASS(Animator, (Behaviour), (controller, humanBones), (), ())
};

}  // namespace Engine
