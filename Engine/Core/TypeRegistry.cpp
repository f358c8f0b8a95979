#include "Engine/Core/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <deque>
#include <mutex>
#include <unordered_map>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"

namespace Engine {
namespace {

struct Store {
    std::deque<TypeInfo> types;  // stable addresses, registration order
    std::unordered_map<std::type_index, const TypeInfo*> byType;
    std::unordered_map<std::string, const TypeInfo*> byName;  // simple and full names
    // Unregistered dynamic types seen so far and their nearest registered base (null: none).
    std::unordered_map<std::type_index, const TypeInfo*> nearest;
    std::recursive_mutex mutex;
};

Store& GetStore() {
    static Store store;
    return store;
}

}  // namespace

// The engine's own bases, so that data files and lists can name them and is-a walks reach them.
ENGINE_REGISTER_TYPE(Engine::Object, void, "Engine.Object")
ENGINE_REGISTER_TYPE(Engine::Component, Engine::Object, "Engine.Component")
ENGINE_REGISTER_TYPE(Engine::Behaviour, Engine::Component, "Engine.Behaviour")
ENGINE_REGISTER_TYPE(Engine::Transform, Engine::Component, "Engine.Transform")
ENGINE_REGISTER_TYPE(Engine::GameObject, Engine::Object, "Engine.GameObject")

const TypeInfo* TypeInfo::base() const {
    return baseType == typeid(void) ? nullptr : TypeRegistry::Find(baseType);
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base())
        if (t == &other) return true;
    return false;
}

void* TypeInfo::UpcastTo(void* object, const TypeInfo& target) const {
    for (const TypeInfo* t = this; t && object; t = t->base()) {
        if (t == &target) return object;
        object = t->toBase ? t->toBase(object) : nullptr;
    }
    return nullptr;
}

const TypeInfo* TypeRegistry::Register(TypeInfo info) {
    Store& s = GetStore();
    std::lock_guard lock(s.mutex);
    // A full name may take over the entry that only another type's simple name held.
    const auto sameName = s.byName.find(info.fullName);
    const bool nameTaken =
        sameName != s.byName.end() && sameName->second && sameName->second->fullName == info.fullName;
    if (s.byType.count(info.type) || nameTaken) {
        Console::LogError("TypeRegistry: type '" + info.fullName + "' is registered twice");
        return nullptr;
    }
    s.nearest.clear();  // a new type may sit nearer to some dynamic type than the one found
    s.types.push_back(std::move(info));
    const TypeInfo* t = &s.types.back();
    s.byType[t->type] = t;
    s.byName[t->fullName] = t;
    // A simple name shared by two types stays reachable by full name only.
    auto [it, inserted] = s.byName.try_emplace(t->name, t);
    if (!inserted && it->second != t && (!it->second || it->second->fullName != t->name))
        it->second = nullptr;
    return t;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    Store& s = GetStore();
    std::lock_guard lock(s.mutex);
    auto it = s.byName.find(std::string(name));
    return it == s.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    Store& s = GetStore();
    std::lock_guard lock(s.mutex);
    auto it = s.byType.find(type);
    return it == s.byType.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Of(const Object& object) {
    return Find(typeid(object));
}

const TypeInfo* TypeRegistry::NearestOf(const Object& object) {
    Store& s = GetStore();
    std::lock_guard lock(s.mutex);
    const std::type_index dynamicType = typeid(object);
    if (auto it = s.byType.find(dynamicType); it != s.byType.end()) return it->second;
    if (auto it = s.nearest.find(dynamicType); it != s.nearest.end()) return it->second;
    // Every registered class the object is one of lies on one chain (single inheritance of engine
    // objects): the nearest is the one that is-a all the others.
    const TypeInfo* best = nullptr;
    auto* self = const_cast<Object*>(&object);
    for (const TypeInfo& t : s.types)
        if (t.fromObject && t.fromObject(self) && (!best || t.IsA(*best))) best = &t;
    s.nearest.emplace(dynamicType, best);
    return best;
}

std::vector<const TypeInfo*> TypeRegistry::SubclassesOf(const TypeInfo& base) {
    std::vector<const TypeInfo*> all;
    {
        Store& s = GetStore();
        std::lock_guard lock(s.mutex);
        for (auto& t : s.types) all.push_back(&t);
    }
    std::vector<const TypeInfo*> out;
    for (auto* t : all)
        if (t->IsA(base)) out.push_back(t);
    return out;
}

std::string TypeRegistry::Demangle(const char* mangled) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    return out;
}

std::string TypeRegistry::NameOf(const Object& object) {
    if (const TypeInfo* t = Of(object)) return t->name;
    std::string full = Demangle(typeid(object).name());
    auto colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

}  // namespace Engine
