/*
 * Each class here is a small value object derived from `PropertyAttribute`, built once with its
 * arguments and then read through public members. Several have no members at all, so their type
 * alone is the message. The others carry a colour, a name, a range, a type or a condition. Only
 * `ShowIfAttribute` does real work: its constructor turns typed compare values into upper-case
 * text, so that whoever evaluates the condition can compare strings without knowing the original
 * types.
 */
#pragma once
// Annotations on authored fields (and, for buttons, methods) that tell the authoring tool's property panel
// how to show or guard them. At run time they only hold their constructor's values; classes list them in
// `DescribeAttributes()` (see Engine/Reflection/MemberAttributes.h).
#include <algorithm>
#include <cctype>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <boost/describe/enum_to_string.hpp>

#include "Engine/Math/Color.h"
#include "Engine/Math/ColorUtility.h"
#include "Engine/Reflection/MemberAttributes.h"

namespace Quorvel::Editor {

class ColoredAttribute : public Engine::PropertyAttribute {
public:
    // Alpha is fixed at 1, so a colour given by its components is opaque.
    ColoredAttribute(float red, float green, float blue) : attributeColor{red, green, blue, 1.f} {}
    // Text that is no HTML colour leaves white.
    explicit ColoredAttribute(const std::string& colorHash) {
        // The member initializer below has already set white when this body runs, which is what
        // makes white the fallback.
        Engine::ColorUtility::TryParseHtmlString(colorHash, attributeColor);
    }
    Engine::Color attributeColor = Engine::Color::white();
};

class FunctionButtonAttribute : public Engine::PropertyAttribute {
public:
    explicit FunctionButtonAttribute(std::string name) : buttonName(std::move(name)) {}
    std::string buttonName;
};

class HiddenAttribute : public Engine::PropertyAttribute {};

class LabelField : public Engine::PropertyAttribute {
public:
    LabelField() = default;
    LabelField(float r, float g, float b) : PropertyColor{r, g, b, 1.f} {}
    // Applies only to the default constructor; the three-component one replaces it with an opaque
    // colour.
    Engine::Color PropertyColor = Engine::Color::clear();
};

class LockOnPlayAttribute : public Engine::PropertyAttribute {};

class MinMaxRangeAttribute : public Engine::PropertyAttribute {
public:
    // The bounds are stored as given: nothing here orders them or acts on `CheckValidity`.
    MinMaxRangeAttribute(float min, float max, bool checkValidity)
        : Min(min), Max(max), CheckValidity(checkValidity) {}
    float Min;
    float Max;
    bool CheckValidity;
};

class ReadOnlyAttribute : public Engine::PropertyAttribute {};

class ReadOnPlayAttribute : public Engine::PropertyAttribute {};

class RequireInterfaceAttribute : public Engine::PropertyAttribute {
public:
    RequireInterfaceAttribute(std::type_index requiredInterface, bool displayDialog)
        : RequiredInterface(requiredInterface), DisplayDialog(displayDialog) {}
    // A `std::type_index` can be copied and compared, unlike `std::type_info`, but it has no
    // default value, so the constructor must set it in its initializer list.
    std::type_index RequiredInterface;
    bool DisplayDialog;
};

class ShowAsStringAttribute : public Engine::PropertyAttribute {};

// The two public constructors cannot be confused: `ShowIfType` is a scoped enum and does not
// convert to bool, so a bool as second argument selects the value list and a `ShowIfType` selects
// the set/unset test.
class ShowIfAttribute : public Engine::PropertyAttribute {
public:
    enum class ShowIfType { Null = 0, Set = 1 };

    // Shown when the field holds one of the values (compared by upper-case text form).
    template <class... Values>
    ShowIfAttribute(std::string fieldToCheck, bool inverse, const Values&... compareValues)
        : FieldToCheck(std::move(fieldToCheck)), Inverse(inverse) {
        // With no compare values this stays an empty list, which is still different from the
        // absent list that stands for `ShowIfType::Set`.
        std::vector<std::string> texts;
        (texts.push_back(Upper(TextOf(compareValues))), ...);
        CompareValues = std::move(texts);
    }
    // Shown when the field is unset (Null) or set (Set).
    ShowIfAttribute(std::string fieldToCheck, ShowIfType type, bool inverse)
        : FieldToCheck(std::move(fieldToCheck)), Inverse(inverse) {
        // The marker is lower case on purpose of the comparison: the other constructor upper-cases
        // its texts, so a compare value "null" is kept as "NULL" and stays distinct from this one.
        if (type == ShowIfType::Null) CompareValues = std::vector<std::string>{"null"};
    }

    std::string FieldToCheck;
    std::optional<std::vector<std::string>> CompareValues;  // none for ShowIfType::Set
    bool Inverse = false;

private:
    template <class V>
    static std::string TextOf(const V& value) {
        // The order of the branches matters. Text, string literals included, is taken as it is;
        // bool must be caught before the stream branch, which would print 1 or 0.
        if constexpr (std::is_convertible_v<const V&, std::string>) {
            return std::string(value);
        } else if constexpr (std::is_same_v<V, bool>) {
            return value ? "True" : "False";
        } else if constexpr (std::is_enum_v<V>) {
            // A described enumerator gives its name; an undescribed value falls back to its
            // number, so a value 7 without a name becomes "7".
            if (const char* name = boost::describe::enum_to_string(value, nullptr)) return name;
            return std::to_string(static_cast<long long>(value));
        } else {
            std::ostringstream text;
            text << value;
            return text.str();
        }
    }
    static std::string Upper(std::string text) {
        // The lambda takes unsigned char because `std::toupper` is undefined for negative values,
        // which a plain char can hold for bytes above 127.
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return char(std::toupper(c)); });
        return text;
    }
};

class SubclassTypeSelectAttribute : public Engine::PropertyAttribute {
public:
    SubclassTypeSelectAttribute(std::type_index type, bool canSelectNone)
        : SelectedType(type), CanSelectNone(canSelectNone) {}
    std::type_index SelectedType;
    bool CanSelectNone;
};

class UniqueLayerAttribute : public Engine::PropertyAttribute {};

}  // namespace Quorvel::Editor
