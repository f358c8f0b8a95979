#pragma once
// Reading and writing described fields by name with their declared type, listing fields, calling described
// member functions by name, and enum values by name. An engine object is seen through its dynamic
// (registered) type, or the nearest registered class it derives from; a plain record through its static type.
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <boost/describe/enum_from_string.hpp>
#include <boost/describe/enum_to_string.hpp>

#include "Engine/Core/TypeRegistry.h"
#include "Engine/Reflection/CallResult.h"

namespace Engine::Reflection {

// The description of an object's dynamic type and the address it applies to; null when undescribed.
struct Described {
    const ClassDescription* description = nullptr;
    void* self = nullptr;
};
Described Describe(const Object& object);

template <class R>
Described Describe(const R& record) {
    if constexpr (std::is_base_of_v<Object, R>)
        return Describe(static_cast<const Object&>(record));
    else
        return {&DescribeClass<R>(), const_cast<R*>(&record)};
}

// The fields of the owner's type, base fields first; empty when it is not described.
template <class R>
const std::vector<FieldInfo>& Fields(const R& owner) {
    static const std::vector<FieldInfo> none;
    Described d = Describe(owner);
    return d.description ? d.description->fields : none;
}

// `actualType` receives the field's declared type name when the field exists.
template <class V, class R>
FieldAccess GetField(const R& owner, std::string_view name, V& out, std::string* actualType = nullptr) {
    Described d = Describe(owner);
    const FieldInfo* f = d.description ? d.description->FindField(name) : nullptr;
    if (!f) return FieldAccess::NoSuchField;
    if (actualType) *actualType = f->typeName;
    if (f->type != typeid(V)) return FieldAccess::TypeMismatch;
    out = *static_cast<const V*>(f->address(d.self));
    return FieldAccess::Ok;
}

template <class V, class R>
FieldAccess SetField(R& owner, std::string_view name, const V& value, std::string* actualType = nullptr) {
    Described d = Describe(owner);
    const FieldInfo* f = d.description ? d.description->FindField(name) : nullptr;
    if (!f) return FieldAccess::NoSuchField;
    if (actualType) *actualType = f->typeName;
    if (f->type != typeid(V)) return FieldAccess::TypeMismatch;
    *static_cast<V*>(f->address(d.self)) = value;
    return FieldAccess::Ok;
}

// A described method found on an object, so that its parameter type can be read before calling it.
// Valid while the object lives; not for keeping.
class BoundMethod {
public:
    BoundMethod() = default;
    BoundMethod(Object& object, const Described& described, const MethodInfo& method)
        : object(&object), described(described), method(&method) {}

    explicit operator bool() const { return method != nullptr; }
    int arity() const { return method ? method->arity : 0; }
    // The parameter's type without const and reference; typeid(void) when it takes none.
    std::type_index parameter() const { return method ? method->argument : std::type_index(typeid(void)); }

    CallResult Call() const { return CallWith(nullptr, nullptr); }
    // `argument` must be exactly the parameter type (const and & aside).
    template <class A>
    CallResult Call(const A& argument) const {
        return CallWith(&typeid(std::remove_cvref_t<A>), &argument);
    }

private:
    // A throwing method is caught and logged like a throwing hook.
    CallResult CallWith(const std::type_info* argument, const void* value) const;

    Object* object = nullptr;
    Described described;
    const MethodInfo* method = nullptr;
};

// The described public member function `method` of the object's type (through its base classes); empty
// when there is none.
BoundMethod FindMethod(Object& object, std::string_view method);

// Calls a described public member function taking no argument.
inline CallResult Invoke(Object& object, std::string_view method) {
    BoundMethod m = FindMethod(object, method);
    return m ? m.Call() : CallResult::NoSuchMethod;
}
// Calls a described public member function taking one argument of exactly A (const and & aside).
template <class A>
CallResult Invoke(Object& object, std::string_view method, const A& argument) {
    BoundMethod m = FindMethod(object, method);
    return m ? m.Call(argument) : CallResult::NoSuchMethod;
}

template <class E>
std::string EnumToName(E value) {
    static_assert(boost::describe::has_describe_enumerators<E>::value,
                  "describe the enum with BOOST_DESCRIBE_ENUM");
    const char* name = boost::describe::enum_to_string(value, nullptr);
    return name ? name : std::to_string(static_cast<long long>(value));
}

template <class E>
bool EnumFromName(std::string_view name, E& out) {
    static_assert(boost::describe::has_describe_enumerators<E>::value,
                  "describe the enum with BOOST_DESCRIBE_ENUM");
    return boost::describe::enum_from_string(std::string(name).c_str(), out);
}

}  // namespace Engine::Reflection
