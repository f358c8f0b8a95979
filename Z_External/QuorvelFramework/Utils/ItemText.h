#pragma once
// The text form of a container item for log lines: an engine object's name, a streamable value's text,
// or its type's name when it has neither.
#include <sstream>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "Engine/Core/Object.h"
#include "Engine/Reflection/TypeInfo.h"

namespace Quorvel::Utils::detail {

template <class T>
concept Streamable = requires(std::ostream& os, const T& value) {
    os << value;
};

template <class T>
std::string ItemText(const T& item) {
    if constexpr (std::is_pointer_v<T> &&
                  std::is_base_of_v<Engine::Object, std::remove_cv_t<std::remove_pointer_t<T>>>) {
        return item ? item->name() : std::string("null");
    } else if constexpr (Streamable<T>) {
        std::ostringstream text;
        text << item;
        return text.str();
    } else {
        return Engine::TypeRegistry::Demangle(typeid(T).name());
    }
}

}  // namespace Quorvel::Utils::detail
