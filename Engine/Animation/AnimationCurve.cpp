/*
 * Evaluates and edits a curve of Hermite keys. Evaluate first brings the time into the range of
 * the keys by the wrap modes, then EvaluateInside finds the two keys around it and blends them.
 * The searches are binary, so the keys must be in time order; the constructor sorts them and
 * AddKey and MoveKey keep the order, but code that writes to the key list directly has to do so
 * itself.
 */
#include "Engine/Animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// Maps a time outside [start, end] back inside by the wrap mode; clamping modes pin it to the ends.
float WrapTime(float time, float start, float end, WrapMode mode) {
    const float span = end - start;
    // Keys that all sit at one time leave no range to repeat, and fmod by zero would give NaN.
    if (span <= 0.f) return start;
    switch (mode) {
        case WrapMode::Loop: {
            // fmod keeps the sign of its first argument, so a negative offset is raised by one
            // span. With keys from 0 to 2, time -0.5 gives -0.5 and then 1.5.
            float offset = std::fmod(time - start, span);
            if (offset < 0.f) offset += span;
            return start + offset;
        }
        case WrapMode::PingPong: {
            // One period is there and back. With keys from 0 to 2, time 3 gives offset 3, which
            // lies on the way back and becomes 4 - 3 = 1.
            float offset = std::fmod(time - start, 2.f * span);
            if (offset < 0.f) offset += 2.f * span;
            return start + (offset <= span ? offset : 2.f * span - offset);
        }
        default:
            return std::clamp(time, start, end);
    }
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keyframes) : keys(std::move(keyframes)) {
    // The stable sort leaves keys with equal times in the order they were given.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    return AnimationCurve({Keyframe(timeStart, valueStart, 0.f, 0.f), Keyframe(timeEnd, valueEnd, 0.f, 0.f)});
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    // Equal times were handled above, so this cannot divide by zero. With both inner tangents
    // equal to the slope the Hermite blend is a straight line: (0, 1) to (2, 5) has slope 2.
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve(
        {Keyframe(timeStart, valueStart, 0.f, slope), Keyframe(timeEnd, valueEnd, slope, 0.f)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return EaseInOut(timeStart, value, timeEnd, value);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.f;
    if (keys.size() == 1) return keys.front().value;
    const float start = keys.front().time;
    const float end = keys.back().time;
    // A time exactly on the first or last key is not wrapped, so a looping curve still reaches its
    // last value.
    if (time < start) time = WrapTime(time, start, end, preWrapMode);
    if (time > end) time = WrapTime(time, start, end, postWrapMode);
    return EvaluateInside(time);
}

float AnimationCurve::EvaluateInside(float time) const {
    // Finds the first key later than the time, so a time exactly on a key makes that key the left
    // one.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    if (next == keys.begin()) return keys.front().value;
    if (next == keys.end()) return keys.back().value;
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float span = b.time - a.time;
    if (span <= 0.f) return b.value;
    // A stepped tangent holds the left key's value until the right key.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    // Tangents are slopes per second while s runs from 0 to 1, hence their scaling by the span
    // below. Flat keys (0, 0) and (2, 4) at time 1 give s = 0.5, h01 = 0.5 and the value 2.
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.f * s3 - 3.f * s2 + 1.f;
    const float h10 = s3 - 2.f * s2 + s;
    const float h01 = -2.f * s3 + 3.f * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

int AnimationCurve::AddKey(const Keyframe& key) {
    auto at = std::lower_bound(keys.begin(), keys.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (at != keys.end() && at->time == key.time) return -1;
    const auto index = at - keys.begin();
    keys.insert(at, key);
    return static_cast<int>(index);
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return;
    keys.erase(keys.begin() + index);
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= length()) return -1;
    // The key is taken out before AddKey runs, so that its own time does not count as occupied.
    // The copy is needed to put it back if the new time belongs to another key.
    const Keyframe previous = keys[static_cast<size_t>(index)];
    keys.erase(keys.begin() + index);
    int placed = AddKey(key);
    if (placed >= 0) return placed;
    // Another key already holds that time: keep the curve as it was.
    keys.insert(keys.begin() + index, previous);
    return index;
}

}  // namespace Engine
