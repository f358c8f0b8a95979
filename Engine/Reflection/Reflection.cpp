/*
 * Resolves an object to its nearest registered class, finds a method there by name and calls it
 * through a type-erased pointer. Describe supplies both the description and the matching self
 * address, FindMethod binds them to one method, and CallWith checks the argument before invoking.
 * An object without a usable description gives an empty BoundMethod.
 */
#include "Engine/Reflection/Reflection.h"

#include <exception>

#include "Engine/Core/Component.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/ExceptionMessage.h"
#include "Engine/Core/Lifecycle.h"

namespace Engine::Reflection {

Described Describe(const Object& object) {
    const TypeInfo* type = TypeRegistry::NearestOf(object);
    const ClassDescription* description = type ? type->description() : nullptr;
    if (!description || !type->fromObject) return {};
    return {description, type->fromObject(const_cast<Object*>(&object))};
}

BoundMethod FindMethod(Object& object, std::string_view method) {
    Described d = Describe(object);
    const MethodInfo* m = d.description ? d.description->FindMethod(method) : nullptr;
    return m ? BoundMethod(object, d, *m) : BoundMethod();
}

CallResult BoundMethod::CallWith(const std::type_info* argument, const void* value) const {
    if (!method) return CallResult::NoSuchMethod;
    const bool wantsArgument = method->arity == 1;
    // invoke casts the void pointer without checking, so count and type must match exactly here.
    // An int passed to a float parameter is a mismatch, not a conversion.
    if (wantsArgument != (argument != nullptr) || (argument && method->argument != *argument))
        return CallResult::ArgumentMismatch;
    try {
        method->invoke(described.self, value);
    } catch (...) {
        if (auto* component = dynamic_cast<const Component*>(object)) {
            Lifecycle::ReportException(*component, method->name, std::current_exception());
        } else {
            Console::LogError("Exception in " + described.description->typeName + "." + method->name +
                                  " on '" + object->name() +
                                  "': " + ExceptionMessage(std::current_exception()),
                              object);
        }
        return CallResult::Threw;
    }
    return CallResult::Ok;
}

}  // namespace Engine::Reflection
