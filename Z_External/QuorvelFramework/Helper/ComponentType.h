#pragma once
// A component kind chosen at run time: lists of kinds to enable, remove or require on an object.
#include <string>
#include <typeinfo>

#include "Engine/Core/Component.h"
#include "Engine/Reflection/TypeInfo.h"

namespace Quorvel::Helper {

struct ComponentType {
    std::string name;
    bool (*matches)(const Engine::Component&) = nullptr;

    template <class T>
    static ComponentType Of() {
        const Engine::TypeInfo* info = Engine::TypeRegistry::Of<T>();
        return {info ? info->name : Engine::TypeRegistry::Demangle(typeid(T).name()),
                [](const Engine::Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }};
    }
    bool Matches(const Engine::Component& component) const { return matches && matches(component); }
};

}  // namespace Quorvel::Helper
