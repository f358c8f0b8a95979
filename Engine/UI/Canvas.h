#pragma once
// The root of a piece of interface. A screen-space canvas covers the screen (overlay) or sits in front of its
// camera at `planeDistance` (camera mode), one canvas unit per screen pixel divided by the scale factor;
// a world-space canvas is placed like any object. The UI system re-places root canvases every frame.
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/UI/RectTransform.h"

namespace Engine {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
BOOST_DESCRIBE_ENUM(RenderMode, ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace)

class Canvas : public Behaviour {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100.0f;
    float scaleFactor = 1.0f;
    int sortingOrder = 0;
    float referencePixelsPerUnit = 100.0f;

    RectTransform& rectTransform() { return RequireRectTransform(*this); }
    // No enabled canvas above it.
    bool isRootCanvas() const;
    Canvas& rootCanvas();
    // The camera pointer positions are read through: none for an overlay (or a camera canvas without a
    // camera), the canvas's camera otherwise (the main camera for a world canvas without one).
    Camera* eventCamera() const;
    // The camera mode is only honoured with a camera; without one the canvas behaves as an overlay.
    RenderMode effectiveRenderMode() const;

    // Places every root canvas and refreshes the layouts and rectangles below it, at once.
    static void ForceUpdateCanvases();
    // Places this root canvas over the screen or in front of its camera (world canvases stay as they are).
    void UpdatePlacement();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    BOOST_DESCRIBE_CLASS(Canvas, (Behaviour),
                         (renderMode, worldCamera, planeDistance, scaleFactor, sortingOrder,
                          referencePixelsPerUnit),
                         (), ())
};

}  // namespace Engine
