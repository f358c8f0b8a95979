/*
 * Both setters write straight to the authored UI elements and do nothing when the reference is
 * empty, so a slot may lack either one.
 */
#include "Game/Interface/KeyDisplaySlot.h"

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(KeyDisplaySlot, Engine::Behaviour, "KeyDisplaySlot")

void KeyDisplaySlot::SetUnlockName(const std::string& name) {
    if (Engine::UIText* label = unlockName.get()) label->text = name;
}

void KeyDisplaySlot::SetKeySprite(Engine::Sprite* sprite) {
    if (Engine::Image* image = keyImage.get()) image->sprite = sprite;
}
