/*
 * Turns a method name held in data into a reflected call, and a failed call into text for a log
 * line. AuthoredCall::Invoke resolves the target and hands over to MethodArgument::InvokeOn, which
 * picks the stored value by the method's parameter type. The caller can pass the CallResult on to
 * DescribeFailure.
 */
#include "Engine/Core/AuthoredCall.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Reflection/Reflection.h"

namespace Engine {

using Reflection::CallResult;

CallResult MethodArgument::InvokeOn(Object& target, std::string_view method) const {
    const Reflection::BoundMethod m = Reflection::FindMethod(target, method);
    if (!m) return CallResult::NoSuchMethod;
    if (m.arity() == 0) return m.Call();
    const std::type_index parameter = m.parameter();
    // Types must match exactly, with no conversion: a method that takes a double ends in
    // ArgumentMismatch, not in a call with the float.
    if (parameter == typeid(int)) return m.Call(intParameter);
    if (parameter == typeid(float)) return m.Call(floatParameter);
    if (parameter == typeid(bool)) return m.Call(intParameter != 0);
    if (parameter == typeid(std::string)) return m.Call(stringParameter);
    // The view points into stringParameter, so a method that keeps the text must copy it.
    if (parameter == typeid(std::string_view)) return m.Call(std::string_view(stringParameter));
    return CallResult::ArgumentMismatch;
}

CallResult AuthoredCall::Invoke() const {
    Object* object = target.get();
    return object ? argument.InvokeOn(*object, methodName) : CallResult::NoSuchMethod;
}

std::string AuthoredCall::DescribeFailure(CallResult result) const {
    const Object* object = target.get();
    if (!object) return "'" + methodName + "' on a missing target";
    const auto* component = dynamic_cast<const Component*>(object);
    // Both branches leave the last quote open for the closing one below, as in: of 'Door'.
    const std::string where =
        "'" + methodName + "' on " +
        (component ? TypeRegistry::NameOf(*component) + " of '" + component->gameObject().name()
                   : "'" + object->name()) +
        "'";
    switch (result) {
        case CallResult::NoSuchMethod:
            return where + ", which describes no such method";
        case CallResult::ArgumentMismatch:
            return where + ", whose parameter is none of int, float, bool and string";
        case CallResult::Threw:
            return where + ", which threw";
        case CallResult::Ok:
            break;
    }
    return where;
}

}  // namespace Engine
