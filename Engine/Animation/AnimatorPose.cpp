// The animator's posing: binds the bones that the controller's clips animate and writes their blended
// local pose after each evaluation.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"

namespace Engine {
namespace {

// Bits kept per bone in `sampled`, shifted left by 2 for slot 1: position and rotation are 1 and 2
// in slot 0, 4 and 8 in slot 1.
constexpr uint8_t kSampledPosition = 1;
constexpr uint8_t kSampledRotation = 2;

// Keys in time order with finite times and values; tangents may be infinite (steps).
bool Sound(const AnimationCurve& curve) {
    for (size_t i = 0; i < curve.keys.size(); ++i) {
        const Keyframe& k = curve.keys[i];
        if (!std::isfinite(k.time) || !std::isfinite(k.value) || std::isnan(k.inTangent) ||
            std::isnan(k.outTangent))
            return false;
        // Equal times pass: keys at 0, 1, 1 are accepted, keys at 0, 2, 1 are not. A curve without
        // keys passes too.
        if (i > 0 && k.time < curve.keys[i - 1].time) return false;
    }
    return true;
}

bool Sound(const BoneCurves& c) {
    return Sound(c.positionX) && Sound(c.positionY) && Sound(c.positionZ) && Sound(c.rotationX) &&
           Sound(c.rotationY) && Sound(c.rotationZ);
}

// A channel without keys holds the rest value, so a clip that moves only x leaves y and z at rest
// instead of pulling them to zero.
float Channel(const AnimationCurve& curve, float time, float rest) {
    return curve.keys.empty() ? rest : curve.Evaluate(time);
}

// Blends by t in [0, 1], exact at both ends.
Vector3 Mix(const Vector3& a, const Vector3& b, float t) {
    return t <= 0.f ? a : t >= 1.f ? b : Vector3::LerpUnclamped(a, b, t);
}
Quaternion Mix(const Quaternion& a, const Quaternion& b, float t) {
    return t <= 0.f ? a : t >= 1.f ? b : Quaternion::Slerp(a, b, t);
}

}  // namespace

// Rebuilds the bone table, each state's curve-to-bone indices, the layer masks and the scratch
// buffers. These all index by position in `poseBones`, so they must be rebuilt together. ApplyPose
// calls this whenever `poseResolved` is false.
void Animator::ResolvePose() {
    poseResolved = true;
    std::vector<PoseBone> previous = std::move(poseBones);
    poseBones.clear();
    // The keys view path strings owned by the clips, which stay untouched while this map lives.
    // Clips that share a path share one bone.
    std::unordered_map<std::string_view, int> byPath;  // -1: not found below the animator
    for (Layer& layer : layers) {
        for (State& state : layer.states) {
            const AnimationClip* clip = state.clip.get();
            // One entry per curve set, -1 until bound. SamplePlaying compares this size with the
            // clip's to notice an edit.
            state.curveBones.assign(clip ? clip->boneCurves.size() : 0, -1);
            if (!clip) continue;
            for (size_t k = 0; k < clip->boneCurves.size(); ++k) {
                const BoneCurves& curves = clip->boneCurves[k];
                if (!curves.animatesPosition() && !curves.animatesRotation()) continue;
                if (!Sound(curves)) {
                    // The insert succeeds only the first time, so each clip and bone pair is
                    // reported once, not on every rebind.
                    if (warned.insert("curves:" + clip->name() + "/" + curves.path).second)
                        Console::LogError("Animation clip '" + clip->name() + "': the curves of bone '" +
                                              curves.path +
                                              "' have keys out of time order or values that are not "
                                              "numbers; they are left out",
                                          this);
                    continue;
                }
                auto found = byPath.find(curves.path);
                // -2 means this path has not been looked up in this pass, while -1 records a
                // failed lookup, so a missing bone is searched for only once.
                int bone = found == byPath.end() ? -2 : found->second;
                if (bone == -2) {
                    // An empty path stands for the animator's own transform.
                    Transform* t = curves.path.empty() ? &transform() : transform().Find(curves.path);
                    bone = -1;
                    if (!t) {
                        WarnOnce("Animator on '" + gameObject().name() + "': clip '" + clip->name() +
                                 "' animates '" + curves.path + "', which is not below the animator");
                    } else {
                        bone = static_cast<int>(poseBones.size());
                        PoseBone& added = poseBones.emplace_back();
                        added.transform = t;
                        added.path = curves.path;
                        // A bone bound before keeps the rest pose it had then, not the pose it was given
                        // since.
                        auto known = std::find_if(previous.begin(), previous.end(),
                                                  [t](const PoseBone& b) { return b.transform == t; });
                        added.restPosition =
                            known != previous.end() ? known->restPosition : t->localPosition();
                        added.restRotation =
                            known != previous.end() ? known->restRotation : t->localRotation();
                        // Rotation curves are per-axis angles, so SamplePlaying needs the rest
                        // rotation in that form to fill axes without keys.
                        added.restEuler = added.restRotation.eulerAngles();
                        if (curves.path.empty()) added.bodyPart = AvatarMaskBodyPart::Root;
                    }
                    byPath.emplace(curves.path, bone);
                }
                state.curveBones[k] = bone;
                if (bone < 0) continue;
                // The flags gather over all clips: if one clip moves a bone and another turns it,
                // both are set and ApplyPose writes both channels.
                poseBones[static_cast<size_t>(bone)].position |= curves.animatesPosition();
                poseBones[static_cast<size_t>(bone)].rotation |= curves.animatesRotation();
            }
        }
    }
    // Regions must be known before the masks below are evaluated. A bone that already has a region
    // keeps it, so the animator's own transform stays Root even if the humanoid map names it.
    if (isHuman())
        for (int id = 0; id < static_cast<int>(HumanBodyBones::LastBone); ++id) {
            const auto human = static_cast<HumanBodyBones>(id);
            const Transform* t = GetBoneTransform(human);
            if (!t) continue;
            for (PoseBone& bone : poseBones)
                if (bone.transform == t && bone.bodyPart == AvatarMaskBodyPart::LastBodyPart)
                    bone.bodyPart = BodyPartOf(human);
        }
    const size_t count = poseBones.size();
    for (Layer& layer : layers) {
        // Mask results are cached per bone here, so a change to a mask takes effect only at the
        // next resolve. Without a mask every entry stays 1.
        layer.boneInMask.assign(count, 1);
        if (const AvatarMask* mask = layer.mask.get())
            for (size_t b = 0; b < count; ++b)
                layer.boneInMask[b] = mask->Includes(poseBones[b].bodyPart, poseBones[b].path) ? 1 : 0;
    }
    posePosition.resize(count);
    poseRotation.resize(count);
    for (int slot = 0; slot < 2; ++slot) {
        samplePosition[slot].resize(count);
        sampleRotation[slot].resize(count);
    }
    sampled.resize(count);
}

// Samples one playing state into the buffers of `slot`, 0 for the current state and 1 for the
// next, and marks in `sampled` what it wrote. Without a clip no bits are set, so an empty state
// outside a transition leaves the pose of the layers below as it is.
void Animator::SamplePlaying(const Layer& layer, const Playing& playing, int slot) {
    const State& state = layer.states[static_cast<size_t>(playing.state)];
    const AnimationClip* clip = state.clip.get();
    if (!clip || clip->boneCurves.empty()) return;
    // The indices no longer line up with the clip's curves, so using them could read past the end.
    if (state.curveBones.size() != clip->boneCurves.size()) {
        poseResolved = false;  // the clip was edited: bind again at the next step
        return;
    }
    const float length = std::isfinite(clip->length) ? std::max(clip->length, 0.f) : 0.f;
    double time = playing.time;
    if (state.loop && length > 0.f) {
        // fmod keeps the sign of the time, hence the correction for negative values. With length
        // 2, time 5 gives 1 and time -0.5 gives 1.5. A state that does not loop holds its ends
        // instead: 5 gives 2.
        time = std::fmod(time, static_cast<double>(length));
        if (time < 0.0) time += length;
    } else {
        time = std::clamp(time, 0.0, static_cast<double>(length));
    }
    const float at = static_cast<float>(time);
    const uint8_t positionBit = static_cast<uint8_t>(kSampledPosition << (2 * slot));
    const uint8_t rotationBit = static_cast<uint8_t>(kSampledRotation << (2 * slot));
    for (size_t k = 0; k < clip->boneCurves.size(); ++k) {
        const int b = state.curveBones[k];
        if (b < 0) continue;
        const BoneCurves& c = clip->boneCurves[k];
        const PoseBone& bone = poseBones[static_cast<size_t>(b)];
        if (c.animatesPosition()) {
            samplePosition[slot][static_cast<size_t>(b)] = {Channel(c.positionX, at, bone.restPosition.x),
                                                            Channel(c.positionY, at, bone.restPosition.y),
                                                            Channel(c.positionZ, at, bone.restPosition.z)};
            sampled[static_cast<size_t>(b)] |= positionBit;
        }
        if (c.animatesRotation()) {
            sampleRotation[slot][static_cast<size_t>(b)] = Quaternion::Euler(
                Channel(c.rotationX, at, bone.restEuler.x), Channel(c.rotationY, at, bone.restEuler.y),
                Channel(c.rotationZ, at, bone.restEuler.z));
            sampled[static_cast<size_t>(b)] |= rotationBit;
        }
    }
}

// Builds the whole pose in buffers, starting from rest and laying each weighted layer over the
// result so far, then writes the transforms at the end. Starting from rest keeps one step's blend
// from feeding into the next.
void Animator::ApplyPose() {
    if (!poseResolved) ResolvePose();
    const size_t count = poseBones.size();
    if (count == 0) return;
    for (size_t b = 0; b < count; ++b) {
        posePosition[b] = poseBones[b].restPosition;
        poseRotation[b] = poseBones[b].restRotation;
    }
    for (size_t l = 0; l < layers.size(); ++l) {
        const Layer& layer = layers[l];
        const float weight = std::clamp(layer.effectiveWeight(), 0.f, 1.f);
        // Written as a negation so that a NaN weight, which passes through the clamp, also skips
        // the layer.
        if (!(weight > 0.f) || layer.current.state < 0) continue;
        // Bits left from the previous layer would make its samples count for this one.
        std::fill(sampled.begin(), sampled.end(), uint8_t{0});
        SamplePlaying(layer, layer.current, 0);
        if (layer.inTransition()) SamplePlaying(layer, layer.next, 1);
        if (!poseResolved) return;  // a clip changed under the animator: nothing is written this step
        const float w = layer.transitionWeight();
        for (size_t b = 0; b < count; ++b) {
            const uint8_t bits = sampled[b];
            if (bits == 0 || !layer.boneInMask[b]) continue;
            const PoseBone& bone = poseBones[b];
            const uint8_t position = bits & (kSampledPosition | kSampledPosition << 2);
            if (position) {
                // A side that did not sample the bone contributes the rest pose, so a transition
                // into a state that ignores the bone eases it back to rest. Outside a transition
                // `to` is the rest value, and only a `w` of 0 keeps `from` unchanged.
                const Vector3 from = position & kSampledPosition ? samplePosition[0][b] : bone.restPosition;
                const Vector3 to =
                    position & (kSampledPosition << 2) ? samplePosition[1][b] : bone.restPosition;
                // First the two states blend, then the layer goes over the pose below. With from
                // 1, to 0 and w 0.25 the layer gives 0.75; at weight 0.5 over a pose of 0.25 the
                // result is 0.5.
                posePosition[b] = Mix(posePosition[b], Mix(from, to, w), weight);
            }
            const uint8_t rotation = bits & (kSampledRotation | kSampledRotation << 2);
            if (rotation) {
                const Quaternion from =
                    rotation & kSampledRotation ? sampleRotation[0][b] : bone.restRotation;
                const Quaternion to =
                    rotation & (kSampledRotation << 2) ? sampleRotation[1][b] : bone.restRotation;
                poseRotation[b] = Mix(poseRotation[b], Mix(from, to, w), weight);
            }
        }
    }
    // Bound bones that no layer touched this step are written too, which returns them to rest.
    // Channels that no clip animates are left alone, so other code may drive them.
    for (size_t b = 0; b < count; ++b) {
        const PoseBone& bone = poseBones[b];
        Transform* t = bone.transform.get();
        // The transform may have gone since it was bound.
        if (!t) continue;
        if (bone.position && bone.rotation)
            t->SetLocalPositionAndRotation(posePosition[b], poseRotation[b]);
        else if (bone.position)
            t->SetLocalPosition(posePosition[b]);
        else if (bone.rotation)
            t->SetLocalRotation(poseRotation[b]);
    }
}

}  // namespace Engine
