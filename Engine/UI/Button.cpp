#include "Engine/UI/Button.h"

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Engine::Button, Engine::Selectable, "Engine.Button")

namespace Engine {

void Button::Press() {
    if (isActiveAndEnabled() && IsInteractable()) onClick.Raise();
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

}  // namespace Engine
