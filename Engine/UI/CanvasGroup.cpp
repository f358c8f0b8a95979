/*
 * Answers what the canvas groups on an object and its ancestors add up to. The three queries share
 * one upward walk and differ only in the visitor, which folds each group into a captured result
 * and returns false once climbing further cannot change it.
 */
#include "Engine/UI/CanvasGroup.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Engine::CanvasGroup, Engine::Behaviour, "Engine.CanvasGroup")

namespace Engine {

namespace {
// Visits the enabled groups from `object` upwards until one ignores its parents; stops when `visit` says so.
template <class Visit>
void ForGroups(const GameObject& object, Visit visit) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        bool stop = false;
        for (const auto& c : t->gameObject().components()) {
            auto* group = dynamic_cast<const CanvasGroup*>(c.get());
            if (!group || !group->enabled()) continue;
            // A group that ignores its parents still counts itself, and the other groups on the
            // same object are still visited before the walk ends.
            if (!visit(*group) || group->ignoreParentGroups) stop = true;
        }
        if (stop) return;
    }
}
}  // namespace

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    bool allowed = true;
    // The assignment doubles as the return value: the first group that forbids ends the climb, and
    // `allowed &&` keeps a later group on that object from undoing it.
    ForGroups(object, [&](const CanvasGroup& g) { return allowed = allowed && g.interactable; });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
    bool allowed = true;
    ForGroups(object, [&](const CanvasGroup& g) { return allowed = allowed && g.blocksRaycasts; });
    return allowed;
}

float CanvasGroup::CombinedAlpha(const GameObject& object) {
    float alpha = 1.0f;
    ForGroups(object, [&](const CanvasGroup& g) {
        // Two nested groups at 0.5 give 0.25.
        alpha *= g.alpha;
        return true;
    });
    return alpha;
}

}  // namespace Engine
