/*
 * Keeps the flag, the check mark and listeners in step; the mark changes before the event is
 * raised, so handlers see both updated.
 */
#include "Engine/UI/Toggle.h"

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Engine::Toggle, Engine::Selectable, "Engine.Toggle")

namespace Engine {

void Toggle::SetIsOn(bool value) {
    if (value == on) return;
    on = value;
    ShowCheckMark();
    onValueChanged.Raise(on);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    on = value;
    ShowCheckMark();
}

void Toggle::ShowCheckMark() const {
    if (Graphic* mark = graphic.get()) mark->SetEnabled(on);
}

// Shows the initial value, which no setter has applied to the mark.
void Toggle::Start() {
    ShowCheckMark();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (isActiveAndEnabled() && IsInteractable()) SetIsOn(!on);
}

}  // namespace Engine
