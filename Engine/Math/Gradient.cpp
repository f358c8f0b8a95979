/*
 * Evaluates colour and alpha as two separate key tracks that share one sampling routine and one
 * mode. Sampling searches from the front, so the keys must be in time order; SetKeys ensures this,
 * while code filling the public vectors directly must do so itself.
 */
#include "Engine/Math/Gradient.h"

#include <algorithm>

namespace Engine {
namespace {

// The keys' value at `time`: K has `time`, V(K) reads the value.
template <class Key, class Value, class Read>
Value Sample(const std::vector<Key>& keys, float time, GradientMode mode, Value none, Read read) {
    if (keys.empty()) return none;
    auto after = std::find_if(keys.begin(), keys.end(), [&](const Key& k) { return k.time >= time; });
    if (after == keys.end()) return read(keys.back());
    if (after == keys.begin() || mode == GradientMode::Fixed) return read(*after);
    // Here before.time < time <= after->time, so t lies in (0, 1]: keys at 0.2 and 0.6 sampled at
    // 0.3 give 0.25.
    const Key& before = *(after - 1);
    const float span = after->time - before.time;
    const float t = span > 0.f ? (time - before.time) / span : 1.f;
    return read(before) + (read(*after) - read(before)) * t;
}

}  // namespace

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
    auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
    // Stable, because keys sharing a time form a hard step and their order decides which value
    // lies on which side.
    std::stable_sort(colors.begin(), colors.end(), byTime);
    std::stable_sort(alphas.begin(), alphas.end(), byTime);
    colorKeys = std::move(colors);
    alphaKeys = std::move(alphas);
}

Color Gradient::Evaluate(float time) const {
    Color out =
        Sample(colorKeys, time, mode, Color::white(), [](const GradientColorKey& k) { return k.color; });
    // Replaces whatever alpha came from the colour keys, which therefore has no effect.
    out.a = Sample(alphaKeys, time, mode, 1.f, [](const GradientAlphaKey& k) { return k.alpha; });
    return out;
}

}  // namespace Engine
