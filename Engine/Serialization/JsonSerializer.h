#pragma once
// Save records to and from compact JSON: the record's described fields in declaration order (base fields
// first), missing members keep their values, unknown members are ignored. Malformed text or a value of the
// wrong kind gives an error result, never an exception.
#include <string>
#include <string_view>

#include "Engine/Core/TypeRegistry.h"
#include "Engine/Serialization/JsonCodec.h"

namespace Engine {

struct JsonResult {
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
};

namespace JsonSerializer {

// The record's text in `text`, written straight from its fields, and the first value that could not be
// written faithfully (a non-finite float): such a text would not read back as the record and is only to
// be used when the result is ok.
template <class T>
JsonResult ToJson(const T& record, std::string& text) {
    JsonContext ctx;
    JsonWriter out;
    detail::WriteValue(record, out, ctx);
    text = std::move(out.text);
    return {ctx.error()};
}

template <class T>
std::string ToJson(const T& record) {
    std::string text;
    ToJson(record, text);
    return text;
}

template <class T>
Json ToJsonValue(const T& record) {
    return JsonText::Parse(ToJson(record)).value;
}

// Reads into `record` (which keeps its values for members the text lacks).
template <class T>
JsonResult FromJsonValue(const Json& value, T& record) {
    JsonContext ctx;
    detail::ReadValue(record, value, ctx);
    return {ctx.error()};
}

// Reads straight from the text (no JSON tree is built for it); malformed text leaves `record` untouched.
template <class T>
JsonResult FromJson(std::string_view text, T& record) {
    JsonContext ctx;
    std::string malformed;
    if (!detail::ReadText(kValueTypeOf<T>, &record, text, ctx, malformed))
        return {"malformed JSON: " + malformed};
    return {ctx.error()};
}

}  // namespace JsonSerializer
}  // namespace Engine
