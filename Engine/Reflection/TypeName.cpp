/*
 * Gives a type a short name for messages: its registered simple name if the registry knows it,
 * otherwise the demangled name with qualifiers cut off.
 */
#include "Engine/Reflection/TypeName.h"

#include <cctype>

#include "Engine/Reflection/TypeInfo.h"

namespace Engine::detail {

std::string TypeNameOfId(const std::type_info& type) {
    if (const TypeInfo* registered = TypeRegistry::Find(std::type_index(type))) return registered->name;
    // Drop every namespace qualifier, also inside template arguments: "Engine::Ref<Game::Door>" ->
    // "Ref<Door>".
    const std::string full = TypeRegistry::Demangle(type.name());
    std::string out;
    std::size_t segmentStart = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
        if (full.compare(i, 2, "::") == 0) {
            out.resize(segmentStart);
            ++i;
            continue;
        }
        const char c = full[i];
        out += c;
        // Punctuation ends a segment, so in "Ref<Game::Door>" the "::" cuts back only to just
        // after "<".
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') segmentStart = out.size();
    }
    return out;
}

}  // namespace Engine::detail
