#pragma once
// Questions about what an animator plays, and about its controller's clips.
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Animation/AnimationClip.h"
#include "Engine/Animation/AnimationCurve.h"
#include "Engine/Animation/Animator.h"

namespace Quorvel::Helper {

class AnimationHelper {
public:
    AnimationHelper() = delete;

    // The current state of the layer has not reached its end.
    static bool AnimatorIsPlaying(const Engine::Animator& animator, int layerIndex = 0);
    static float AnimatorCurrentNormalizedTime(const Engine::Animator& animator, int layerIndex = 0);
    // The first clip of the layer's current clip list; null when it plays none.
    static Engine::AnimationClip* GetCurrentPlayedAnimationClip(const Engine::Animator& animator,
                                                                int indexLayer = 0);
    // A missing current clip equals a missing animationClip.
    static bool AnimatorIsPlayingAnimation(const Engine::Animator& animator,
                                           const Engine::AnimationClip* animationClip, int indexLayer = 0);
    // Without a current clip, true for the name "null".
    static bool AnimatorIsPlayingAnimation(const Engine::Animator& animator, std::string_view animationName,
                                           int indexLayer = 0);
    // Names of the controller's clips in its order.
    static std::vector<std::string> GetAllAnimatorAnimations(const Engine::Animator& animator);
    static bool AnimatorContainsAnimation(const Engine::Animator& animator, std::string_view name);
    static Engine::AnimationClip* GetAnimationClip(const Engine::Animator& animator, std::string_view name);
    // The events of that clip; null when the controller has no such clip.
    static const std::vector<Engine::AnimationEvent>* GetAnimationMarkers(const Engine::Animator& animator,
                                                                          std::string_view animName);
    // The time of the last key; 0 without keys.
    static float GetAnimationCurveDuration(const Engine::AnimationCurve& curve);
};

}  // namespace Quorvel::Helper
