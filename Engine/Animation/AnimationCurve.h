#pragma once
// A float function of time defined by Hermite keys: each key has a value and in and out tangents,
// and the curve repeats or holds outside its keys by its pre- and post-wrap modes.
#include <vector>

#include <boost/describe.hpp>

namespace Engine {

enum class WrapMode { Default = 0, Clamp = 1, Loop = 2, PingPong = 4, ClampForever = 8 };
BOOST_DESCRIBE_ENUM(WrapMode, Default, Clamp, Loop, PingPong, ClampForever)

struct Keyframe {
    float time = 0.f;
    float value = 0.f;
    // Slopes (value per second) arriving at and leaving the key; an infinite slope makes a step.
    float inTangent = 0.f;
    float outTangent = 0.f;

    Keyframe() = default;
    Keyframe(float t, float v, float in = 0.f, float out = 0.f)
        : time(t), value(v), inTangent(in), outTangent(out) {}

    BOOST_DESCRIBE_CLASS(Keyframe, (), (time, value, inTangent, outTangent), (), ())
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Smooth ramp from (timeStart, valueStart) to (timeEnd, valueEnd) with flat tangents at both ends.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // 0 for a curve without keys; the key's value for a single key.
    float Evaluate(float time) const;

    int length() const { return static_cast<int>(keys.size()); }
    // Inserts in time order; -1 when a key already sits at that time.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    void RemoveKey(int index);
    // Replaces the key at `index` and returns its new index in time order (-1 for a bad index).
    int MoveKey(int index, const Keyframe& key);
    const Keyframe& operator[](int index) const { return keys[static_cast<size_t>(index)]; }

    // Authored in time order (AddKey and MoveKey keep it so).
    std::vector<Keyframe> keys;
    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

private:
    float EvaluateInside(float time) const;

public:
    BOOST_DESCRIBE_CLASS(AnimationCurve, (), (keys, preWrapMode, postWrapMode), (), ())
};

}  // namespace Engine
