#pragma once
// A button switch that shows one picture while on and another while off.
#include <memory>

#include "Engine/Core/Ref.h"
#include "Engine/Rendering/Sprite.h"
#include "Engine/Rendering/Texture2D.h"
#include "Engine/UI/Image.h"
#include "Z_External/QuorvelFramework/UI/Toggle/ToggleButton.h"

namespace Quorvel::UI::Toggle {

class ImageToggleButton : public ToggleButton {
public:
    Engine::Ref<Engine::Texture2D> enabledTexture;   // authored
    Engine::Ref<Engine::Texture2D> disabledTexture;  // authored
    Engine::Ref<Engine::Image> image;                // authored; the object's own image when empty

    void Start() override;

protected:
    void ButtonSwitched(bool state) override { SwitchButton(state); }
    void SetState(bool state) override { SwitchButton(state); }

private:
    void SwitchButton(bool state);

    // The image keeps only a reference: the sprite shown lives here until the next switch replaces it.
    std::unique_ptr<Engine::Sprite> shownSprite;
    bool reportedMissingPicture = false;

    BOOST_DESCRIBE_CLASS(ImageToggleButton, (ToggleButton), (enabledTexture, disabledTexture, image), (), ())
};

}  // namespace Quorvel::UI::Toggle
