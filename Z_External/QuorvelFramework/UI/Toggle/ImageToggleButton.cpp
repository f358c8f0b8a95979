/*
 * Shows a switch's state by building a sprite from the texture of that state and laying it over
 * the image. Clicks and forced states both end in SwitchButton. If the image or texture is
 * missing, the picture stays as it was.
 */
#include "Z_External/QuorvelFramework/UI/Toggle/ImageToggleButton.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"
#include "Z_External/QuorvelFramework/Log.h"

ENGINE_REGISTER_TYPE(Quorvel::UI::Toggle::ImageToggleButton, Quorvel::UI::Toggle::ToggleButton,
                     "Quorvel.UI.Toggle.ImageToggleButton")

namespace Quorvel::UI::Toggle {

namespace {
constexpr float kPixelsPerUnit = 100.f;
}

void ImageToggleButton::Start() {
    if (!image) image = gameObject().GetComponent<Engine::Image>();
    ToggleButton::Start();
}

void ImageToggleButton::SwitchButton(bool state) {
    Engine::Texture2D* texture = state ? enabledTexture.get() : disabledTexture.get();
    if (!image || !texture) {
        // One report per object, whichever state failed first, so repeated switches do not flood
        // the log.
        if (reportedMissingPicture) return;
        reportedMissingPicture = true;
        Log::LogMsg(Log::MsgType::Error, "ImageToggleButton",
                    std::string("Unable to show the ") + (state ? "enabled" : "disabled") +
                        " picture: the image or its texture is missing",
                    &gameObject());
        return;
    }
    const Engine::Rect whole{0.f, 0.f, static_cast<float>(texture->width()),
                             static_cast<float>(texture->height())};
    std::unique_ptr<Engine::Sprite> sprite =
        Engine::Sprite::Create(*texture, whole, {0.5f, 0.5f}, kPixelsPerUnit);
    // The image must get the new sprite first: the move below destroys the old one, which the
    // image was still referring to.
    image->SetOverrideSprite(sprite.get());
    shownSprite = std::move(sprite);
}

}  // namespace Quorvel::UI::Toggle
