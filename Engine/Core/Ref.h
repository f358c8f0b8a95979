#pragma once
// A stored reference to an engine object: tests false once the object is destroyed, never dangles,
// and tells a reference that was never set from one whose object is gone.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "Engine/Core/Object.h"

namespace Engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Assign(object); }
    Ref(T& object) { Assign(&object); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr(other.ptr), slot(other.slot), generation(other.generation) {}

    Ref& operator=(T* object) {
        Assign(object);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }

    T* get() const { return ObjectTable::IsAlive(slot, generation) ? ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    // True when the reference was set to an object that has since been destroyed.
    bool IsDestroyed() const { return slot != 0 && !ObjectTable::IsAlive(slot, generation); }
    bool IsSet() const { return slot != 0; }
    void Reset() {
        ptr = nullptr;
        slot = 0;
        generation = 0;
    }

    // Same object (alive or not); two unset refs are equal.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return slot == other.slot && generation == other.generation;
    }
    bool operator==(const T* object) const { return get() == object; }

    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    // The stored pointer even when dead: only for identity comparisons, never dereference it.
    const void* identity() const { return ptr; }

private:
    template <class U>
    friend class Ref;

    void Assign(T* object) {
        if (!object) {
            Reset();
            return;
        }
        const Object* base;
        if constexpr (std::is_base_of_v<Object, T>)
            base = object;
        else
            base = dynamic_cast<const Object*>(object);
        if (!base || base->isInvalidated()) {
            // A pointer to an object already gone: remember that something was set.
            ptr = object;
            slot = UINT32_MAX;
            generation = 0;
            return;
        }
        ptr = object;
        slot = base->handleSlot();
        generation = base->handleGeneration();
    }

    T* ptr = nullptr;
    uint32_t slot = 0;
    uint32_t generation = 0;
};

}  // namespace Engine
