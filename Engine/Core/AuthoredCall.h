#pragma once
// An authored call: a described method named in data (animation events, timeline signal reactions,
// button bindings) and called by name through the reflection layer. The argument record carries one value
// of each kind the editor offers; the called method's parameter type decides which one it gets.
#include <string>
#include <string_view>

#include <boost/describe.hpp>

#include "Engine/Core/Object.h"
#include "Engine/Core/Ref.h"
#include "Engine/Reflection/CallResult.h"

namespace Engine {

struct MethodArgument {
    int intParameter = 0;  // also a bool parameter: true when not 0
    float floatParameter = 0.f;
    std::string stringParameter;

    // Calls `method` on `target` with nothing, the int, the float, the int as a bool or the string, as the
    // method's parameter asks; ArgumentMismatch for any other parameter type.
    Reflection::CallResult InvokeOn(Object& target, std::string_view method) const;

    BOOST_DESCRIBE_CLASS(MethodArgument, (), (intParameter, floatParameter, stringParameter), (), ())
};

struct AuthoredCall {
    Ref<Object> target;  // an object or a component on one
    std::string methodName;
    MethodArgument argument;

    // NoSuchMethod when the target is gone. A throwing method is logged by the invoker.
    Reflection::CallResult Invoke() const;
    // For a failed call's log line: "'Method' on 'Target', which describes no such method" and the like.
    std::string DescribeFailure(Reflection::CallResult result) const;

    BOOST_DESCRIBE_CLASS(AuthoredCall, (), (target, methodName, argument), (), ())
};

}  // namespace Engine
