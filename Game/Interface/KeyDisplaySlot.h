/*
 * The slot stores no key data of its own: whoever fills it passes a name and a sprite, which live
 * on in the referenced UI elements.
 */
#pragma once
// A key's picture with the name of what it unlocks.
#include <string>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Rendering/Sprite.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/UIText.h"

class KeyDisplaySlot : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<Engine::Image> keyImage;
    Engine::Ref<Engine::UIText> unlockName;

    // Gives direct access to the label; null when none is assigned.
    Engine::UIText* UnlockName() const { return unlockName.get(); }
    void SetUnlockName(const std::string& name);
    void SetKeySprite(Engine::Sprite* sprite);

private:
    BOOST_DESCRIBE_CLASS(KeyDisplaySlot, (Engine::Behaviour), (keyImage, unlockName), (), ())
};
