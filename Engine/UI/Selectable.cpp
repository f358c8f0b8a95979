/*
 * Tracks whether a control is held: a press counts only while the control is interactable, but
 * release and disabling clear the flag unconditionally, so losing interactability mid-press cannot
 * leave it held.
 */
#include "Engine/UI/Selectable.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/CanvasGroup.h"

ENGINE_REGISTER_TYPE(Engine::Selectable, Engine::Behaviour, "Engine.Selectable")

namespace Engine {

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) pointerDown = true;
}

void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown = false;
}

void Selectable::OnDisable() {
    pointerDown = false;
}

}  // namespace Engine
