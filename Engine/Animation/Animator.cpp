/*
 * Plays layered state machines. Bind turns the controller's names into runtime tables linked by
 * index, and Evaluate steps the layers through them and then applies the pose. Play and CrossFade
 * leave a request on the layer, which the next StepLayer takes up before it looks at transitions.
 * StepLayer moves time through Advance, which fires the clip events through FireEvents. An event
 * receiver may destroy, disable or rebind the animator, so a false result travels back up to
 * Evaluate and ends the step before stale layers are touched.
 */
#include "Engine/Animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "Engine/Animation/AnimationSystem.h"
#include "Engine/Core/AuthoredCall.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Engine::Animator, Engine::Behaviour, "Engine.Animator")

namespace Engine {
namespace {

// Loops crossed in one evaluation beyond this are skipped: a near-zero clip length must not stall the frame.
constexpr int kMaxLoopsPerStep = 64;
// The length of a state without a clip, so that its normalized time still moves.
constexpr float kEmptyStateLength = 1.f;

// Calls `name` on every behaviour of `object` that describes it, in component order; returns how many
// took the call (a throwing one included). Stops early when a call destroys the object at once.
int InvokeOnBehaviours(GameObject& object, std::string_view name, const MethodArgument& argument) {
    Ref<GameObject> alive(object);
    int called = 0;
    for (size_t i = 0; i < object.components().size() && alive; ++i) {
        auto* behaviour = dynamic_cast<Behaviour*>(object.components()[i].get());
        if (!behaviour) continue;
        const Reflection::CallResult result = argument.InvokeOn(*behaviour, name);
        // Other results do not count, so a return of 0 tells FireEvents that the event had no
        // receiver.
        if (result == Reflection::CallResult::Ok || result == Reflection::CallResult::Threw) ++called;
    }
    return called;
}

const char* TypeName(AnimatorControllerParameterType type) {
    switch (type) {
        case AnimatorControllerParameterType::Float:
            return "float";
        case AnimatorControllerParameterType::Int:
            return "int";
        case AnimatorControllerParameterType::Bool:
            return "bool";
        case AnimatorControllerParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

}  // namespace

// Accepts the plain name or the "Layer.State" path. Of several matches the first in authored order
// wins, and -1 means none.
int Animator::Layer::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName || states[i].fullPath == stateName) return static_cast<int>(i);
    return -1;
}

// ---------------------------------------------------------------- lifecycle

void Animator::Awake() {
    EnsureBound();
}

void Animator::OnEnable() {
    AnimationSystem::Instance().animators.Add(*this);
}

// Leaves the layers as they are, so after enabling again playback goes on from where it stopped.
void Animator::OnDisable() {
    AnimationSystem::Instance().animators.Remove(*this);
}

// ---------------------------------------------------------------- binding

void Animator::SetRuntimeAnimatorController(AnimatorController* value) {
    // Binds even when the controller is the same as before, so the call also puts parameters and
    // playback back to their start.
    controller = value;
    Bind();
}

// Const so that the getters can call it. A call may rebuild the parameter and layer lists, so
// pointers or references into them must be taken after it, not before.
void Animator::EnsureBound() const {
    // A controller assigned to the authored field takes effect at the first use after the assignment.
    if (!(bound == controller)) const_cast<Animator*>(this)->Bind();
}

// The order matters: parameters come first because states and conditions store indices into them,
// then all states of a layer, then the transitions that look those states up. Without a controller
// the tables stay empty and queries find nothing.
void Animator::Bind() {
    bound = controller;
    // Tells an Evaluate or FireEvents that is still running further up the call stack that its
    // layers have been replaced and it must stop.
    ++bindGeneration;
    parameters.clear();
    parameterIndex.clear();
    layers.clear();
    bonesResolved = false;
    poseResolved = false;  // bones bound before keep their rest pose
    const AnimatorController* source = controller.get();
    if (!source) return;

    parameters.reserve(source->parameters.size());
    for (const auto& p : source->parameters) {
        if (parameterIndex.contains(p.name)) {
            Console::LogError("Animator controller '" + source->name() + "' declares parameter '" + p.name +
                                  "' twice; the first one is used",
                              this);
            continue;
        }
        // The index is the position in the runtime list, not in the authored one: with A, A, B
        // authored, A gets 0 and B gets 1.
        parameterIndex.emplace(p.name, static_cast<int>(parameters.size()));
        parameters.push_back({p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
    }

    layers.resize(source->layers.size());
    for (size_t l = 0; l < layers.size(); ++l) {
        const AnimatorControllerLayer& authored = source->layers[l];
        Layer& layer = layers[l];
        layer.name = authored.name;
        // The first layer is the base and has full weight whatever was authored; GetLayerWeight
        // and SetLayerWeight follow the same rule.
        layer.defaultWeight = l == 0 ? 1.f : authored.defaultWeight;
        layer.mask = authored.avatarMask;
        for (const AnimatorState& s : authored.states) {
            auto speed = parameterIndex.find(s.speedParameter);
            // -1 means no multiplier, which Multiplier reads as 1. It also stays so after the
            // error below, so the state plays at its own speed.
            int speedParameter = -1;
            if (!s.speedParameter.empty()) {
                if (speed != parameterIndex.end() && parameters[static_cast<size_t>(speed->second)].type ==
                                                         AnimatorControllerParameterType::Float)
                    speedParameter = speed->second;
                else
                    Console::LogError("Animator controller '" + source->name() + "': state '" + s.name +
                                          "' multiplies its speed by '" + s.speedParameter +
                                          "', which is not a float parameter",
                                      this);
            }
            layer.states.push_back({s.name,
                                    authored.name + "." + s.name,
                                    s.clip,
                                    s.speed,
                                    s.loop,
                                    speedParameter,
                                    {},
                                    false,
                                    {}});
        }
        // A second pass, because a transition may lead to a state that comes later in the list and
        // can be found only once all of them are in the layer.
        for (size_t i = 0; i < authored.states.size(); ++i)
            layer.states[i].transitions =
                Compile(authored.states[i].transitions, layer, authored.states[i].name);
        layer.anyState = Compile(authored.anyStateTransitions, layer, "Any State");
        layer.first = l == 0;
        auto timed = [](const std::vector<Transition>& list) {
            return std::any_of(list.begin(), list.end(), [](const Transition& t) { return t.hasExitTime; });
        };
        // Lets StepLayer skip the search for exit times in states that no timed transition can
        // leave. The any-state list counts for each state, since it applies to all of them.
        for (State& state : layer.states) state.exitTimed = timed(state.transitions) || timed(layer.anyState);
        // Without an authored name the first state is the default. A layer without states gets -1,
        // and Evaluate passes over it.
        layer.defaultState = authored.defaultState.empty() ? (layer.states.empty() ? -1 : 0)
                                                           : layer.FindState(authored.defaultState);
        if (layer.defaultState < 0 && !layer.states.empty()) {
            Console::LogError("Animator controller '" + source->name() + "': layer '" + authored.name +
                                  "' has no state named '" + authored.defaultState +
                                  "'; its first state is used",
                              this);
            layer.defaultState = 0;
        }
    }
    ResetPlayback();
}

std::vector<Animator::Transition> Animator::Compile(const std::vector<AnimatorStateTransition>& authored,
                                                    const Layer& layer, std::string_view from) {
    std::vector<Transition> out;
    for (const AnimatorStateTransition& t : authored) {
        // Resolved to an index once here, so that no names are compared while playing.
        const int destination = layer.FindState(t.destinationState);
        if (destination < 0) {
            Console::LogError("Animator controller '" + controller->name() + "': the transition from '" +
                                  std::string(from) + "' in layer '" + layer.name + "' goes to '" +
                                  t.destinationState + "', which is no state of the layer; it is left out",
                              this);
            continue;
        }
        // A duration that is not a finite positive number is no blend: an endless one would never finish.
        const float duration = std::isfinite(t.duration) && t.duration > 0.f ? t.duration : 0.f;
        Transition compiled{destination,          {}, t.hasExitTime, t.exitTime, duration, t.hasFixedDuration,
                            t.canTransitionToSelf};
        for (const AnimatorCondition& c : t.conditions) {
            auto found = parameterIndex.find(c.parameter);
            int index = found == parameterIndex.end() ? -1 : found->second;
            if (index < 0)
                Console::LogError("Animator controller '" + controller->name() + "': a transition from '" +
                                      std::string(from) + "' tests the missing parameter '" + c.parameter +
                                      "' and never fires",
                                  this);
            // A condition on a missing parameter is kept with index -1, on which ConditionsHold
            // fails. Dropping it would leave the transition with fewer conditions and let it fire
            // when it should not.
            compiled.conditions.push_back({index, c.mode, c.threshold});
        }
        out.push_back(std::move(compiled));
    }
    return out;
}

void Animator::ResetPlayback() {
    for (Layer& layer : layers) {
        // The true flag marks a state just entered, so an event at time 0 fires on the first
        // advance.
        layer.current = {layer.defaultState, 0.0, true};
        layer.next = {};
        layer.weight = layer.defaultWeight;
        // Drops a Play or CrossFade that was still waiting, which would otherwise act on the fresh
        // start.
        layer.pendingState = -1;
    }
}

void Animator::Rebind() {
    EnsureBound();
    const AnimatorController* source = controller.get();
    if (!source) return;
    for (const auto& p : source->parameters) {
        auto found = parameterIndex.find(p.name);
        if (found == parameterIndex.end()) continue;
        parameters[static_cast<size_t>(found->second)] = {p.type, p.defaultFloat, p.defaultInt,
                                                          p.defaultBool};
    }
    ResetPlayback();
    // The tables are not rebuilt here, but the generation changes all the same: a Rebind called
    // from an animation event has to end the running step, or that step would go on moving the
    // layers just reset.
    ++bindGeneration;
    bonesResolved = false;
    poseResolved = false;  // bones that appeared since are found; known ones keep their rest pose
}

// ---------------------------------------------------------------- parameters

void Animator::WarnOnce(const std::string& message) const {
    // The whole text is the key, so a call repeated each frame logs once while another parameter
    // or type still gets its own warning.
    if (warned.insert(message).second) Console::LogWarning(message, this);
}

// Null for a missing name or another type; the setters then do nothing and the getters return zero
// or false. The pointer leads into the parameter list and is good until the next Bind.
Animator::Parameter* Animator::FindParameter(std::string_view name,
                                             AnimatorControllerParameterType type) const {
    EnsureBound();
    auto found = parameterIndex.find(name);
    if (found == parameterIndex.end()) {
        WarnOnce("Animator on '" + gameObject().name() + "' has no parameter '" + std::string(name) + "'");
        return nullptr;
    }
    auto* p = const_cast<Parameter*>(&parameters[static_cast<size_t>(found->second)]);
    if (p->type != type) {
        WarnOnce("Animator on '" + gameObject().name() + "': parameter '" + std::string(name) + "' is a " +
                 TypeName(p->type) + ", not a " + TypeName(type));
        return nullptr;
    }
    return p;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Parameter* p = FindParameter(name, AnimatorControllerParameterType::Float)) p->floatValue = value;
}
float Animator::GetFloat(std::string_view name) const {
    const Parameter* p = FindParameter(name, AnimatorControllerParameterType::Float);
    return p ? p->floatValue : 0.f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (Parameter* p = FindParameter(name, AnimatorControllerParameterType::Int)) p->intValue = value;
}
int Animator::GetInteger(std::string_view name) const {
    const Parameter* p = FindParameter(name, AnimatorControllerParameterType::Int);
    return p ? p->intValue : 0;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (Parameter* p = FindParameter(name, AnimatorControllerParameterType::Bool)) p->boolValue = value;
}
bool Animator::GetBool(std::string_view name) const {
    // Triggers read as bools too: set until consumed.
    EnsureBound();
    // Triggers are looked up here first, because FindParameter would refuse them as a type
    // mismatch and warn.
    auto found = parameterIndex.find(name);
    if (found != parameterIndex.end() &&
        parameters[static_cast<size_t>(found->second)].type == AnimatorControllerParameterType::Trigger)
        return parameters[static_cast<size_t>(found->second)].boolValue;
    const Parameter* p = FindParameter(name, AnimatorControllerParameterType::Bool);
    return p && p->boolValue;
}
// The trigger stays set over any number of frames until a transition that tests it is taken,
// ResetTrigger clears it or the parameters go back to their defaults.
void Animator::SetTrigger(std::string_view name) {
    if (Parameter* p = FindParameter(name, AnimatorControllerParameterType::Trigger)) p->boolValue = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (Parameter* p = FindParameter(name, AnimatorControllerParameterType::Trigger)) p->boolValue = false;
}
bool Animator::HasParameter(std::string_view name) const {
    EnsureBound();
    return parameterIndex.find(name) != parameterIndex.end();
}

// ---------------------------------------------------------------- layers and states

int Animator::parameterCount() const {
    EnsureBound();
    return static_cast<int>(parameters.size());
}

int Animator::layerCount() const {
    EnsureBound();
    return static_cast<int>(layers.size());
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    EnsureBound();
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == layerName) return static_cast<int>(i);
    return -1;
}

std::string Animator::GetLayerName(int layerIndex) const {
    EnsureBound();
    return layerIndex >= 0 && layerIndex < layerCount() ? layers[static_cast<size_t>(layerIndex)].name
                                                        : std::string();
}

float Animator::GetLayerWeight(int layerIndex) const {
    EnsureBound();
    if (layerIndex < 0 || layerIndex >= layerCount()) return 0.f;
    return layerIndex == 0 ? 1.f : layers[static_cast<size_t>(layerIndex)].weight;
}

void Animator::SetLayerWeight(int layerIndex, float weight) {
    EnsureBound();
    // Layer 0 is refused along with bad indices, since its weight is fixed at 1. Other weights are
    // stored as given, without clamping.
    if (layerIndex <= 0 || layerIndex >= layerCount()) return;
    layers[static_cast<size_t>(layerIndex)].weight = weight;
}

bool Animator::HasState(int layer, std::string_view stateName) const {
    EnsureBound();
    return layer >= 0 && layer < layerCount() && layers[static_cast<size_t>(layer)].FindState(stateName) >= 0;
}

// A cross fade of zero length, so it shares the lookup and the waiting request with CrossFade.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    CrossFade(stateName, 0.f, layer, normalizedTime);
}

void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset) {
    EnsureBound();
    // -1 asks for the first layer that has the state. Finding it changes the index, which also
    // ends the search; if no layer has it, the index stays -1 and the warning names no layer.
    if (layer == -1)
        for (int l = 0; l < layerCount() && layer == -1; ++l)
            if (layers[static_cast<size_t>(l)].FindState(stateName) >= 0) layer = l;
    const int state =
        layer >= 0 && layer < layerCount() ? layers[static_cast<size_t>(layer)].FindState(stateName) : -1;
    if (state < 0) {
        Console::LogWarning("Animator on '" + gameObject().name() + "' cannot play '" +
                                std::string(stateName) + "': no such state" +
                                (layer >= 0 ? " in layer " + std::to_string(layer) : ""),
                            this);
        return;
    }
    Layer& target = layers[static_cast<size_t>(layer)];
    // A layer holds one request, so a second call before the next evaluation replaces the first.
    // Until then the state queries still report the old state.
    target.pendingState = state;
    target.pendingTime = normalizedTimeOffset;
    // NaN and infinite durations are no blend.
    target.pendingFade = std::isfinite(normalizedTransitionDuration) ? normalizedTransitionDuration : 0.f;
}

// Gives 1 for a state without a clip but 0 for a clip whose length is unusable. Callers have to
// test for 0 before dividing by it.
float Animator::StateLength(const State& state) {
    const AnimationClip* clip = state.clip.get();
    if (!clip) return kEmptyStateLength;
    // A length that is no finite number counts as none.
    return std::isfinite(clip->length) && clip->length > 0.f ? clip->length : 0.f;
}

// The parameter is read anew each time, so a change works at once. It may be zero or negative,
// which stops the state or plays it backwards.
float Animator::Multiplier(const State& state) const {
    return state.speedParameter < 0 ? 1.f : parameters[static_cast<size_t>(state.speedParameter)].floatValue;
}

// Runs from 0 to 1 over the blend: progress 0.1 of a duration of 0.25 gives 0.4.
float Animator::Layer::transitionWeight() const {
    if (!inTransition()) return 0.f;
    return transitionDuration > 0.f
               ? static_cast<float>(std::clamp(transitionProgress / transitionDuration, 0.0, 1.0))
               : 1.f;
}

AnimatorStateInfo Animator::InfoOf(const Layer& layer, const Playing& playing) const {
    if (playing.state < 0) return {};
    const State& state = layer.states[static_cast<size_t>(playing.state)];
    const float length = StateLength(state);
    // Time is kept in clip seconds and is not wrapped, so the whole part counts finished loops: 3
    // seconds into a 2 second clip gives 1.5.
    const float normalized = length > 0.f ? static_cast<float>(playing.time / length) : 0.f;
    return {state.name, state.fullPath, normalized, length, state.speed, Multiplier(state), state.loop};
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
    EnsureBound();
    if (layerIndex < 0 || layerIndex >= layerCount()) return {};
    const Layer& layer = layers[static_cast<size_t>(layerIndex)];
    return InfoOf(layer, layer.current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layerIndex) const {
    EnsureBound();
    if (layerIndex < 0 || layerIndex >= layerCount()) return {};
    const Layer& layer = layers[static_cast<size_t>(layerIndex)];
    return InfoOf(layer, layer.next);
}

bool Animator::IsInTransition(int layerIndex) const {
    EnsureBound();
    return layerIndex >= 0 && layerIndex < layerCount() &&
           layers[static_cast<size_t>(layerIndex)].inTransition();
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layerIndex) const {
    std::vector<AnimatorClipInfo> out;
    EnsureBound();
    if (layerIndex < 0 || layerIndex >= layerCount()) return out;
    const Layer& layer = layers[static_cast<size_t>(layerIndex)];
    if (layer.current.state < 0) return out;
    // A state without a clip gives an empty list. The weight is what the transition has not yet
    // taken, so it and the weight of the next clip add up to 1.
    if (AnimationClip* clip = layer.states[static_cast<size_t>(layer.current.state)].clip.get())
        out.push_back({clip, 1.f - layer.transitionWeight()});
    return out;
}

std::vector<AnimatorClipInfo> Animator::GetNextAnimatorClipInfo(int layerIndex) const {
    std::vector<AnimatorClipInfo> out;
    EnsureBound();
    if (layerIndex < 0 || layerIndex >= layerCount()) return out;
    const Layer& layer = layers[static_cast<size_t>(layerIndex)];
    if (!layer.inTransition()) return out;
    if (AnimationClip* clip = layer.states[static_cast<size_t>(layer.next.state)].clip.get())
        out.push_back({clip, layer.transitionWeight()});
    return out;
}

int Animator::GetCurrentAnimatorClipInfoCount(int layerIndex) const {
    return static_cast<int>(GetCurrentAnimatorClipInfo(layerIndex).size());
}

int Animator::GetNextAnimatorClipInfoCount(int layerIndex) const {
    return static_cast<int>(GetNextAnimatorClipInfo(layerIndex).size());
}

// ---------------------------------------------------------------- humanoid

void Animator::ResolveBones() const {
    // Set before the search, so a bone that is not found does not cause a new walk through the
    // hierarchy on each request.
    bonesResolved = true;
    for (auto& bone : boneTransforms) bone.Reset();
    if (humanBones.empty()) return;
    std::unordered_map<std::string_view, Transform*> byName;
    std::vector<Transform*> open{&transform()};
    while (!open.empty()) {
        Transform* t = open.back();
        open.pop_back();
        byName.emplace(t->gameObject().name(), t);  // of equal names, the first in depth-first order wins
        // The list works as a stack, so children are pushed in reverse to be visited in their own
        // order. That decides which of two equally named objects is used.
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) open.push_back(*it);
    }
    for (const HumanBone& bone : humanBones) {
        // The id is used as an array index below, so one out of range is skipped.
        if (bone.humanId < 0 || bone.humanId >= static_cast<int>(HumanBodyBones::LastBone)) continue;
        auto found = byName.find(bone.boneName);
        if (found == byName.end()) {
            WarnOnce("Animator on '" + gameObject().name() + "': humanoid bone '" + bone.boneName +
                     "' is not below the animator");
            continue;
        }
        boneTransforms[static_cast<size_t>(bone.humanId)] = found->second;
    }
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone) const {
    const int id = static_cast<int>(bone);
    if (!isHuman() || id < 0 || id >= static_cast<int>(HumanBodyBones::LastBone)) return nullptr;
    // A destroyed bone starts a new search, which can find a replacement of the same name. One
    // that was never found is not searched for again until Bind or Rebind clears the flag.
    if (!bonesResolved || boneTransforms[static_cast<size_t>(id)].IsDestroyed()) ResolveBones();
    return boneTransforms[static_cast<size_t>(id)].get();
}

// ---------------------------------------------------------------- evaluation

bool Animator::ConditionsHold(const Transition& t) const {
    // All conditions must hold, and an empty list holds at once, which is how a transition with
    // nothing but an exit time passes.
    for (const Condition& c : t.conditions) {
        if (c.parameter < 0) return false;
        const Parameter& p = parameters[static_cast<size_t>(c.parameter)];
        // If and IfNot need a bool or trigger, Greater and Less a number, Equals and NotEqual an
        // int. A mode that does not fit the type leaves the condition false. For Equals the
        // threshold is cut to a whole number, so 2.9 compares as 2.
        const bool isFlag = p.type == AnimatorControllerParameterType::Bool ||
                            p.type == AnimatorControllerParameterType::Trigger;
        const float number =
            p.type == AnimatorControllerParameterType::Float ? p.floatValue : static_cast<float>(p.intValue);
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                holds = isFlag && p.boolValue;
                break;
            case AnimatorConditionMode::IfNot:
                holds = isFlag && !p.boolValue;
                break;
            case AnimatorConditionMode::Greater:
                holds = !isFlag && number > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = !isFlag && number < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                holds = p.type == AnimatorControllerParameterType::Int &&
                        p.intValue == static_cast<int>(c.threshold);
                break;
            case AnimatorConditionMode::NotEqual:
                holds = p.type == AnimatorControllerParameterType::Int &&
                        p.intValue != static_cast<int>(c.threshold);
                break;
        }
        if (!holds) return false;
    }
    return true;
}

bool Animator::Holds(const Transition& t, const Layer& layer) const {
    if (t.conditions.empty() && !t.hasExitTime) return false;  // nothing would ever hold it back
    if (t.hasExitTime) {
        const State& state = layer.states[static_cast<size_t>(layer.current.state)];
        const float length = StateLength(state);
        // The exit time is a share of the clip: 0.75 of a 2 second clip opens at 1.5 seconds. Time
        // is not wrapped, so in a looping state it stays open from then on. A state without length
        // does not wait.
        if (length > 0.f && layer.current.time / length < t.exitTime) return false;
    }
    return ConditionsHold(t);
}

void Animator::Consume(const Transition& t) {
    // Clears the triggers this transition tests and no others, so one set for another transition
    // keeps waiting. When two transitions test the same trigger, the one taken first uses it up.
    for (const Condition& c : t.conditions)
        if (c.parameter >= 0) {
            Parameter& p = parameters[static_cast<size_t>(c.parameter)];
            if (p.type == AnimatorControllerParameterType::Trigger) p.boolValue = false;
        }
}

const Animator::Transition* Animator::PickTransition(const Layer& layer) const {
    // Any-state transitions come before the state's own, and within a list the first that holds
    // wins. Without the test for the current state, a condition that stays true would restart the
    // same state again and again.
    for (const Transition& t : layer.anyState)
        if ((t.destination != layer.current.state || t.canTransitionToSelf) && Holds(t, layer)) return &t;
    for (const Transition& t : layer.states[static_cast<size_t>(layer.current.state)].transitions)
        if (Holds(t, layer)) return &t;
    return nullptr;
}

// Finds the earliest exit time passed within this advance, where delta is in clip time and not in
// frame seconds. The output is written only when a transition is returned. Standing still or
// playing backwards crosses nothing.
const Animator::Transition* Animator::ExitCrossing(const Layer& layer, double delta, double& at) const {
    const State& state = layer.states[static_cast<size_t>(layer.current.state)];
    const double length = StateLength(state);
    if (length <= 0.0 || delta <= 0.0) return nullptr;
    const double from = layer.current.time;
    const double to = from + delta;
    const Transition* found = nullptr;
    auto consider = [&](const Transition& t) {
        if (!t.hasExitTime) return;
        const double exitAt = static_cast<double>(t.exitTime) * length;
        // The start is excluded because PickTransition has already tested it, and the end is
        // included. In a 2 second clip, exit time 0.75 lies at 1.5, so going from 1.4 to 1.6
        // crosses it. For equal times the one considered first is kept.
        if (!(exitAt > from && exitAt <= to) || (found && exitAt >= at)) return;  // NaN never crosses
        if (!ConditionsHold(t)) return;
        found = &t;
        at = exitAt;
    };
    for (const Transition& t : layer.anyState)
        if (t.destination != layer.current.state || t.canTransitionToSelf) consider(t);
    for (const Transition& t : state.transitions) consider(t);
    return found;
}

void Animator::StartTransition(Layer& layer, int destination, double time, float duration, bool fixed) {
    if (layer.inTransition()) {  // cut short: carry on from where it was heading
        layer.current = layer.next;
        layer.next = {};
    }
    // A normalized blend out of a state that has no length would never move: it is cut to nothing.
    if (!fixed && StateLength(layer.states[static_cast<size_t>(layer.current.state)]) <= 0.f) duration = 0.f;
    // Written as a negation so that NaN also counts as no blend. The destination then becomes
    // current at once.
    if (!(duration > 0.f)) {
        layer.current = {destination, time, true};
        return;
    }
    layer.next = {destination, time, true};
    layer.transitionDuration = duration;
    layer.transitionFixed = fixed;
    // Measured in seconds for a fixed duration and in lengths of the source state otherwise, the
    // same unit as the duration it is compared with.
    layer.transitionProgress = 0.0;
}

void Animator::TakePending(Layer& layer) {
    const int state = layer.pendingState;
    const float normalized = layer.pendingTime;
    const float fade = layer.pendingFade;
    // Cleared before anything else, so the request is used once whichever way the function
    // returns.
    layer.pendingState = -1;
    const float length = StateLength(layer.states[static_cast<size_t>(state)]);
    // The offset is normalized while states keep seconds: 0.5 in a 2 second clip starts at 1. The
    // special keep value starts at 0 unless the state turns out to be playing already.
    const double start = normalized == kKeepTime ? 0.0 : static_cast<double>(normalized) * length;
    if (fade > 0.f) {
        // Without this a CrossFade repeated each frame would start the blend over each time and
        // never finish it. A call with an explicit time does start over.
        if (normalized == kKeepTime &&
            (layer.inTransition() ? layer.next.state == state : layer.current.state == state))
            return;  // already playing or heading there
        StartTransition(layer, state, start, fade, false);
        return;
    }
    if (normalized == kKeepTime) {
        // A Play of the state being blended to ends the blend now and keeps the time that state
        // has reached.
        if (layer.inTransition() && layer.next.state == state) {
            layer.current = layer.next;
            layer.next = {};
            return;
        }
        // A Play of the state already current just drops a blend leading away from it, and its
        // time runs on.
        if (layer.current.state == state) {
            layer.next = {};
            return;
        }
    }
    // Reached for another state, or for an explicit time, which restarts even the state that is
    // playing.
    layer.current = {state, start, true};
    layer.next = {};
}

// Clip seconds per frame second: speed 1.5 with a multiplier of 2 moves the clip by 3 seconds in
// each second.
double Animator::Rate(const Layer& layer, const Playing& playing) const {
    const State& state = layer.states[static_cast<size_t>(playing.state)];
    return static_cast<double>(state.speed) * Multiplier(state);
}

// Moves one state's time and fires the events passed on the way. False means that a receiver has
// ended the step and the layer must not be used any further.
bool Animator::Advance(Layer& layer, Playing& playing, double delta) {
    const double from = playing.time;
    playing.time += delta;
    // Standing still or playing backwards fires no events, and the mark of a fresh start stays for
    // the first forward advance.
    if (delta <= 0.0) return true;
    const bool includeFrom = playing.fromStart;
    // Cleared even when the layer is silent, so raising the weight later does not bring back an
    // event at the start.
    playing.fromStart = false;
    if (!(layer.effectiveWeight() > 0.f)) return true;
    // Receivers may Play or CrossFade, which only mark the layer for the next evaluation.
    return FireEvents(layer.states[static_cast<size_t>(playing.state)], from, playing.time, includeFrom);
}

bool Animator::StepLayer(Layer& layer, double seconds) {
    // Set by a request or a transition taken in this step and blocks a further exit, so a long
    // frame cannot run through a chain of states.
    bool transitioned = false;
    if (layer.pendingState >= 0) {
        TakePending(layer);
        transitioned = true;
    } else if (!layer.inTransition()) {
        // Tested at the time the last step ended. Exit times that lie inside this frame are left
        // to ExitCrossing below.
        if (const Transition* t = PickTransition(layer)) {
            Consume(*t);
            StartTransition(layer, t->destination, 0.0, t->duration, t->fixedDuration);
            transitioned = true;
        }
    }
    // The frame is cut where a transition starts or ends, so that each state plays exactly its share.
    double remaining = seconds;
    // Because at most one transition starts per step, the longest run has four pieces: the rest of
    // a blend, play up to an exit, the new blend and the remainder. The limit of six is never what
    // ends the loop.
    for (int piece = 0; piece < 6; ++piece) {
        if (!layer.inTransition()) {
            const double rate = Rate(layer, layer.current);
            double exitAt = 0.0;
            const Transition* t = transitioned || rate <= 0.0 ||
                                          !layer.states[static_cast<size_t>(layer.current.state)].exitTimed
                                      ? nullptr
                                      : ExitCrossing(layer, remaining * rate, exitAt);
            if (!t) return Advance(layer, layer.current, remaining * rate);
            // Turns clip time back into frame time: from 1.4 to an exit at 1.5 at rate 2 takes
            // 0.05 seconds, so a frame of 0.1 leaves 0.05 for what follows.
            const double used = (exitAt - layer.current.time) / rate;
            // Receivers cannot touch the compiled transitions short of a rebind, which ends the step.
            if (!Advance(layer, layer.current, exitAt - layer.current.time)) return false;
            // Adding the difference may miss the exit by a rounding error, so the exact time is
            // written.
            layer.current.time = exitAt;
            Consume(*t);
            StartTransition(layer, t->destination, 0.0, t->duration, t->fixedDuration);
            transitioned = true;
            remaining = std::max(0.0, remaining - used);
            continue;
        }
        // Both states go on playing during the blend, each at its own rate.
        const double sourceRate = Rate(layer, layer.current);
        const double destinationRate = Rate(layer, layer.next);
        double progressRate = 1.0;
        if (!layer.transitionFixed) {
            const double length = StateLength(layer.states[static_cast<size_t>(layer.current.state)]);
            // A normalized blend moves with its source: at rate 1 a 2 second clip gives 0.5 per
            // second, so a duration of 0.25 takes half a second. A source that stands still or
            // runs backwards holds the blend. StartTransition does not begin such a blend from a
            // state without length.
            progressRate = std::max(0.0, sourceRate) / length;
        }
        const double left = static_cast<double>(layer.transitionDuration) - layer.transitionProgress;
        // A blend that is within rounding of its end ends now rather than lingering for a sliver of a frame.
        const bool ends = remaining > 0.0 && progressRate > 0.0 &&
                          remaining * progressRate >= left - 1e-9 * layer.transitionDuration;
        // Frame seconds that the blend still needs: 0.1 left at a rate of 0.5 takes 0.2. The rest
        // of the frame goes to the destination alone in the next piece.
        const double share = ends ? std::max(0.0, left) / progressRate : remaining;
        if (share > 0.0) layer.transitionProgress += share * progressRate;
        // The source advances first, so its events come before those of the destination.
        if (!Advance(layer, layer.current, share * sourceRate)) return false;
        if (!Advance(layer, layer.next, share * destinationRate)) return false;
        if (!ends) return true;
        // The destination carries its time over, so it goes on without a jump.
        layer.current = layer.next;
        layer.next = {};
        remaining = std::max(0.0, remaining - share);
        if (remaining <= 0.0) return true;
    }
    return true;
}

void Animator::Evaluate(float deltaTime) {
    EnsureBound();
    Ref<Animator> alive(this);
    const uint32_t generation = bindGeneration;
    // A negative playback speed makes this negative, which runs the states backwards.
    const double seconds = static_cast<double>(deltaTime) * playbackSpeed;
    for (Layer& layer : layers) {
        if (layer.current.state < 0) continue;
        // The pose is left out for this frame when a receiver has ended the step.
        if (!StepLayer(layer, seconds)) return;
        // Tested before the next layer is reached, because a rebind may have rebuilt the list this
        // loop walks through.
        if (!alive || bindGeneration != generation) return;
    }
    ApplyPose();
}

bool Animator::FireEvents(const State& state, double from, double to, bool includeFrom) {
    // Held as a reference that can be tested, because a receiver may destroy the clip between two
    // events.
    Ref<AnimationClip> clipRef = state.clip;
    const AnimationClip* clip = clipRef.get();
    if (!clip || clip->events.empty()) return true;
    const double length = clip->length;
    if (!(length > 0.0) || !std::isfinite(length)) return true;
    const bool looping = state.loop;
    Ref<Animator> alive(this);
    const uint32_t generation = bindGeneration;
    // Loops are counted from the state's start. With length 2, going from 3.5 to 4.5 covers loops
    // 1 and 2, so an event at 0.25 is tried at 2.25, which is already past, and fires at 4.25.
    const int firstLoop = looping ? static_cast<int>(std::floor(from / length)) : 0;
    int lastLoop = looping ? static_cast<int>(std::floor(to / length)) : 0;
    // Events in loops beyond the limit are dropped, not made up for in a later frame.
    lastLoop = std::min(lastLoop, firstLoop + kMaxLoopsPerStep);
    for (int loop = firstLoop; loop <= lastLoop; ++loop) {
        for (size_t e = 0; clipRef && e < clip->events.size(); ++e) {
            const AnimationEvent& event = clip->events[e];
            const double at = loop * length + event.time;
            if (at > to) break;  // events are in time order
            // The window leaves out its start and takes in its end, so an event exactly between
            // two frames fires once. The first advance after entering a state includes the start,
            // or an event at time 0 would be lost.
            if (at < from || (at == from && !includeFrom)) continue;
            // A state that does not loop lets its time run past the end of the clip, so events
            // placed beyond the length have to be held back here.
            if (!looping && event.time > length) continue;
            // Copied because the receiver may change the clip's events, and the name is still
            // needed after the call.
            const std::string name = event.functionName;
            if (InvokeOnBehaviours(gameObject(), name, event.argument()) == 0)
                if (warned.insert("event:" + name).second)
                    Console::LogError(
                        "Animation event '" + name + "' of clip '" + clip->name() + "' on '" +
                            gameObject().name() +
                            "' has no receiver: no behaviour of the object describes that method",
                        this);
            // A disabled animator stops as well, so the remaining events of this step are not
            // delivered.
            if (!alive || bindGeneration != generation || !isActiveAndEnabled()) return false;
        }
    }
    return true;
}

}  // namespace Engine
