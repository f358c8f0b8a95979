#include "Game/Interface/ToggleImage.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(ToggleImage, Engine::Behaviour, "ToggleImage")

// The toggle's state at wake is left as authored; only its changes swap the sprite.
void ToggleImage::Awake() {
    toggle = gameObject().GetComponent<Engine::Toggle>();
    if (Engine::Toggle* control = toggle.get()) control->onValueChanged.Add(this, &ToggleImage::SetState);
}

void ToggleImage::OnDestroy() {
    if (Engine::Toggle* control = toggle.get()) control->onValueChanged.Remove(this, &ToggleImage::SetState);
}

void ToggleImage::SetState(bool enabled) {
    if (Engine::Image* image = target.get())
        image->sprite = enabled ? enabledState.get() : disabledState.get();
}
