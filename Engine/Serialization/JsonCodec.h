#pragma once
// JSON form of every value kind a described field can hold: numbers, bools, strings, enums (written as
// integers, read from integers or names), engine value types as named members, references (through the
// context), optionals, vectors and arrays, described records (base fields first) and owning pointers to
// polymorphic records ({"$type": registered name, fields...}). The codec walks each value's ValueType at
// run time; the templates here only pick the description.
#include <string>
#include <string_view>

#include "Engine/Reflection/ValueType.h"
#include "Engine/Serialization/Json.h"
#include "Engine/Serialization/JsonContext.h"
#include "Engine/Serialization/JsonWriter.h"

namespace Engine {

class ClassDescription;

// The member that names the class of a polymorphic entry.
inline constexpr const char* kJsonTypeMember = "$type";

namespace detail {

// Writes the members of `self` into the object open in `out`.
void WriteRecord(const ClassDescription& description, const void* self, JsonWriter& out, JsonContext& ctx);
// Reads the members of `in` (an object) into `self`; missing members keep their values.
void ReadRecord(const ClassDescription& description, void* self, const Json& in, JsonContext& ctx);

void WriteValue(const ValueType& type, const void* value, JsonWriter& out, JsonContext& ctx);
void ReadValue(const ValueType& type, void* value, const Json& in, JsonContext& ctx);
// Reads the JSON text into `value`, straight from the text where it can and through a JSON tree
// otherwise, with the same result and messages either way. False, with the parser's message in
// `malformed` and `value` untouched, when the text is not JSON.
bool ReadText(const ValueType& type, void* value, std::string_view text, JsonContext& ctx,
              std::string& malformed);

template <class T>
void WriteValue(const T& value, JsonWriter& out, JsonContext& ctx) {
    WriteValue(kValueTypeOf<T>, &value, out, ctx);
}
template <class T>
void ReadValue(T& value, const Json& in, JsonContext& ctx) {
    ReadValue(kValueTypeOf<T>, &value, in, ctx);
}

}  // namespace detail
}  // namespace Engine
