#pragma once
// Names of types as the framework's messages print them: the registered simple or full dotted name,
// else the C++ name with "." for "::".
#include <string>
#include <typeinfo>

#include "Engine/Reflection/TypeInfo.h"

namespace Quorvel::detail {

inline std::string DottedName(const std::type_info& type) {
    std::string name = Engine::TypeRegistry::Demangle(type.name());
    for (size_t pos = name.find("::"); pos != std::string::npos; pos = name.find("::", pos))
        name.replace(pos, 2, ".");
    return name;
}

template <class T>
std::string TypeName() {
    if (const Engine::TypeInfo* t = Engine::TypeRegistry::Of<T>()) return t->name;
    std::string full = DottedName(typeid(T));
    auto dot = full.rfind('.');
    return dot == std::string::npos ? full : full.substr(dot + 1);
}

template <class T>
std::string TypeFullName() {
    if (const Engine::TypeInfo* t = Engine::TypeRegistry::Of<T>()) return t->fullName;
    return DottedName(typeid(T));
}

}  // namespace Quorvel::detail
