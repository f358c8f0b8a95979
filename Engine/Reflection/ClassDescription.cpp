#include "Engine/Reflection/ClassDescription.h"

#include <cmath>

namespace Engine {

void ClassDescription::Index() {
    fieldIndex.clear();
    methodIndex.clear();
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

void WriteRecord(const ClassDescription& description, const void* self, JsonWriter& out, JsonContext& ctx) {
    for (const FieldInfo& f : description.fields) {
        ctx.PushMember(f.name);
        out.Key(f.name);
        f.write(f.In(self), out, ctx);
        ctx.Pop();
    }
}

void ReadRecord(const ClassDescription& description, void* self, const Json& in, JsonContext& ctx) {
    const std::size_t fieldCount = description.fields.size();
    std::size_t next = 0;  // the field after the last one found
    for (auto it = in.begin(); it != in.end(); ++it) {
        const std::string& key = it.key();
        // Texts the engine wrote hold the fields in declaration order: the next member is most often the
        // next field, found without hashing its name.
        const FieldInfo* f = next < fieldCount && key == description.fields[next].name
                                 ? &description.fields[next]
                                 : description.FindField(key);
        if (f) next = static_cast<std::size_t>(f - description.fields.data()) + 1;
        if (!f) {
            if (ctx.strict && key != kJsonTypeMember) {
                ctx.PushMember(key.c_str());
                ctx.Fail(description.typeName + " has no field '" + key + "'");
                ctx.Pop();
            }
            continue;
        }
        ctx.PushMember(f->name);
        f->read(f->address(self), it.value(), ctx);
        ctx.Pop();
    }
}

const TypeInfo* ReadPolymorphicType(const Json& in, const TypeInfo* declared, const std::string& declaredName,
                                    JsonContext& ctx) {
    auto it = in.find(kJsonTypeMember);
    if (it == in.end() || !it->is_string()) {
        ctx.Skip(std::string("an entry of ") + declaredName + " without its \"$type\" is skipped");
        return nullptr;
    }
    const std::string& name = it->get_ref<const std::string&>();
    const TypeInfo* type = TypeRegistry::Find(name);
    if (!type || !declared || !type->IsA(*declared) || !type->construct || !type->description()) {
        ctx.Skip("type '" + name + "' is not registered for " + declaredName + " entries; entry skipped");
        return nullptr;
    }
    return type;
}

const char* KindName(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::boolean:
            return "a bool";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        default:
            return "an unexpected value";
    }
}

void WriteNonFinite(double value, JsonWriter& out, JsonContext& ctx) {
    out.Null();
    ctx.Fail("the number " + std::to_string(value) + " is not finite and cannot be written");
}

bool ReadFloat(const Json& in, double& out, JsonContext& ctx) {
    if (!in.is_number()) {
        ctx.Fail(std::string("expected a number, got ") + KindName(in));
        return false;
    }
    const double value = in.get<double>();
    if (!std::isfinite(value)) {
        ctx.Fail("expected a finite number, got " + JsonText::Dump(in));
        return false;
    }
    out = value;
    return true;
}

bool ReadInteger(const Json& in, long long min, unsigned long long max, unsigned long long& bits,
                 JsonContext& ctx) {
    bool whole = true;
    bool fits = false;
    if (in.is_number_unsigned()) {
        const std::uint64_t v = in.get<std::uint64_t>();
        fits = v <= max;
        bits = v;
    } else if (in.is_number_integer()) {
        const std::int64_t v = in.get<std::int64_t>();
        fits = v >= min && (v < 0 || static_cast<unsigned long long>(v) <= max);
        bits = static_cast<unsigned long long>(v);
    } else if (in.is_number_float()) {
        // Compared as doubles, which hold every float exactly; only a value inside the 64-bit range is
        // converted.
        const double v = in.get<double>();
        whole = std::isfinite(v) && std::nearbyint(v) == v;
        if (whole && v < 0 && v >= -0x1p63) {
            const auto w = static_cast<long long>(v);
            fits = w >= min;
            bits = static_cast<unsigned long long>(w);
        } else if (whole && v >= 0 && v < 0x1p64) {
            const auto w = static_cast<unsigned long long>(v);
            fits = w <= max;
            bits = w;
        }
    } else {
        ctx.Fail(std::string("expected an integer, got ") + KindName(in));
        return false;
    }
    if (fits) return true;
    if (!whole)
        ctx.Fail(std::string("expected an integer, got ") + KindName(in));
    else
        ctx.Fail("expected an integer from " + std::to_string(min) + " to " + std::to_string(max) + ", got " +
                 JsonText::Dump(in));
    return false;
}

}  // namespace detail
}  // namespace Engine
