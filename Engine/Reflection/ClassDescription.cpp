/*
 * Builds name lookups over a description's field and method lists, and copies or remaps a record
 * by running each field's own function on that field's address. The lookups store positions in the
 * vectors, so Index must run again after either list changes.
 */
#include "Engine/Reflection/ClassDescription.h"

namespace Engine {

void ClassDescription::Index() {
    fieldIndex.clear();
    methodIndex.clear();
    // emplace keeps the first entry for a repeated name, so among overloaded methods the first one
    // listed is found.
    for (std::size_t i = 0; i < fields.size(); ++i) fieldIndex.emplace(fields[i].name, i);
    for (std::size_t i = 0; i < methods.size(); ++i) methodIndex.emplace(methods[i].name, i);
}

const FieldInfo* ClassDescription::FindField(std::string_view name) const {
    auto it = fieldIndex.find(name);
    return it == fieldIndex.end() ? nullptr : &fields[it->second];
}

const MethodInfo* ClassDescription::FindMethod(std::string_view name) const {
    auto it = methodIndex.find(name);
    return it == methodIndex.end() ? nullptr : &methods[it->second];
}

namespace detail {

void CopyRecord(const ClassDescription& description, void* to, const void* from) {
    for (const FieldInfo& f : description.fields) f.copy(f.address(to), f.In(from));
}

void RemapRecord(const ClassDescription& description, void* self, const ObjectLookup& lookup) {
    for (const FieldInfo& f : description.fields) f.remap(f.address(self), lookup);
}

}  // namespace detail
}  // namespace Engine
