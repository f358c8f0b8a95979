#pragma once
// Which of the per-frame and contact hooks a behaviour type overrides, read from the type itself: a hook
// counts as overridden when naming it through the type finds a declaration below Behaviour. The frame lists
// and the contact callbacks skip behaviours for hooks their type leaves to the base's empty defaults.
#include <cstdint>
#include <type_traits>

namespace Engine {

class Behaviour;
class Collider;
class Collision;

namespace HookBits {
// The frame phases' bits follow HookPhase; the contact hooks' bits follow Behaviour::ContactHookBit, moved
// up.
inline constexpr uint16_t FixedUpdate = 1u << 0;
inline constexpr uint16_t Update = 1u << 1;
inline constexpr uint16_t LateUpdate = 1u << 2;
inline constexpr uint16_t OnGUI = 1u << 3;
inline constexpr uint16_t FramePhases = 0x0F;
inline constexpr int kContactShift = 8;
inline constexpr uint16_t Contacts = 0x3F << kContactShift;
inline constexpr uint16_t All = FramePhases | Contacts;
}  // namespace HookBits

namespace detail {

// True unless naming the hook through T reaches Behaviour's own declaration. A hook that cannot be named
// from here (private or overloaded in T) counts as overridden: the engine then calls it and nothing is lost.
#define ENGINE_HOOK_OVERRIDDEN(Hook, Signature)                    \
    template <class T>                                             \
    constexpr bool Overrides##Hook() {                             \
        if constexpr (requires { &T::Hook; })                      \
            return !std::is_same_v<decltype(&T::Hook), Signature>; \
        else                                                       \
            return true;                                           \
    }
ENGINE_HOOK_OVERRIDDEN(FixedUpdate, void (Behaviour::*)())
ENGINE_HOOK_OVERRIDDEN(Update, void (Behaviour::*)())
ENGINE_HOOK_OVERRIDDEN(LateUpdate, void (Behaviour::*)())
ENGINE_HOOK_OVERRIDDEN(OnGUI, void (Behaviour::*)())
ENGINE_HOOK_OVERRIDDEN(OnCollisionEnter, void (Behaviour::*)(const Collision&))
ENGINE_HOOK_OVERRIDDEN(OnCollisionStay, void (Behaviour::*)(const Collision&))
ENGINE_HOOK_OVERRIDDEN(OnCollisionExit, void (Behaviour::*)(const Collision&))
ENGINE_HOOK_OVERRIDDEN(OnTriggerEnter, void (Behaviour::*)(Collider&))
ENGINE_HOOK_OVERRIDDEN(OnTriggerStay, void (Behaviour::*)(Collider&))
ENGINE_HOOK_OVERRIDDEN(OnTriggerExit, void (Behaviour::*)(Collider&))
#undef ENGINE_HOOK_OVERRIDDEN

}  // namespace detail

// The hooks T overrides (HookBits); every hook for a type that is not a behaviour.
template <class T>
constexpr uint16_t HooksOf() {
    if constexpr (!std::is_base_of_v<Behaviour, T>) {
        return HookBits::All;
    } else {
        using namespace detail;
        constexpr auto bit = [](bool used, int index) {
            return used ? static_cast<uint16_t>(1u << index) : 0;
        };
        constexpr int c = HookBits::kContactShift;
        return static_cast<uint16_t>(
            bit(OverridesFixedUpdate<T>(), 0) | bit(OverridesUpdate<T>(), 1) |
            bit(OverridesLateUpdate<T>(), 2) | bit(OverridesOnGUI<T>(), 3) |
            bit(OverridesOnCollisionEnter<T>(), c + 0) | bit(OverridesOnCollisionStay<T>(), c + 1) |
            bit(OverridesOnCollisionExit<T>(), c + 2) | bit(OverridesOnTriggerEnter<T>(), c + 3) |
            bit(OverridesOnTriggerStay<T>(), c + 4) | bit(OverridesOnTriggerExit<T>(), c + 5));
    }
}

}  // namespace Engine
