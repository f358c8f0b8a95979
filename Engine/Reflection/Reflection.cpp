#include "Engine/Reflection/Reflection.h"

#include <exception>

#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"

namespace Engine::Reflection {

Described Describe(const Object& object) {
    const TypeInfo* type = TypeRegistry::Of(object);
    const ClassDescription* description = type ? type->description() : nullptr;
    if (!description) return {};
    return {description, const_cast<void*>(dynamic_cast<const void*>(&object))};
}

namespace detail {
namespace {
// Components are known by their object's name.
const std::string& DisplayName(const Object& object) {
    if (auto* c = dynamic_cast<const Component*>(&object)) return c->gameObject().name();
    return object.name();
}
}  // namespace

CallResult Call(Object& object, std::string_view method, const std::type_info* argument, const void* value) {
    Described d = Describe(object);
    const MethodInfo* m = d.description ? d.description->FindMethod(method) : nullptr;
    if (!m) return CallResult::NoSuchMethod;
    const bool wantsArgument = m->arity == 1;
    if (wantsArgument != (argument != nullptr) || (argument && m->argument != *argument))
        return CallResult::ArgumentMismatch;
    try {
        m->invoke(d.self, value);
    } catch (const std::exception& e) {
        Console::LogError("Exception in " + d.description->typeName + "." + std::string(method) + " on '" +
                              DisplayName(object) + "': " + e.what(),
                          &object);
        return CallResult::Threw;
    } catch (...) {
        Console::LogError("Exception in " + d.description->typeName + "." + std::string(method) + " on '" +
                              DisplayName(object) + "'",
                          &object);
        return CallResult::Threw;
    }
    return CallResult::Ok;
}

}  // namespace detail
}  // namespace Engine::Reflection
