#pragma once
// What the registry knows of one registered type, and the registry's queries. Registration itself
// (ENGINE_REGISTER_TYPE) lives in Engine/Core/TypeRegistry.h.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Engine {

class Object;
class ClassDescription;

struct TypeInfo {
    std::string name;      // "AudioManager"
    std::string fullName;  // "Quorvel.Audio.AudioManager"
    std::type_index type = typeid(void);
    std::type_index baseType = typeid(void);          // typeid(void) for a root
    std::function<std::unique_ptr<Object>()> create;  // engine objects only; empty for abstract types
    // Copies the authored (described, public) fields from one object of this type to another.
    std::function<void(Object& to, const Object& from)> copyFields;
    // Points every described reference field whose target `lookup` maps at the mapped object.
    std::function<void(Object& object, const std::function<Object*(const Object*)>& lookup)> remapReferences;

    // Type-erased access for any registered type, engine object or plain record. Pointers are to the
    // registered type itself (for a polymorphic object: its most-derived address).
    const ClassDescription* (*describe)() = nullptr;  // null when the type has no description
    void* (*construct)() = nullptr;                   // new instance with class defaults; null when abstract
    void (*destroy)(void*) = nullptr;
    void* (*toBase)(void*) = nullptr;  // this type's pointer to its registered base's pointer
    // Engine objects only: the object seen as this type (a checked downcast), null when it is not one.
    void* (*fromObject)(Object*) = nullptr;
    // Behaviours: the per-frame and contact hooks the type overrides (Engine/Core/BehaviourHooks.h).
    uint16_t hooks = 0xFFFF;

    const TypeInfo* base() const;
    bool IsA(const TypeInfo& other) const;
    bool isAbstract() const { return !construct; }
    const ClassDescription* description() const { return describe ? describe() : nullptr; }
    // Walks the registered bases from a pointer to this type up to `target`; null when not a base.
    void* UpcastTo(void* object, const TypeInfo& target) const;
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
    // The registered type of the object's dynamic type or, when that is not registered, of the nearest
    // registered class it derives from (a helper subclass keeps its base's fields and methods); null when
    // none. Answered once per dynamic type.
    static const TypeInfo* NearestOf(const Object& object);

    // Every registered type that is-a `base` (itself included), in registration order.
    static std::vector<const TypeInfo*> SubclassesOf(const TypeInfo& base);

    // Registered simple name of the object's dynamic type; the demangled C++ name when unregistered.
    static std::string NameOf(const Object& object);
    static std::string Demangle(const char* mangled);
};

}  // namespace Engine
