#pragma once
// A text with an icon beside it (the level reached by an upgrade, a reward line).
#include <string>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Rendering/Sprite.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/UIText.h"

class TextAndIcon : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::UIText> textLabel;

    Engine::Image* Icon() const { return icon.get(); }
    Engine::UIText* Label() const { return textLabel.get(); }
    // Without a sprite the icon keeps the one it has.
    void Initialize(const std::string& text, Engine::Sprite* sprite);

private:
    BOOST_DESCRIBE_CLASS(TextAndIcon, (Engine::Behaviour), (icon, textLabel), (), ())
};
