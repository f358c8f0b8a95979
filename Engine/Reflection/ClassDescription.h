#pragma once
// One description per described type, built once from its Boost.Describe lists (base members first):
// its fields with their declared types, and its public member functions of zero or one argument (taken by
// value or const reference).
// The description serves reflection by name, authored-field copies, reference redirection and, through each
// field's value type, the data formats (JSON), which walk it at run time.
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <boost/describe.hpp>
#include <boost/mp11/algorithm.hpp>

#include "Engine/Reflection/FieldValue.h"
#include "Engine/Reflection/TypeName.h"
#include "Engine/Reflection/ValueType.h"

namespace Engine {

struct FieldInfo {
    const char* name = "";
    std::type_index type = typeid(void);
    std::string typeName;
    const ValueType* value = nullptr;        // what the field holds
    void* (*address)(void* self) = nullptr;  // `self` is the described class
    void (*copy)(void* to, const void* from) = nullptr;
    void (*remap)(void* value, const ObjectLookup& lookup) = nullptr;

    const void* In(const void* self) const { return address(const_cast<void*>(self)); }
};

struct MethodInfo {
    const char* name = "";
    int arity = 0;                            // 0 or 1
    std::type_index argument = typeid(void);  // the parameter's type without const and reference
    std::string argumentName;
    void (*invoke)(void* self, const void* argument) = nullptr;
};

class ClassDescription {
public:
    std::string typeName;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* FindField(std::string_view name) const;
    const MethodInfo* FindMethod(std::string_view name) const;
    void Index();

private:
    std::unordered_map<std::string_view, std::size_t> fieldIndex;
    std::unordered_map<std::string_view, std::size_t> methodIndex;
};

namespace detail {

template <class M>
struct MethodTraits {
    static constexpr bool valid = false;
};
#define ENGINE_METHOD_TRAITS(QUALIFIERS)             \
    template <class R, class C, class... A>          \
    struct MethodTraits<R (C::*)(A...) QUALIFIERS> { \
        static constexpr bool valid = true;          \
        static constexpr int arity = sizeof...(A);   \
        using Args = std::tuple<A...>;               \
    };
ENGINE_METHOD_TRAITS()
ENGINE_METHOD_TRAITS(const)
ENGINE_METHOD_TRAITS(noexcept)
ENGINE_METHOD_TRAITS(const noexcept)
#undef ENGINE_METHOD_TRAITS

template <class T, class D>
void AddField(ClassDescription& description) {
    using F = std::remove_cvref_t<decltype(std::declval<T&>().*D::pointer)>;
    FieldInfo f;
    f.name = D::name;
    f.type = typeid(F);
    f.typeName = TypeNameOf<F>();
    f.value = &kValueTypeOf<F>;
    f.address = [](void* self) -> void* { return &(static_cast<T*>(self)->*D::pointer); };
    f.copy = [](void* to, const void* from) {
        CopyValue(*static_cast<F*>(to), *static_cast<const F*>(from));
    };
    f.remap = [](void* v, const ObjectLookup& lookup) { RemapValue(*static_cast<F*>(v), lookup); };
    description.fields.push_back(std::move(f));
}

// A call by name hands the method the caller's value: by value or by const reference only, so that a method
// can neither write through nor move from what it was given.
template <class Traits>
constexpr bool TakesArgumentByName() {
    if constexpr (Traits::arity == 0) {
        return true;
    } else {
        using P = std::tuple_element_t<0, typename Traits::Args>;
        return !std::is_rvalue_reference_v<P> &&
               (!std::is_lvalue_reference_v<P> || std::is_const_v<std::remove_reference_t<P>>);
    }
}

template <class T, class D>
void AddMethod(ClassDescription& description) {
    using Traits = MethodTraits<std::remove_cv_t<decltype(D::pointer)>>;
    if constexpr (Traits::valid && Traits::arity <= 1 && TakesArgumentByName<Traits>()) {
        MethodInfo m;
        m.name = D::name;
        m.arity = Traits::arity;
        if constexpr (Traits::arity == 0) {
            m.invoke = [](void* self, const void*) { (static_cast<T*>(self)->*D::pointer)(); };
        } else {
            using P = std::tuple_element_t<0, typename Traits::Args>;
            using A = std::remove_cvref_t<P>;
            m.argument = typeid(A);
            m.argumentName = TypeNameOf<A>();
            m.invoke = [](void* self, const void* argument) {
                (static_cast<T*>(self)->*D::pointer)(*static_cast<const A*>(argument));
            };
        }
        description.methods.push_back(std::move(m));
    }
}

template <class T>
ClassDescription BuildDescription() {
    namespace bd = boost::describe;
    ClassDescription description;
    description.typeName = TypeNameOf<T>();
    if constexpr (bd::has_describe_members<T>::value) {
        // Every described field is authored, whatever its access: private ones sit behind setters that clamp
        // or raise.
        using Fields =
            bd::describe_members<T, bd::mod_public | bd::mod_protected | bd::mod_private | bd::mod_inherited>;
        boost::mp11::mp_for_each<Fields>([&](auto member) { AddField<T, decltype(member)>(description); });
        using Methods = bd::describe_members<T, bd::mod_public | bd::mod_inherited | bd::mod_function>;
        boost::mp11::mp_for_each<Methods>([&](auto method) { AddMethod<T, decltype(method)>(description); });
    }
    description.Index();
    return description;
}

}  // namespace detail

template <class T>
const ClassDescription& DescribeClass() {
    static const ClassDescription description = detail::BuildDescription<T>();
    return description;
}

}  // namespace Engine
