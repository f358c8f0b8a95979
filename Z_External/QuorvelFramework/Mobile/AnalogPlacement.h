#pragma once
// Shared settings of the touch analogs: where the centre goes, and what a released analog reports.
#include <cstdint>

#include <boost/describe.hpp>

#include "Engine/Math/Vector2.h"

namespace Quorvel::Mobile {

class AnalogPlacement {
public:
    AnalogPlacement() = delete;

    enum class Type : int32_t { Fixed = 0, Adaptative = 1, Dynamic = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(Type, Fixed, Adaptative, Dynamic)

    static constexpr const char* kHelp =
        "Fixed: the centre stays where it is set.\n"
        "Adaptative: the centre is placed where the finger comes down.\n"
        "Dynamic: like Adaptative, and the centre follows a finger that goes past the ends of the range.";
};

// What a released analog reports: its minimum, maximum, centre, or a value of its own.
template <class T>
struct AnalogDefaultValue {
    enum class EDefaultValueReturn : int32_t {
        eReturnMin = 0,
        eReturnMax = 1,
        eReturnCenter = 2,
        eReturnSpecific = 3
    };
    BOOST_DESCRIBE_NESTED_ENUM(EDefaultValueReturn, eReturnMin, eReturnMax, eReturnCenter, eReturnSpecific)

    EDefaultValueReturn defaultReturnRule = EDefaultValueReturn::eReturnCenter;
    T defaultValue{};

    T GetDefaultValue(T min, T max, T center) const {
        switch (defaultReturnRule) {
            case EDefaultValueReturn::eReturnMin:
                return min;
            case EDefaultValueReturn::eReturnMax:
                return max;
            case EDefaultValueReturn::eReturnCenter:
                return center;
            default:
                return defaultValue;
        }
    }

    BOOST_DESCRIBE_CLASS(AnalogDefaultValue, (), (defaultReturnRule, defaultValue), (), ())
};

struct FloatDefaultAnalogValue : AnalogDefaultValue<float> {
    BOOST_DESCRIBE_STRUCT(FloatDefaultAnalogValue, (AnalogDefaultValue<float>), ())
};
struct Vector2DefaultAnalogValue : AnalogDefaultValue<Engine::Vector2> {
    BOOST_DESCRIBE_STRUCT(Vector2DefaultAnalogValue, (AnalogDefaultValue<Engine::Vector2>), ())
};

// Declared for the gesture code to come; it has no members yet.
class MobileGestureRecognizer {
public:
    MobileGestureRecognizer() = default;
};

}  // namespace Quorvel::Mobile
