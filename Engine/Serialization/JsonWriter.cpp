#include "Engine/Serialization/JsonWriter.h"

#include <charconv>
#include <cmath>

#include "Engine/Serialization/Json.h"

namespace Engine {

void JsonWriter::Int(std::int64_t value) {
    char buffer[24];
    text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

void JsonWriter::Unsigned(std::uint64_t value) {
    char buffer[24];
    text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

void JsonWriter::Float(float value) {
    if (!std::isfinite(value)) return Null();
    // The formatting Dump itself uses for the engine's single-precision numbers.
    char buffer[64];
    text.append(buffer, nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, value));
}

void JsonWriter::String(std::string_view value) {
    // Printable ASCII other than the quote and the backslash is written as it is; anything else (escapes,
    // multi-byte and invalid UTF-8) goes through Dump, so that the text is always exactly Dump's.
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x80 || c == '"' || c == '\\') {
            text += JsonText::Dump(Json(std::string(value)));
            return;
        }
    }
    text += '"';
    text.append(value);
    text += '"';
}

}  // namespace Engine
