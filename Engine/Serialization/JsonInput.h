#pragma once
// What the JSON reader asks of a value it reads from: its kind, its scalar, its cells and members. The
// codec's reader (JsonCodec.cpp) is written once against this shape. For the serializer only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Serialization/Json.h"

namespace Engine::detail {

// "an integer", "a string"...: the kind of a value as error messages name it.
const char* JsonKindName(const Json& value);

// A value of a parsed JSON tree.
class TreeInput {
public:
    static constexpr bool kTree = true;

    TreeInput() = default;
    explicit TreeInput(const Json& value) : value(&value) {}

    bool IsNull() const { return value->is_null(); }
    bool IsBool() const { return value->is_boolean(); }
    bool IsString() const { return value->is_string(); }
    bool IsArray() const { return value->is_array(); }
    bool IsObject() const { return value->is_object(); }
    bool IsNumber() const { return value->is_number(); }
    bool IsUnsigned() const { return value->is_number_unsigned(); }
    bool IsSigned() const { return value->is_number_integer() && !value->is_number_unsigned(); }
    bool IsFloat() const { return value->is_number_float(); }

    bool Bool() const { return value->get<bool>(); }
    std::uint64_t Unsigned() const { return value->get<std::uint64_t>(); }
    std::int64_t Signed() const { return value->get<std::int64_t>(); }
    double Number() const { return value->get<double>(); }
    void String(std::string& out) const { out = value->get_ref<const std::string&>(); }

    const char* KindName() const { return JsonKindName(*value); }
    std::string Dump() const { return JsonText::Dump(*value); }
    const Json& Tree() const { return *value; }

    std::size_t Size() const { return value->size(); }
    template <class F>
    void ForEachCell(F&& f) const {
        const std::size_t cells = value->size();
        for (std::size_t i = 0; i < cells; ++i) f(i, TreeInput((*value)[i]));
    }
    template <class F>
    void ForEachMember(F&& f) const {
        for (auto it = value->begin(); it != value->end(); ++it)
            f(std::string_view(it.key()), TreeInput(it.value()));
    }
    bool Find(const char* key, TreeInput& out) const {
        auto it = value->find(key);
        if (it == value->end()) return false;
        out = TreeInput(*it);
        return true;
    }

private:
    const Json* value = nullptr;
};

// A JSON text laid out as a flat list of its values in text order, each container followed by what it
// holds (an object's members as key, value), without copying any string. Built in one pass that accepts
// only what the JSON library itself accepts, with the same depth bound, and also refuses, so that reading
// from it gives what reading from the library's tree gives, texts with a repeated member name or with an
// escaped one: for those (and for any text it refuses) the reader takes the tree.
class JsonTape {
public:
    enum class Type : std::uint8_t { Null, False, True, Signed, Unsigned, Float, String, Array, Object };
    struct Node {
        Type type = Type::Null;
        bool escaped = false;     // a string holding escapes, decoded when read
        std::uint32_t count = 0;  // cells or members of a container; bytes of a string
        union {
            std::int64_t i;
            std::uint64_t u;
            float f;
            std::uint64_t end;     // containers: the node after their last value
            std::uint64_t offset;  // strings: where their bytes start in the text
        };
    };

    // False when the text is not JSON, or is JSON the tape does not take.
    bool Build(std::string_view text);

    std::string_view text;
    std::vector<Node> nodes;

    std::uint32_t After(std::uint32_t index) const {
        const Node& n = nodes[index];
        return n.type == Type::Array || n.type == Type::Object ? static_cast<std::uint32_t>(n.end)
                                                               : index + 1;
    }
    std::string_view Raw(const Node& n) const { return text.substr(n.offset, n.count); }
    void String(const Node& n, std::string& out) const;
    // The value as a JSON tree, for messages.
    Json Tree(std::uint32_t index) const;
};

// A value of a JSON tape.
class TapeInput {
public:
    static constexpr bool kTree = false;

    TapeInput() = default;
    TapeInput(const JsonTape& tape, std::uint32_t index) : tape(&tape), index(index) {}

    bool IsNull() const { return type() == Type::Null; }
    bool IsBool() const { return type() == Type::False || type() == Type::True; }
    bool IsString() const { return type() == Type::String; }
    bool IsArray() const { return type() == Type::Array; }
    bool IsObject() const { return type() == Type::Object; }
    bool IsNumber() const { return IsSigned() || IsUnsigned() || IsFloat(); }
    bool IsUnsigned() const { return type() == Type::Unsigned; }
    bool IsSigned() const { return type() == Type::Signed; }
    bool IsFloat() const { return type() == Type::Float; }

    bool Bool() const { return type() == Type::True; }
    std::uint64_t Unsigned() const { return node().u; }
    std::int64_t Signed() const { return node().i; }
    double Number() const {
        const JsonTape::Node& n = node();
        return n.type == Type::Float    ? static_cast<double>(n.f)
               : n.type == Type::Signed ? static_cast<double>(n.i)
                                        : static_cast<double>(n.u);
    }
    void String(std::string& out) const { tape->String(node(), out); }

    const char* KindName() const;
    std::string Dump() const { return JsonText::Dump(tape->Tree(index)); }

    std::size_t Size() const { return node().count; }
    template <class F>
    void ForEachCell(F&& f) const {
        const std::uint32_t cells = node().count;
        std::uint32_t at = index + 1;
        for (std::uint32_t i = 0; i < cells; ++i) {
            f(std::size_t(i), TapeInput(*tape, at));
            at = tape->After(at);
        }
    }
    template <class F>
    void ForEachMember(F&& f) const {
        const std::uint32_t members = node().count;
        std::uint32_t at = index + 1;
        for (std::uint32_t i = 0; i < members; ++i) {
            f(tape->Raw(tape->nodes[at]), TapeInput(*tape, at + 1));
            at = tape->After(at + 1);
        }
    }
    bool Find(std::string_view key, TapeInput& out) const {
        bool found = false;
        ForEachMember([&](std::string_view name, const TapeInput& value) {
            if (!found && name == key) {
                out = value;
                found = true;
            }
        });
        return found;
    }

private:
    using Type = JsonTape::Type;
    const JsonTape::Node& node() const { return tape->nodes[index]; }
    Type type() const { return node().type; }

    const JsonTape* tape = nullptr;
    std::uint32_t index = 0;
};

}  // namespace Engine::detail
