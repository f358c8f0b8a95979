#pragma once
// Readable, stable names of field and value types for messages ("int", "float", "string", "Vector3",
// the registered name of a record). Never compiler-mangled.
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "Engine/Core/Ref.h"

namespace Engine {

namespace detail {
// Registered simple name, else the demangled name without its namespaces.
std::string TypeNameOfId(const std::type_info& type);
template <class T>
struct IsStdVector : std::false_type {};
template <class U, class A>
struct IsStdVector<std::vector<U, A>> : std::true_type {};
}  // namespace detail

template <class T>
std::string TypeNameOf() {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, bool>)
        return "bool";
    else if constexpr (std::is_same_v<U, int>)
        return "int";
    else if constexpr (std::is_same_v<U, unsigned>)
        return "uint";
    else if constexpr (std::is_same_v<U, std::int64_t>)
        return "long";
    else if constexpr (std::is_same_v<U, std::uint64_t>)
        return "ulong";
    else if constexpr (std::is_same_v<U, float>)
        return "float";
    else if constexpr (std::is_same_v<U, double>)
        return "double";
    else if constexpr (std::is_same_v<U, std::string>)
        return "string";
    else if constexpr (detail::IsStdVector<U>::value)
        return "vector<" + TypeNameOf<typename U::value_type>() + ">";
    else
        return detail::TypeNameOfId(typeid(U));
}

}  // namespace Engine
