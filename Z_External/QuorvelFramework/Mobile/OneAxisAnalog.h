#pragma once
// A one-dimensional touch slider for finger 0 (or the mouse): the finger's place along one screen axis,
// around a centre, gives a value from minAnalogValue through 0 at the centre to maxAnalogValue.
// Works in normalised screen coordinates, like the touch joystick.
#include <cstdint>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Math/Vector2.h"
#include "Z_External/QuorvelFramework/Mobile/AnalogPlacement.h"

namespace Quorvel::Mobile {

class OneAxisAnalog : public Engine::Behaviour {
public:
    enum class EAxisOrientation : int32_t { eHorizontal = 0, eVertical = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(EAxisOrientation, eHorizontal, eVertical)

    // Authored.
    float minAnalogValue = -1.f;
    float maxAnalogValue = 1.f;
    FloatDefaultAnalogValue defaultValue;
    EAxisOrientation analogType = EAxisOrientation::eHorizontal;
    AnalogPlacement::Type analogPlacement = AnalogPlacement::Type::Adaptative;
    float fixedCenterPosition = 0.5f;  // normalised along the axis
    float analogSize = 0.3f;           // half the range, normalised along the axis

    bool IsInterracting() const { return isInterracting; }
    float GetAnalogValue() const;
    float CurrentStickPosition() const { return currentStickPosition; }
    float CurrentCenter() const { return cachedCenter; }

    void Update() override;

private:
    Engine::Vector2 GetTouchScreenPosition(int fingerIndex) const;
    void UpdateCachedCenter(float fingerPos, int fingerIndex);

    float currentStickPosition = 0.f;  // 0..1, 0.5 at the centre
    float cachedCenter = 0.5f;
    bool isInterracting = false;

    BOOST_DESCRIBE_CLASS(OneAxisAnalog, (Engine::Behaviour),
                         (minAnalogValue, maxAnalogValue, defaultValue, analogType, analogPlacement,
                          fixedCenterPosition, analogSize),
                         (), ())
};

}  // namespace Quorvel::Mobile
