#pragma once
// Compile-time classification of field types shared by JSON, copying and reference walks.
#include <array>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Ref.h"
#include "Engine/Reflection/MathDescriptions.h"
#include "Engine/Reflection/TypeInfo.h"

namespace Engine::detail {

template <class T>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Ref<U>> : std::true_type {
    using target = U;
};

template <class T>
struct IsOptional : std::false_type {};
template <class U>
struct IsOptional<std::optional<U>> : std::true_type {};

template <class T>
struct IsOwningPtr : std::false_type {};
template <class U>
struct IsOwningPtr<std::unique_ptr<U>> : std::true_type {};
template <class U>
struct IsOwningPtr<std::shared_ptr<U>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class U, class A>
struct IsVector<std::vector<U, A>> : std::true_type {};

template <class T>
struct IsArray : std::false_type {};
template <class U, std::size_t N>
struct IsArray<std::array<U, N>> : std::true_type {};

template <class T>
constexpr bool kIsRecord = boost::describe::has_describe_members<T>::value;

template <class>
constexpr bool kAlwaysFalse = false;

// The registered type of `object`'s dynamic type (or of U itself when U is not polymorphic).
template <class U>
const TypeInfo* DynamicTypeOf(const U& object) {
    if constexpr (std::is_polymorphic_v<U>)
        return TypeRegistry::Find(typeid(object));
    else
        return TypeRegistry::Of<U>();
}

// Address of the most-derived object, the one a type's description works on.
template <class U>
const void* MostDerived(const U& object) {
    if constexpr (std::is_polymorphic_v<U>)
        return dynamic_cast<const void*>(&object);
    else
        return &object;
}

// A new instance of the registered `type` seen as a U; null when `type` is not a concrete U.
template <class U>
U* MakeAs(const TypeInfo& type) {
    if (!type.construct) return nullptr;
    if (type.type == typeid(U)) return static_cast<U*>(type.construct());
    const TypeInfo* target = TypeRegistry::Of<U>();
    if (!target || !type.IsA(*target)) return nullptr;
    void* made = type.construct();
    return static_cast<U*>(type.UpcastTo(made, *target));
}

}  // namespace Engine::detail
