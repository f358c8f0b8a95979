/*
 * Builds controller data in code and gathers the distinct clips its states refer to. The add
 * functions append to the public vectors and hand back the new element for the caller to fill in.
 */
#include "Engine/Animation/AnimatorController.h"

#include <algorithm>

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Engine::AnimatorController, Engine::Object, "Engine.AnimatorController")

namespace Engine {

// States without a clip are skipped; states using idle, walk, idle give {idle, walk}.
std::vector<AnimationClip*> AnimatorController::animationClips() const {
    std::vector<AnimationClip*> clips;
    for (const auto& layer : layers)
        for (const auto& state : layer.states)
            if (AnimationClip* clip = state.clip.get();
                clip && std::find(clips.begin(), clips.end(), clip) == clips.end())
                clips.push_back(clip);
    return clips;
}

// The reference points into the vector, so a later add may invalidate it.
AnimatorControllerParameter& AnimatorController::AddParameter(std::string name,
                                                              AnimatorControllerParameterType type) {
    AnimatorControllerParameter& p = parameters.emplace_back();
    p.name = std::move(name);
    p.type = type;
    return p;
}

AnimatorControllerLayer& AnimatorController::AddLayer(std::string name, float defaultWeight) {
    AnimatorControllerLayer& layer = layers.emplace_back();
    layer.name = std::move(name);
    layer.defaultWeight = defaultWeight;
    return layer;
}

}  // namespace Engine
