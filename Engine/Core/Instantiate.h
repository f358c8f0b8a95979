#pragma once
// Copies of templates and live objects. Only authored fields are copied; the copy is named
// after the original + "(Clone)" and, when it lands active in a scene, wakes before the call returns.
#include "Engine/Core/GameObject.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"

namespace Engine {

class Transform;

// Same world pose as the original, as a root of the active scene (or under `parent`, keeping the
// original's local pose when `worldPositionStays` is false).
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// The copy's component that corresponds to `original` (a component on the original object tree).
template <class T>
T& Instantiate(const T& original, Transform* parent = nullptr, bool worldPositionStays = false);
template <class T>
T& Instantiate(const T& original, const Vector3& position, const Quaternion& rotation,
               Transform* parent = nullptr);

namespace detail {
// Copies `original`'s tree and returns the copy of `find` (a component of that tree), or null.
Component* CloneAndFind(const GameObject& original, const Component* find, Transform* parent,
                        bool worldPositionStays, const Vector3* position, const Quaternion* rotation,
                        GameObject** clone);
}  // namespace detail

template <class T>
T& Instantiate(const T& original, Transform* parent, bool worldPositionStays) {
    static_assert(std::is_base_of_v<Component, T>);
    GameObject* clone = nullptr;
    return static_cast<T&>(*detail::CloneAndFind(original.gameObject(), &original, parent, worldPositionStays,
                                                 nullptr, nullptr, &clone));
}

template <class T>
T& Instantiate(const T& original, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    static_assert(std::is_base_of_v<Component, T>);
    GameObject* clone = nullptr;
    return static_cast<T&>(
        *detail::CloneAndFind(original.gameObject(), &original, parent, true, &position, &rotation, &clone));
}

}  // namespace Engine
