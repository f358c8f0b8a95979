#pragma once
// The engine's JSON value: insertion-ordered objects (fields keep their declaration order) and 32-bit float
// numbers, so 0.15f is written as 0.15. Parsing never throws into game code: malformed text gives an error.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Engine {

using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, float>;

struct JsonParse {
    Json value;
    std::string error;  // empty when the text parsed
    bool ok() const { return error.empty(); }
};

namespace JsonText {
// Arrays and objects nested deeper than this are refused while parsing: authored data and saves stay far
// below it, and everything that walks a parsed value may then recurse safely.
inline constexpr int kMaxDepth = 512;

JsonParse Parse(std::string_view text);
// Compact: no spaces, no line breaks; invalid UTF-8 in strings is replaced rather than thrown.
std::string Dump(const Json& value);
}  // namespace JsonText

}  // namespace Engine
