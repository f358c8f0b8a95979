/*
 * Parses text into the engine's Json value under a nesting limit, and writes values back as text.
 * Parse drives the library's event parser with a BoundedBuilder, whose stack of open containers
 * decides where each value goes and also measures the depth. A callback that returns false stops
 * the parser, and Parse then returns a null value with the error.
 */
#include "Engine/Serialization/Json.h"

#include <utility>

namespace Engine::JsonText {
namespace {

// Builds the value from the parser's events, as the library's own builder does, and stops at the first
// container past kMaxDepth.
class BoundedBuilder {
public:
    explicit BoundedBuilder(Json& root) : root(root) {}

    bool null() { return Put(nullptr) != nullptr; }
    bool boolean(bool value) { return Put(value) != nullptr; }
    bool number_integer(Json::number_integer_t value) { return Put(value) != nullptr; }
    bool number_unsigned(Json::number_unsigned_t value) { return Put(value) != nullptr; }
    bool number_float(Json::number_float_t value, const std::string&) { return Put(value) != nullptr; }
    bool string(std::string& value) { return Put(std::move(value)) != nullptr; }
    bool binary(Json::binary_t& value) { return Put(std::move(value)) != nullptr; }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool key(std::string& name) {
        // The lookup adds the member as null, or finds the earlier one when a key repeats; the
        // value that follows overwrites it, so the last duplicate wins.
        member = &(*open.back())[name];
        return true;
    }
    bool end_object() {
        open.pop_back();
        return true;
    }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_array() {
        open.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        error = e.what();
        return false;
    }

    std::string error;

private:
    template <class V>
    Json* Put(V&& value) {
        if (open.empty()) {
            root = Json(std::forward<V>(value));
            return &root;
        }
        Json& container = *open.back();
        if (container.is_array()) {
            // Growing an array can move its elements, but only the innermost container grows, and
            // no pointer in `open` leads into its elements.
            container.emplace_back(std::forward<V>(value));
            return &container.back();
        }
        *member = Json(std::forward<V>(value));
        return member;
    }
    bool Open(Json empty) {
        // Checked before the container is added: the 512th open level passes with 511 on the
        // stack, and the 513th is refused.
        if (open.size() >= static_cast<std::size_t>(kMaxDepth)) {
            error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
            return false;
        }
        open.push_back(Put(std::move(empty)));
        return true;
    }

    Json& root;
    std::vector<Json*> open;  // the containers being filled, innermost last
    Json* member = nullptr;   // the object member the next value goes to
};

}  // namespace

JsonParse Parse(std::string_view text) {
    JsonParse result;
    try {
        BoundedBuilder builder(result.value);
        if (!Json::sax_parse(text.begin(), text.end(), &builder)) {
            // Drops the part built before the stop, so a failed parse never hands out half a
            // document.
            result.value = Json();
            result.error = builder.error.empty() ? std::string("malformed JSON") : builder.error;
        }
    } catch (const std::exception& e) {
        result.value = Json();
        result.error = e.what();
    }
    return result;
}

std::string Dump(const Json& value) {
    return value.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

}  // namespace Engine::JsonText
