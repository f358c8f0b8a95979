#pragma once
// Fades and switches a whole branch of the interface: alpha, whether its controls are interactable and
// whether its graphics catch the pointer. Groups multiply down the hierarchy unless one ignores its parents.
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"

namespace Engine {

class GameObject;

class CanvasGroup : public Behaviour {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // What the enabled groups on `object` and above allow.
    static bool AllowsInteraction(const GameObject& object);
    static bool AllowsRaycasts(const GameObject& object);
    static float CombinedAlpha(const GameObject& object);

    BOOST_DESCRIBE_CLASS(CanvasGroup, (Behaviour), (alpha, interactable, blocksRaycasts, ignoreParentGroups),
                         (), ())
};

}  // namespace Engine
