#pragma once
// The invisible on-screen stick that steers the hero. It follows finger 0 (or the mouse), places its centre
// by its placement kind and reports the finger's offset in stick radii; untouched, the "Horizontal" and
// "Vertical" axes stand in, so the keyboard or a controller steers on desktop.
// Works in normalised screen coordinates: (0, 0) and (1, 1) are opposite corners.
#include <boost/describe/enum.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Math/Vector2.h"

namespace Quorvel::Mobile {

class TouchJoystick : public Engine::Behaviour {
public:
    enum class StickType { Fixed = 0, Adaptative = 1, Dynamic = 2 };
    enum class StickSizeReference { Width = 0, Height = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(StickType, Fixed, Adaptative, Dynamic)
    BOOST_DESCRIBE_NESTED_ENUM(StickSizeReference, Width, Height)

    // Authored.
    float deadZone = 0.1f;  // in stick radii
    bool normalizeAnalogOutsideDeadzone = true;
    StickType analogPlacement = StickType::Adaptative;
    float maxDynamicPlacementDelta = 0.f;  // extra slack before a dynamic centre is dragged along
    Engine::Vector2 fixedCenterPosition{0.5f, 0.5f};
    StickSizeReference screenReferenceForSize = StickSizeReference::Height;
    float stickSize = 0.2f;  // diameter, as a fraction of the reference side
    bool enableControllerDeviceInput = true;

    // Length at most 1: zero inside the dead zone, then remapped from the dead-zone edge to the rim.
    Engine::Vector2 AnalogValue() { return GetAnalogValue(); }
    Engine::Vector2 GetAnalogValue();
    // The finger's offset while touching; else the named axes (stored as the stick position) when enabled.
    Engine::Vector2 GetCurrentAnalog();
    bool IsInsideDeadZone();
    bool IsInsideDeadzone() { return isInterracting && IsInsideDeadZone(); }
    Engine::Vector2 GetDeadZonePoint(Engine::Vector2 analog) const;

    bool IsInterracting() const { return isInterracting; }
    Engine::Vector2 CurrentStickPosition() const { return currentStickPosition; }
    Engine::Vector2 CurrentCenter() const { return cachedCenter; }
    Engine::Vector2 CurrentCenterPixel() const {
        return Engine::Vector2::Scale(cachedCenter, GetScreenSize());
    }
    // Diameter per axis, normalised.
    Engine::Vector2 StickSize() const { return analogSize; }
    // Radius per axis, normalised.
    Engine::Vector2 AnalogSize() const { return analogSize * 0.5f; }
    Engine::Vector2 StickSizePixel() const { return Engine::Vector2::Scale(analogSize, GetScreenSize()); }

    Engine::Vector2 GetTouchScreenPosition(int fingerIndex) const;
    static Engine::Vector2 GetScreenSize();

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    Engine::Vector2 GetAnalogValue(Engine::Vector2 analog, bool normalizeValue) const;
    void UpdateCachedCenter(Engine::Vector2 touch, int fingerIndex);
    void ResetStick();

    Engine::Vector2 analogSize{0.3f, 0.3f};
    Engine::Vector2 currentStickPosition;
    Engine::Vector2 cachedCenter;
    bool isInterracting = false;

    BOOST_DESCRIBE_CLASS(TouchJoystick, (Engine::Behaviour),
                         (deadZone, normalizeAnalogOutsideDeadzone, analogPlacement, maxDynamicPlacementDelta,
                          fixedCenterPosition, screenReferenceForSize, stickSize,
                          enableControllerDeviceInput),
                         (), ())
};

}  // namespace Quorvel::Mobile
