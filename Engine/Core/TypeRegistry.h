/*
 * Builds a type's TypeInfo at compile time and hands it to TypeRegistry::Register from the
 * constructor of a static object, which the macro defines in the type's source file. Abilities a
 * type lacks leave their function pointers unset, so users of the record, such as the data file
 * reader, must test them before calling.
 */
#pragma once
// Every authored, saved or name-created type registers once: simple name, full dotted name, base, factory.
// Names are stable and never compiler-mangled. Plain records (not engine objects) register the same way,
// so polymorphic lists can create them by name.
#include <memory>
#include <type_traits>

#include "Engine/Core/BehaviourHooks.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/Ref.h"
#include "Engine/Reflection/ClassDescription.h"
#include "Engine/Reflection/TypeInfo.h"

namespace Engine {

template <class T, class Base>
struct TypeRegistration {
    explicit TypeRegistration(const char* fullName) {
        static_assert(std::is_base_of_v<Base, T> || std::is_same_v<Base, void>, "Base must be a base of T");
        TypeInfo info;
        std::string_view full(fullName);
        // "Quorvel.Audio.AudioManager" gives the simple name "AudioManager"; a name without a dot
        // serves as both.
        auto dot = full.rfind('.');
        info.name = std::string(dot == std::string_view::npos ? full : full.substr(dot + 1));
        info.fullName = std::string(full);
        info.type = typeid(T);
        info.baseType = typeid(Base);
        // An abstract type, or one without a default constructor, still registers, so is-a walks
        // reach it, but it cannot be created by name.
        constexpr bool constructible = !std::is_abstract_v<T> && std::is_default_constructible_v<T>;
        if constexpr (constructible) {
            info.construct = [] { return static_cast<void*>(new T()); };
            if constexpr (std::is_base_of_v<Object, T>)
                info.create = [] { return std::unique_ptr<Object>(new T()); };
        }
        // Yields null when the object is not a T, which is how NearestOf tests candidates.
        if constexpr (std::is_base_of_v<Object, T>)
            info.fromObject = [](Object* object) -> void* { return dynamic_cast<T*>(object); };
        info.destroy = [](void* object) { delete static_cast<T*>(object); };
        info.hooks = HooksOf<T>();
        // Goes through T* because a base may lie at another address than the whole object;
        // UpcastTo chains these steps.
        if constexpr (!std::is_same_v<Base, void>)
            info.toBase = [](void* object) -> void* { return static_cast<Base*>(static_cast<T*>(object)); };
        if constexpr (boost::describe::has_describe_members<T>::value) {
            info.describe = []() -> const ClassDescription* { return &DescribeClass<T>(); };
            if constexpr (std::is_base_of_v<Object, T>) {
                info.copyFields = [](Object& to, const Object& from) {
                    detail::CopyRecord(DescribeClass<T>(), &static_cast<T&>(to),
                                       &static_cast<const T&>(from));
                };
                info.remapReferences = [](Object& object,
                                          const std::function<Object*(const Object*)>& lookup) {
                    detail::RemapRecord(DescribeClass<T>(), &static_cast<T&>(object), lookup);
                };
            }
        }
        TypeRegistry::Register(std::move(info));
    }
};

}  // namespace Engine

// The extra level lets __COUNTER__ expand to its number before ## pastes it, giving each
// registration in a source file its own variable name.
#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
// Place once in the type's source file, at namespace scope:
// ENGINE_REGISTER_TYPE(Quorvel::Audio::AudioManager, Engine::Behaviour, "Quorvel.Audio.AudioManager")
#define ENGINE_REGISTER_TYPE(Type, Base, FullName)                                             \
    static const ::Engine::TypeRegistration<Type, Base> ENGINE_CONCAT(engineTypeRegistration_, \
                                                                      __COUNTER__){FullName};
