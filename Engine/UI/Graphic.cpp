/*
 * Gives graphics their rectangle, finds the canvas they belong to and tests screen points against
 * them.
 */
#include "Engine/UI/Graphic.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/RectTransformUtility.h"

ENGINE_REGISTER_TYPE(Engine::Graphic, Engine::Behaviour, "Engine.Graphic")

namespace Engine {

void Graphic::Awake() {
    RequireRectTransform(*this);
}

// Starts at the graphic's own object and passes over inactive or disabled canvases.
Canvas* Graphic::canvas() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Canvas* c = t->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return c;
    return nullptr;
}

// Tests the rectangle alone; raycastTarget is not consulted here.
bool Graphic::Raycast(Vector2 screenPoint, const Camera* eventCamera) const {
    const RectTransform* rt = GetComponent<RectTransform>();
    return rt && RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint, eventCamera);
}

}  // namespace Engine
