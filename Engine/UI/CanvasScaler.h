#pragma once
// Chooses its canvas's scale factor: a constant one, one that fits a reference resolution (matching width,
// height or a blend of both on a logarithmic scale, or expanding or shrinking to fit), or one from the dpi.
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Math/Vector2.h"

namespace Engine {

class Canvas;

class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(ScaleMode, ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize)
    BOOST_DESCRIBE_NESTED_ENUM(ScreenMatchMode, MatchWidthOrHeight, Expand, Shrink)

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;
    Vector2 referenceResolution{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;  // 0 width, 1 height
    float referencePixelsPerUnit = 100.0f;
    float defaultSpriteDPI = 96.0f;
    float fallbackScreenDPI = 96.0f;

    // The factor for a screen of this size and dpi.
    float ComputeScaleFactor(Vector2 screenSize, float dpi) const;
    // Sets the canvas's scale factor for the current screen.
    void Apply(Canvas& canvas) const;

    BOOST_DESCRIBE_CLASS(CanvasScaler, (Behaviour),
                         (uiScaleMode, scaleFactor, referenceResolution, screenMatchMode, matchWidthOrHeight,
                          referencePixelsPerUnit, defaultSpriteDPI, fallbackScreenDPI),
                         (), ())
};

}  // namespace Engine
