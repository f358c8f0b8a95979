#pragma once
// Every authored, saved or name-created type registers once: simple name, full dotted name, base, factory.
// Names are stable and never compiler-mangled.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <boost/describe.hpp>
#include <boost/mp11/algorithm.hpp>

#include "Engine/Core/Object.h"
#include "Engine/Core/Ref.h"

namespace Engine {

struct TypeInfo {
    std::string name;      // "AudioManager"
    std::string fullName;  // "Quorvel.Audio.AudioManager"
    std::type_index type = typeid(void);
    std::type_index baseType = typeid(void);          // typeid(void) for a root
    std::function<std::unique_ptr<Object>()> create;  // empty for abstract types
    // Copies the authored (described, public) fields from one object of this type to another.
    std::function<void(Object& to, const Object& from)> copyFields;
    // Points every described reference field whose target `lookup` maps at the mapped object.
    std::function<void(Object& object, const std::function<Object*(const Object*)>& lookup)> remapReferences;

    const TypeInfo* base() const;
    bool IsA(const TypeInfo& other) const;
    bool isAbstract() const { return !create; }
};

class TypeRegistry {
public:
    // Registers a type; a second registration of the same type or full name is refused and logged.
    static const TypeInfo* Register(TypeInfo info);

    // By simple name or full dotted name.
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    template <class T>
    static const TypeInfo* Of() {
        return Find(typeid(T));
    }
    // The registered type of an object's dynamic type, or null.
    static const TypeInfo* Of(const Object& object);

    // Every registered type that is-a `base` (itself included), in registration order.
    static std::vector<const TypeInfo*> SubclassesOf(const TypeInfo& base);

    // Registered simple name of the object's dynamic type; the demangled C++ name when unregistered.
    static std::string NameOf(const Object& object);
    static std::string Demangle(const char* mangled);
};

namespace detail {
template <class T>
struct RefTarget {
    using type = void;
};
template <class U>
struct RefTarget<Ref<U>> {
    using type = U;
};

template <class F>
struct IsRefList : std::false_type {};
template <class U, class A, template <class, class> class List>
struct IsRefList<List<Ref<U>, A>> : std::true_type {};

template <class F>
void RemapField(F& field, const std::function<Object*(const Object*)>& lookup) {
    if constexpr (!std::is_void_v<typename RefTarget<F>::type>) {
        using U = typename RefTarget<F>::type;
        if (U* target = field.get())
            if (Object* mapped = lookup(dynamic_cast<const Object*>(target)))
                field = dynamic_cast<U*>(mapped);
    } else if constexpr (IsRefList<F>::value) {
        for (auto& element : field) RemapField(element, lookup);
    }
}
}  // namespace detail

template <class T, class Base>
struct TypeRegistration {
    explicit TypeRegistration(const char* fullName) {
        static_assert(std::is_base_of_v<Base, T> || std::is_same_v<Base, void>, "Base must be a base of T");
        TypeInfo info;
        std::string_view full(fullName);
        auto dot = full.rfind('.');
        info.name = std::string(dot == std::string_view::npos ? full : full.substr(dot + 1));
        info.fullName = std::string(full);
        info.type = typeid(T);
        info.baseType = typeid(Base);
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T> &&
                      std::is_base_of_v<Object, T>)
            info.create = [] { return std::unique_ptr<Object>(new T()); };
        if constexpr (boost::describe::has_describe_members<T>::value && std::is_base_of_v<Object, T>)
            info.copyFields = [](Object& to, const Object& from) {
                auto& dst = static_cast<T&>(to);
                auto& src = static_cast<const T&>(from);
                using Members = boost::describe::describe_members<T, boost::describe::mod_public |
                                                                         boost::describe::mod_inherited>;
                boost::mp11::mp_for_each<Members>(
                    [&](auto member) { dst.*member.pointer = src.*member.pointer; });
            };
        if constexpr (boost::describe::has_describe_members<T>::value && std::is_base_of_v<Object, T>)
            info.remapReferences = [](Object& object, const std::function<Object*(const Object*)>& lookup) {
                auto& self = static_cast<T&>(object);
                using Members = boost::describe::describe_members<T, boost::describe::mod_public |
                                                                         boost::describe::mod_inherited>;
                boost::mp11::mp_for_each<Members>(
                    [&](auto member) { detail::RemapField(self.*member.pointer, lookup); });
            };
        TypeRegistry::Register(std::move(info));
    }
};

}  // namespace Engine

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
// Place once in the type's source file, at namespace scope:
// ENGINE_REGISTER_TYPE(Quorvel::Audio::AudioManager, Engine::Behaviour, "Quorvel.Audio.AudioManager")
#define ENGINE_REGISTER_TYPE(Type, Base, FullName)                                             \
    static const ::Engine::TypeRegistration<Type, Base> ENGINE_CONCAT(engineTypeRegistration_, \
                                                                      __COUNTER__){FullName};
