/*
 * Steps each kind of transition by giving EaseStep the closed and opened values with a setter that
 * writes the result to the images or rect transform. The false that comes back at the end is what
 * stops the run in the base class. The three-position kind interpolates by itself, because its two
 * directions do not share the same pair of ends.
 */
#include "Z_External/QuorvelFramework/UI/Panels/PanelTransitionKinds.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"

using namespace Quorvel::UI;
ENGINE_REGISTER_TYPE(PanelTransitionAlphaBlending, PanelTransition, "Quorvel.UI.PanelTransitionAlphaBlending")
ENGINE_REGISTER_TYPE(PanelTransitionColor, PanelTransition, "Quorvel.UI.PanelTransitionColor")
ENGINE_REGISTER_TYPE(PanelTransitionRect, PanelTransition, "Quorvel.UI.PanelTransitionRect")
ENGINE_REGISTER_TYPE(PanelTransitionPosition, PanelTransitionRect, "Quorvel.UI.PanelTransitionPosition")
ENGINE_REGISTER_TYPE(PanelTransitionScale, PanelTransitionRect, "Quorvel.UI.PanelTransitionScale")
ENGINE_REGISTER_TYPE(PanelTransitionThreePosition, PanelTransitionRect,
                     "Quorvel.UI.PanelTransitionThreePosition")

namespace Quorvel::UI {

// Closing from alpha 1 to 0 over 2 seconds, a linear step at 0.5 seconds has progress 0.25 and
// applies 0.75.
bool PanelTransitionAlphaBlending::Execute(ETransitionType type, float time) {
    return EaseStep(type, time, animationDuration, closedAlpha, opennedAlpha, lerpType,
                    [this](float alpha) { Apply(alpha); });
}

void PanelTransitionAlphaBlending::Apply(float alpha) {
    for (const auto& image : images)
        if (image) image->color.a = alpha;
}

bool PanelTransitionColor::Execute(ETransitionType type, float time) {
    return EaseStep(type, time, animationDuration, closedColor, opennedColor, lerpType,
                    [this](const Engine::Color& color) { Apply(color); });
}

// Alpha is overwritten as well, so on an image shared with an alpha transition the later write
// wins.
void PanelTransitionColor::Apply(const Engine::Color& color) {
    for (const auto& image : images)
        if (image) image->color = color;
}

Engine::RectTransform* PanelTransitionRect::BasedAffectedTransform() {
    // Looked up on first use and then kept. The result can still be null, which is why the setters
    // test it.
    if (!basedAffectedTransform) basedAffectedTransform = gameObject().GetComponent<Engine::RectTransform>();
    return basedAffectedTransform.get();
}

void PanelTransitionRect::SetPosition(Engine::Vector2 position) {
    if (Engine::RectTransform* rect = BasedAffectedTransform()) rect->anchoredPosition = position;
}

bool PanelTransitionPosition::Execute(ETransitionType type, float time) {
    return EaseStep(type, time, animationDuration, closedPos, openPos, lerpType,
                    [this](Engine::Vector2 position) { SetPosition(position); });
}

void PanelTransitionScale::SetScale(Engine::Vector2 scale) {
    if (Engine::RectTransform* rect = BasedAffectedTransform())
        rect->transform().SetLocalScale(Engine::Vector3{scale.x, scale.y, 0.f});
}

bool PanelTransitionScale::Execute(ETransitionType type, float time) {
    return EaseStep(type, time, animationDuration, closeScale, openScale, lerpType,
                    [this](Engine::Vector2 scale) { SetScale(scale); });
}

bool PanelTransitionThreePosition::Execute(ETransitionType type, float time) {
    // Closing goes on to endPos instead of back to startPos. With x at -100, 0 and 100 for start,
    // open and end, the linear halfway point is -50 when opening and 50 when closing.
    const bool open = type == ETransitionType::eOpen;
    const float t = Progress(time, GetDuration(type));
    SetPosition(TransitionUtils::Lerp(open ? startPos : openPos, open ? openPos : endPos, t,
                                      open ? openLerpType : closeLerpType));
    // Progress is capped at 1, so the exact end position has been applied before this returns
    // false.
    return t < 1.f;
}

}  // namespace Quorvel::UI
