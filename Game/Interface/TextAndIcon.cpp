/*
 * Fills the label and, when a sprite is given, the icon; a missing widget is skipped without
 * affecting the other.
 */
#include "Game/Interface/TextAndIcon.h"

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(TextAndIcon, Engine::Behaviour, "TextAndIcon")

void TextAndIcon::Initialize(const std::string& text, Engine::Sprite* sprite) {
    if (Engine::Image* image = icon.get(); image && sprite) image->sprite = sprite;
    if (Engine::UIText* label = textLabel.get()) label->text = text;
}
