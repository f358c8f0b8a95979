/*
 * Resizes its rectangle, one axis at a time, to the minimum or preferred size reported for it by
 * LayoutGroup.
 */
#include "Engine/UI/ContentSizeFitter.h"
#include "Engine/Core/GameObject.h"

#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/LayoutGroup.h"

ENGINE_REGISTER_TYPE(Engine::ContentSizeFitter, Engine::Behaviour, "Engine.ContentSizeFitter")

namespace Engine {

void ContentSizeFitter::Fit() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const FitMode modes[2] = {horizontalFit, verticalFit};
    for (int axis = 0; axis < 2; ++axis) {
        if (modes[axis] == FitMode::Unconstrained) continue;
        // Queried inside the loop, so the height is asked for after any new width has been set.
        const LayoutSize s = LayoutGroup::SizeOf(*rt, axis);
        rt->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis),
                                      modes[axis] == FitMode::MinSize ? s.min : s.preferred);
    }
}

}  // namespace Engine
