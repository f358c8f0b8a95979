/*
 * Gives panels two ways to the shared curves: by a stored ELerpType, through Lerp, or directly by
 * name, through function pointers. Lerp casts the type to the matching InterpolationType and lets
 * Interpolation do the arithmetic, so no easing is computed here. The cast relies on both
 * enumerations having the same order, which the compiler does not check. The class holds no state
 * of its own.
 */
#pragma once
// The panel kit's easing table: the same 32 curves as Interpolation, under the kit's own names. Value n of
// ELerpType selects the curve of value n of Interpolation::InterpolationType; the curves are shared.
#include <array>
#include <cstdint>

#include <boost/describe/enum.hpp>

#include "Z_External/QuorvelFramework/Utils/Interpolation.h"

namespace Quorvel::UI {

class TransitionUtils {
public:
    // Everything here is static, so an object would have no use.
    TransitionUtils() = delete;

    // Stored as numbers in authored data: never renumber.
    enum class ELerpType : int32_t {
        // The curves come in families of three, in the order in, out, in-out. Up to eInOutCirc,
        // family f (from 0) starts at 3 * f: eInOutCubic is 3 * 1 + 2 = 5.
        eInQuad = 0,
        eOutQuad,
        eInOutQuad,
        eInCubic,
        eOutCubic,
        eInOutCubic,
        eInQuart,
        eOutQuart,
        eInOutQuart,
        eInQuint,
        eOutQuint,
        eInOutQuint,
        eInSine,
        eOutSine,
        eInOutSine,
        eInExpo,
        eOutExpo,
        eInOutExpo,
        eInCirc,
        eOutCirc,
        eInOutCirc,
        // Follows seven families of three, hence 7 * 3 = 21. The values are implicit, so a name
        // inserted above would shift this one to 22 and make a stored 21 select another curve.
        eLinear,
        eSpring,
        // The families of three resume at 23, after the two single curves: eOutBack is 23 + 3 + 1
        // = 27.
        eInBounce,
        eOutBounce,
        eInOutBounce,
        eInBack,
        eOutBack,
        eInOutBack,
        eInElastic,
        eOutElastic,
        eInOutElastic,
    };
    // Boost.Describe knows only the enumerators listed here; one left out still compiles but is
    // absent from the reflected list.
    BOOST_DESCRIBE_NESTED_ENUM(ELerpType, eInQuad, eOutQuad, eInOutQuad, eInCubic, eOutCubic, eInOutCubic,
                               eInQuart, eOutQuart, eInOutQuart, eInQuint, eOutQuint, eInOutQuint, eInSine,
                               eOutSine, eInOutSine, eInExpo, eOutExpo, eInOutExpo, eInCirc, eOutCirc,
                               eInOutCirc, eLinear, eSpring, eInBounce, eOutBounce, eInOutBounce, eInBack,
                               eOutBack, eInOutBack, eInElastic, eOutElastic, eInOutElastic)

    enum class ETransitionPreview : int32_t { eOpen = 0, eClose = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(ETransitionPreview, eOpen, eClose)

    // The curves themselves, callable as TransitionUtils::EaseOutBack(start, end, value).
    using LerpFunction = Utils::Interpolation::InterpolateFunction;
    using U = Utils::Interpolation;

    // Being static constexpr, these pointers are implicitly inline and need no definition in the
    // source file, unlike the table reference below.
    static constexpr LerpFunction EaseInQuad = &U::EaseInQuad;
    static constexpr LerpFunction EaseOutQuad = &U::EaseOutQuad;
    static constexpr LerpFunction EaseInOutQuad = &U::EaseInOutQuad;
    static constexpr LerpFunction EaseInCubic = &U::EaseInCubic;
    static constexpr LerpFunction EaseOutCubic = &U::EaseOutCubic;
    static constexpr LerpFunction EaseInOutCubic = &U::EaseInOutCubic;
    static constexpr LerpFunction EaseInQuart = &U::EaseInQuart;
    static constexpr LerpFunction EaseOutQuart = &U::EaseOutQuart;
    static constexpr LerpFunction EaseInOutQuart = &U::EaseInOutQuart;
    static constexpr LerpFunction EaseInQuint = &U::EaseInQuint;
    static constexpr LerpFunction EaseOutQuint = &U::EaseOutQuint;
    static constexpr LerpFunction EaseInOutQuint = &U::EaseInOutQuint;
    static constexpr LerpFunction EaseInSine = &U::EaseInSine;
    static constexpr LerpFunction EaseOutSine = &U::EaseOutSine;
    static constexpr LerpFunction EaseInOutSine = &U::EaseInOutSine;
    static constexpr LerpFunction EaseInExpo = &U::EaseInExpo;
    static constexpr LerpFunction EaseOutExpo = &U::EaseOutExpo;
    static constexpr LerpFunction EaseInOutExpo = &U::EaseInOutExpo;
    static constexpr LerpFunction EaseInCirc = &U::EaseInCirc;
    static constexpr LerpFunction EaseOutCirc = &U::EaseOutCirc;
    static constexpr LerpFunction EaseInOutCirc = &U::EaseInOutCirc;
    static constexpr LerpFunction Linear = &U::Linear;
    static constexpr LerpFunction Spring = &U::Spring;
    static constexpr LerpFunction EaseInBounce = &U::EaseInBounce;
    static constexpr LerpFunction EaseOutBounce = &U::EaseOutBounce;
    static constexpr LerpFunction EaseInOutBounce = &U::EaseInOutBounce;
    static constexpr LerpFunction EaseInBack = &U::EaseInBack;
    static constexpr LerpFunction EaseOutBack = &U::EaseOutBack;
    static constexpr LerpFunction EaseInOutBack = &U::EaseInOutBack;
    static constexpr LerpFunction EaseInElastic = &U::EaseInElastic;
    static constexpr LerpFunction EaseOutElastic = &U::EaseOutElastic;
    static constexpr LerpFunction EaseInOutElastic = &U::EaseInOutElastic;

    // In the order of ELerpType: the very table of Interpolation.
    static const std::array<LerpFunction, U::kTypeCount>& functions;

    // In all four overloads, value and type are passed on as they are: neither is clamped or
    // checked here.
    static float Lerp(float start, float end, float value, ELerpType type);
    static Engine::Vector2 Lerp(Engine::Vector2 start, Engine::Vector2 end, float value, ELerpType type);
    static Engine::Vector3 Lerp(Engine::Vector3 start, Engine::Vector3 end, float value, ELerpType type);
    static Engine::Color Lerp(Engine::Color start, Engine::Color end, float value, ELerpType type);

private:
    // Keeps the number and changes only the enumeration: eOutBack, 27, becomes the
    // InterpolationType numbered 27. Reordering either enumeration alone would still compile but
    // pick wrong curves.
    static U::InterpolationType Same(ELerpType type) { return static_cast<U::InterpolationType>(type); }
};

}  // namespace Quorvel::UI
