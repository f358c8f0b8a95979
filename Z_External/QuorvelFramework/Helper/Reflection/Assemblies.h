#pragma once
// Reflection questions answered from the type registry.
#include <string>
#include <typeinfo>
#include <vector>

#include "Engine/Core/Object.h"
#include "Engine/Reflection/TypeInfo.h"

namespace Quorvel::Helper::Reflection {

class Assemblies {
public:
    Assemblies() = delete;

    // Every registered type deriving from T (T itself excluded), in registration order.
    template <class T>
    static std::vector<const Engine::TypeInfo*> RetieveAllSubclassOfType() {
        std::vector<const Engine::TypeInfo*> found;
        const Engine::TypeInfo* base = Engine::TypeRegistry::Of<T>();
        if (!base) return found;
        for (const Engine::TypeInfo* type : Engine::TypeRegistry::SubclassesOf(*base))
            if (type != base) found.push_back(type);
        return found;
    }

    // The full dotted name of expr's run-time type (the C++ name for unregistered types).
    template <class T>
    static std::string GetVariableName(const T& expr) {
        if constexpr (std::is_base_of_v<Engine::Object, T>) {
            if (const Engine::TypeInfo* type = Engine::TypeRegistry::Of(expr)) return type->fullName;
        }
        return Engine::TypeRegistry::Demangle(typeid(expr).name());
    }
};

}  // namespace Quorvel::Helper::Reflection
