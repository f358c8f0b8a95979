#pragma once
// What the JSON reader asks of a value it reads from: its kind, its scalar, its cells and members. The
// codec's reader (JsonCodec.cpp) is written once against this shape. For the serializer only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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

}  // namespace Engine::detail
