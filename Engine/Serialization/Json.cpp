#include "Engine/Serialization/Json.h"

namespace Engine::JsonText {

JsonParse Parse(std::string_view text) {
    JsonParse result;
    try {
        result.value = Json::parse(text.begin(), text.end());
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
