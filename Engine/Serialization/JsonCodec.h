#pragma once
// JSON form of every value kind a described field can hold: numbers, bools, strings, enums (written as
// integers, read from integers or names), engine value types as named members, references (through the
// context), optionals, vectors and arrays, described records (base fields first) and owning pointers to
// polymorphic records ({"$type": registered name, fields...}).
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

#include "Engine/Reflection/TypeName.h"
#include "Engine/Reflection/ValueKind.h"
#include "Engine/Serialization/Json.h"
#include "Engine/Serialization/JsonContext.h"
#include "Engine/Serialization/JsonWriter.h"

namespace Engine {

class ClassDescription;
template <class T>
const ClassDescription& DescribeClass();

// The member that names the class of a polymorphic entry.
inline constexpr const char* kJsonTypeMember = "$type";

namespace detail {

// Writes the members of `self` into the object open in `out`.
void WriteRecord(const ClassDescription& description, const void* self, JsonWriter& out, JsonContext& ctx);
// Reads the members of `in` (an object) into `self`; missing members keep their values.
void ReadRecord(const ClassDescription& description, void* self, const Json& in, JsonContext& ctx);
// Reads the "$type" member and checks it against the entry's declared type; null (after a Skip) otherwise.
const TypeInfo* ReadPolymorphicType(const Json& in, const TypeInfo* declared, const std::string& declaredName,
                                    JsonContext& ctx);
const char* KindName(const Json& value);
// Writes null and fails the write: the text would not read back.
void WriteNonFinite(double value, JsonWriter& out, JsonContext& ctx);
// A finite number.
bool ReadFloat(const Json& in, double& out, JsonContext& ctx);
// A whole number within [min, max], as an integer or as a float without fraction; `bits` receives it in
// two's complement. Anything else is an error naming the range, never wrapped.
bool ReadInteger(const Json& in, long long min, unsigned long long max, unsigned long long& bits,
                 JsonContext& ctx);

template <class I>
bool ReadIntegerOf(const Json& in, I& out, JsonContext& ctx) {
    unsigned long long bits = 0;
    if (!ReadInteger(in, static_cast<long long>(std::numeric_limits<I>::min()),
                     static_cast<unsigned long long>(std::numeric_limits<I>::max()), bits, ctx))
        return false;
    if constexpr (std::is_signed_v<I>)
        out = static_cast<I>(static_cast<long long>(bits));
    else
        out = static_cast<I>(bits);
    return true;
}

template <class T>
void WriteValue(const T& value, JsonWriter& out, JsonContext& ctx);
template <class T>
void ReadValue(T& value, const Json& in, JsonContext& ctx);

template <class U>
void WritePointer(const U* value, JsonWriter& out, JsonContext& ctx) {
    if (!value) return out.Null();
    if constexpr (std::is_polymorphic_v<U> && kIsRecord<U>) {
        const TypeInfo* type = DynamicTypeOf(*value);
        const ClassDescription* description = type ? type->description() : nullptr;
        if (!description) {
            ctx.Skip("an entry of unregistered type " + TypeRegistry::Demangle(typeid(*value).name()) +
                     " is not saved");
            return out.Null();
        }
        out.BeginObject();
        out.Key(kJsonTypeMember);
        out.String(type->fullName);
        WriteRecord(*description, MostDerived(*value), out, ctx);
        out.EndObject();
    } else {
        WriteValue(*value, out, ctx);
    }
}

template <class P>
void ReadPointer(P& pointer, const Json& in, JsonContext& ctx) {
    using U = typename P::element_type;
    if (in.is_null()) {
        pointer.reset();
        return;
    }
    if constexpr (std::is_polymorphic_v<U> && kIsRecord<U>) {
        if (!in.is_object()) return ctx.Fail(std::string("expected an object, got ") + KindName(in));
        const TypeInfo* type = ReadPolymorphicType(in, TypeRegistry::Of<U>(), TypeNameOf<U>(), ctx);
        if (!type) {
            pointer.reset();
            return;
        }
        U* made = MakeAs<U>(*type);
        pointer.reset(made);
        ReadRecord(*type->description(), const_cast<void*>(MostDerived(*made)), in, ctx);
    } else if constexpr (std::is_default_constructible_v<U>) {
        pointer.reset(new U());
        ReadValue(*pointer, in, ctx);
    } else {
        ctx.Fail("cannot create a " + TypeNameOf<U>());
    }
}

template <class T>
void WriteValue(const T& value, JsonWriter& out, JsonContext& ctx) {
    if constexpr (std::is_same_v<T, bool>) {
        out.Bool(value);
    } else if constexpr (std::is_enum_v<T>) {
        out.Int(static_cast<std::int64_t>(value));
    } else if constexpr (std::is_integral_v<T> && std::is_unsigned_v<T>) {
        out.Unsigned(static_cast<std::uint64_t>(value));
    } else if constexpr (std::is_integral_v<T>) {
        out.Int(static_cast<std::int64_t>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        // JSON has no infinities or NaN: such a value could never be read back.
        if (std::isfinite(static_cast<float>(value)))
            out.Float(static_cast<float>(value));
        else
            WriteNonFinite(static_cast<double>(value), out, ctx);
    } else if constexpr (std::is_same_v<T, std::string>) {
        out.String(value);
    } else if constexpr (IsRef<T>::value) {
        out.Null();  // live references mean nothing in a saved record
    } else if constexpr (IsOptional<T>::value) {
        if (value)
            WriteValue(*value, out, ctx);
        else
            out.Null();
    } else if constexpr (IsOwningPtr<T>::value) {
        WritePointer(value.get(), out, ctx);
    } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
        out.BeginArray();
        int index = 0;
        for (const auto& element : value) {
            ctx.PushIndex(index++);
            const JsonWriter::Mark before = out.Here();
            out.NextCell();
            const std::size_t start = out.text.size();
            WriteValue(static_cast<const typename T::value_type&>(element), out, ctx);
            ctx.Pop();
            // An entry that could not be saved (written as null) is left out.
            if constexpr (IsOwningPtr<typename T::value_type>::value)
                if (element && std::string_view(out.text).substr(start) == "null") out.Rewind(before);
        }
        out.EndArray();
    } else if constexpr (kIsRecord<T>) {
        out.BeginObject();
        WriteRecord(DescribeClass<T>(), &value, out, ctx);
        out.EndObject();
    } else {
        out.Null();
        ctx.Fail("values of type " + TypeNameOf<T>() + " cannot be written");
    }
}

template <class T>
void ReadValue(T& value, const Json& in, JsonContext& ctx) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!in.is_boolean()) return ctx.Fail(std::string("expected a bool, got ") + KindName(in));
        value = in.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        if (in.is_string()) {
            if constexpr (boost::describe::has_describe_enumerators<T>::value) {
                if (boost::describe::enum_from_string(in.get_ref<const std::string&>().c_str(), value))
                    return;
            }
            return ctx.Fail("'" + in.get<std::string>() + "' is not a value of " + TypeNameOf<T>());
        }
        std::underlying_type_t<T> number{};
        if (ReadIntegerOf(in, number, ctx)) value = static_cast<T>(number);
    } else if constexpr (std::is_integral_v<T>) {
        ReadIntegerOf(in, value, ctx);
    } else if constexpr (std::is_floating_point_v<T>) {
        double number = 0;
        if (ReadFloat(in, number, ctx)) value = static_cast<T>(number);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!in.is_string()) return ctx.Fail(std::string("expected a string, got ") + KindName(in));
        value = in.get_ref<const std::string&>();
    } else if constexpr (IsRef<T>::value) {
        value.Reset();
        if (in.is_null() || !ctx.readReference) return;
        using U = typename IsRef<T>::target;
        RefSlot slot{&value, &typeid(U), [](void* ref, Object* object) {
                         U* target = dynamic_cast<U*>(object);
                         if (!target) return false;
                         *static_cast<Ref<U>*>(ref) = target;
                         return true;
                     }};
        ctx.readReference(in, slot, ctx.where());
    } else if constexpr (IsOptional<T>::value) {
        if (in.is_null()) {
            value.reset();
            return;
        }
        if (!value) value.emplace();
        ReadValue(*value, in, ctx);
    } else if constexpr (IsOwningPtr<T>::value) {
        ReadPointer(value, in, ctx);
    } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
        if (!in.is_array()) return ctx.Fail(std::string("expected an array, got ") + KindName(in));
        using E = typename T::value_type;
        if constexpr (IsVector<T>::value) {
            // Sized first: reference slots point into the cells and must not move afterwards.
            value.clear();
            value.resize(in.size());
        } else if (in.size() != value.size()) {
            return ctx.Fail("expected " + std::to_string(value.size()) + " entries, got " +
                            std::to_string(in.size()));
        }
        std::vector<std::size_t> skipped;
        for (std::size_t i = 0; i < in.size(); ++i) {
            ctx.PushIndex(static_cast<int>(i));
            if constexpr (std::is_same_v<E, bool>) {
                bool cell = false;
                ReadValue(cell, in[i], ctx);
                value[i] = cell;
            } else {
                ReadValue(value[i], in[i], ctx);
            }
            ctx.Pop();
            if constexpr (IsVector<T>::value && IsOwningPtr<E>::value)
                if (!value[i] && !in[i].is_null()) skipped.push_back(i);
        }
        // Entries whose type could not be created are dropped, not kept as holes.
        if constexpr (IsVector<T>::value)
            for (auto it = skipped.rbegin(); it != skipped.rend(); ++it) value.erase(value.begin() + *it);
    } else if constexpr (kIsRecord<T>) {
        if (!in.is_object()) return ctx.Fail(std::string("expected an object, got ") + KindName(in));
        ReadRecord(DescribeClass<T>(), &value, in, ctx);
    } else {
        ctx.Fail("values of type " + TypeNameOf<T>() + " cannot be read");
    }
}

}  // namespace detail
}  // namespace Engine

#include "Engine/Reflection/ClassDescription.h"
