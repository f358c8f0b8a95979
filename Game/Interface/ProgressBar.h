#pragma once
// A horizontal bar of two images: the front one is the given fraction of the back one's width, laid from
// its left edge.
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Color.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"

class ProgressBar : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<Engine::Image> backImage;
    Engine::Ref<Engine::Image> frontImage;
    float currentProgression = 0.f;

    // Kept within [0.001, 1] once the bar has both rectangles.
    void SetProgress(float progress);
    void SetColor(const Engine::Color& color, bool front);
    float CurrentProgression() const { return currentProgression; }
    bool IsInitialized() const { return front && back; }

    // Re-reads the rectangles and redraws the authored progression.
    void OnValidate();
    void Awake() override;

private:
    void TakeRectangles();

    Engine::Ref<Engine::RectTransform> front;
    Engine::Ref<Engine::RectTransform> back;

    BOOST_DESCRIBE_CLASS(ProgressBar, (Engine::Behaviour), (backImage, frontImage, currentProgression), (),
                         ())
};
