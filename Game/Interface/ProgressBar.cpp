/*
 * Turns a progress fraction into the width and position of the front rectangle, measured against
 * the back one. Awake and OnValidate look up both rectangles from the images before they call
 * SetProgress, which needs the two of them to draw. SetColor goes straight to the images and does
 * not depend on the rectangles.
 */
#include "Game/Interface/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(ProgressBar, Engine::Behaviour, "ProgressBar")

void ProgressBar::TakeRectangles() {
    front = frontImage ? frontImage->gameObject().GetComponent<Engine::RectTransform>() : nullptr;
    back = backImage ? backImage->gameObject().GetComponent<Engine::RectTransform>() : nullptr;
}

void ProgressBar::Awake() {
    TakeRectangles();
    if (!IsInitialized()) Engine::Console::LogError("Unable to initialize the progress bar correctly", this);
    SetProgress(currentProgression);
}

void ProgressBar::OnValidate() {
    TakeRectangles();
    SetProgress(currentProgression);
}

void ProgressBar::SetProgress(float progress) {
    Engine::RectTransform* frontRect = front.get();
    const Engine::RectTransform* backRect = back.get();
    if (!frontRect || !backRect) {
        // With a rectangle missing, the value is kept as given, unclamped, so that a later Awake
        // or OnValidate can draw it.
        currentProgression = progress;
        return;
    }
    progress = std::clamp(progress, 0.001f, 1.f);
    const Engine::Rect backArea = backRect->rect();
    const float width = backArea.width;
    frontRect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, progress * width);
    // Half the front width past the back's left edge: with a back at x -100 and 200 wide, progress
    // 0.25 gives a width of 50 and an x of -75.
    float x = progress * width / 2.f + backArea.x;
    if (std::isnan(x)) x = 0.f;
    frontRect->transform().SetLocalPosition({x, 0.f, 0.f});
    currentProgression = progress;
}

void ProgressBar::SetColor(const Engine::Color& color, bool frontColor) {
    if (Engine::Image* image = frontColor ? frontImage.get() : backImage.get()) image->color = color;
}
