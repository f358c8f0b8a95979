/*
 * Answers questions about an animator from two sources: the live state of a layer, and the clip
 * list of its controller. The playing checks build on the layer's current clip or normalized time,
 * while the lookups by name all go through GetAnimationClip. Nothing is cached, so each call
 * reflects the animator at that moment.
 */
#include "Z_External/QuorvelFramework/Helper/AnimationHelper.h"

#include "Engine/Animation/AnimatorController.h"

namespace Quorvel::Helper {

using Engine::AnimationClip;
using Engine::Animator;

// A normalized time of 0.99 still counts as playing; exactly 1 does not.
bool AnimationHelper::AnimatorIsPlaying(const Animator& animator, int layerIndex) {
    return AnimatorCurrentNormalizedTime(animator, layerIndex) < 1.f;
}

float AnimationHelper::AnimatorCurrentNormalizedTime(const Animator& animator, int layerIndex) {
    return animator.GetCurrentAnimatorStateInfo(layerIndex).normalizedTime();
}

AnimationClip* AnimationHelper::GetCurrentPlayedAnimationClip(const Animator& animator, int indexLayer) {
    const auto clips = animator.GetCurrentAnimatorClipInfo(indexLayer);
    return clips.empty() ? nullptr : clips.front().clip;
}

// Compares clip pointers, so another clip with the same name does not match. Passing null asks
// whether the layer plays no clip.
bool AnimationHelper::AnimatorIsPlayingAnimation(const Animator& animator, const AnimationClip* animationClip,
                                                 int indexLayer) {
    return GetCurrentPlayedAnimationClip(animator, indexLayer) == animationClip;
}

bool AnimationHelper::AnimatorIsPlayingAnimation(const Animator& animator, std::string_view animationName,
                                                 int indexLayer) {
    const AnimationClip* current = GetCurrentPlayedAnimationClip(animator, indexLayer);
    // A clip really named "null" matches that name too, so the text alone does not prove the layer
    // is idle.
    return current ? current->name() == animationName : animationName == "null";
}

std::vector<std::string> AnimationHelper::GetAllAnimatorAnimations(const Animator& animator) {
    std::vector<std::string> names;
    // Without a controller the list stays empty. Clips sharing a name are listed once each, not
    // merged.
    if (const Engine::AnimatorController* controller = animator.runtimeAnimatorController())
        for (const AnimationClip* clip : controller->animationClips()) names.push_back(clip->name());
    return names;
}

bool AnimationHelper::AnimatorContainsAnimation(const Animator& animator, std::string_view name) {
    return GetAnimationClip(animator, name) != nullptr;
}

// The first match in controller order wins, so a later clip of the same name can't be reached by
// name.
AnimationClip* AnimationHelper::GetAnimationClip(const Animator& animator, std::string_view name) {
    if (const Engine::AnimatorController* controller = animator.runtimeAnimatorController())
        for (AnimationClip* clip : controller->animationClips())
            if (clip->name() == name) return clip;
    return nullptr;
}

const std::vector<Engine::AnimationEvent>* AnimationHelper::GetAnimationMarkers(const Animator& animator,
                                                                                std::string_view animName) {
    const AnimationClip* clip = GetAnimationClip(animator, animName);
    // Points into the clip's own list, so it must not outlive the clip. A clip without events
    // gives an empty list, not null.
    return clip ? &clip->events : nullptr;
}

float AnimationHelper::GetAnimationCurveDuration(const Engine::AnimationCurve& curve) {
    // Relies on the keys being in time order. Keys from 2 to 5 give 5, not the span of 3.
    return curve.keys.empty() ? 0.f : curve.keys.back().time;
}

}  // namespace Quorvel::Helper
