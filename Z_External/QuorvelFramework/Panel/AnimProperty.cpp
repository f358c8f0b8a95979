/*
 * Turns a text path such as "Body/Icon.Image:color" into a component and one of its fields, then
 * eases that field between two keys. The static helpers cut and check the path and map type names
 * to engine types. CacheData comes first: it finds the component, records the kind of the field
 * and reads its current value. Apply then turns a time into a progress, Interpolate blends the
 * keys and ApplyData writes the result by reflection; without a cached target nothing is written.
 * Bad paths and unknown names come back as the "Invalid" text, null or DataType::Invalid.
 */
#include "Z_External/QuorvelFramework/Panel/AnimProperty.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Toggle.h"
#include "Engine/UI/UIText.h"
#include "Z_External/QuorvelFramework/Helper/GameObjectHelper.h"
#include "Z_External/QuorvelFramework/Log.h"

namespace Quorvel::Panel {

namespace {

using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;
using Utils::Interpolation;

constexpr const char* kTag = "AnimProperty";

// Returns at least one piece and keeps empty ones: "a..b" cut at '.' gives "a", "" and "b". The
// pieces are views into `text`, so they must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    size_t from = 0;
    for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, from)) {
        pieces.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    pieces.push_back(text.substr(from));
    return pieces;
}

// Strips spaces only, so tabs stay. Text made of spaces alone ends up empty.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// The component part of a path: "Type:field" split at its colon, both trimmed; empty when malformed.
std::pair<std::string, std::string> ComponentParts(std::string_view path) {
    const auto pieces = Split(path, '.');
    // The whole path must hold exactly one dot: a second one, in the object part or the type part,
    // makes it malformed.
    if (pieces.size() != 2)
        return {std::string(AnimProperty::InvalidStr), std::string(AnimProperty::InvalidStr)};
    const auto parts = Split(pieces[1], ':');
    if (parts.size() != 2)
        return {std::string(AnimProperty::InvalidStr), std::string(AnimProperty::InvalidStr)};
    // Copied into strings, since the pieces only point into the caller's path.
    return {std::string(Trim(parts[0])), std::string(Trim(parts[1]))};
}

}  // namespace

std::string AnimProperty::GetGameObjectPath(std::string_view path) {
    const auto pieces = Split(path, '.');
    // Unlike the component parts, this one is not trimmed, and it may be empty: ".Image:color"
    // gives "", which Find takes as the root itself.
    return pieces.size() == 2 ? std::string(pieces[0]) : std::string(InvalidStr);
}

std::string AnimProperty::GetComponentType(std::string_view path) {
    return ComponentParts(path).first;
}

std::string AnimProperty::GetComponentVariable(std::string_view path) {
    return ComponentParts(path).second;
}

// Checks the shape only; whether the object, type and field exist shows up at the lookups. The
// test compares with the marker text, so a part really spelled "Invalid" is refused too.
bool AnimProperty::IsPathValid(std::string_view path) {
    return GetGameObjectPath(path) != InvalidStr && GetComponentType(path) != InvalidStr &&
           GetComponentVariable(path) != InvalidStr;
}

const Engine::TypeInfo* AnimProperty::GetType(std::string_view typeName) {
    // The short names authors use for the interface components; "Toogle" is the spelling the assets carry.
    static const std::array<std::pair<std::string_view, const Engine::TypeInfo*>, 8> shortNames = {{
        {"Transform", Engine::TypeRegistry::Of<Engine::Transform>()},
        {"RectTransform", Engine::TypeRegistry::Of<Engine::RectTransform>()},
        {"Animator", Engine::TypeRegistry::Of<Engine::Animator>()},
        {"Image", Engine::TypeRegistry::Of<Engine::Image>()},
        {"Button", Engine::TypeRegistry::Of<Engine::Button>()},
        {"Text", Engine::TypeRegistry::Of<Engine::UIText>()},
        {"Slider", Engine::TypeRegistry::Of<Engine::Slider>()},
        {"Toogle", Engine::TypeRegistry::Of<Engine::Toggle>()},
    }};
    for (const auto& [name, type] : shortNames)
        if (name == typeName) return type;
    const Engine::TypeInfo* type = Engine::TypeRegistry::Find(typeName);
    // The registry's answer counts only when the whole full name matches, so a type it finds by
    // any other spelling is refused.
    return type && type->fullName == typeName ? type : nullptr;
}

// The first match in component order wins, and a component of a type derived from the named one
// matches as well.
Engine::Component* AnimProperty::ComponentOfType(const Engine::GameObject& object,
                                                 std::string_view typeName) {
    const Engine::TypeInfo* wanted = GetType(typeName);
    if (!wanted) return nullptr;
    for (const auto& component : object.components()) {
        const Engine::TypeInfo* type = Engine::TypeRegistry::NearestOf(*component);
        if (type && type->IsA(*wanted)) return component.get();
    }
    return nullptr;
}

std::type_index AnimProperty::GetPropType(const Engine::Component& src, std::string_view propName) {
    for (const Engine::FieldInfo& field : Engine::Reflection::Fields(src))
        if (field.name == propName) return field.type;
    // GetDataType has no kind for void, so a missing field ends up as DataType::Invalid.
    return typeid(void);
}

AnimProperty::DataType AnimProperty::GetDataType(std::type_index type) {
    if (type == typeid(float)) return DataType::Float;
    if (type == typeid(Vector2)) return DataType::Vector2;
    if (type == typeid(Vector3)) return DataType::Vector3;
    if (type == typeid(Color)) return DataType::Color;
    return DataType::Invalid;
}

AnimProperty::DataType AnimProperty::GetDataType() const {
    if (!target || !IsPathValid(property)) return DataType::Invalid;
    return GetDataType(GetPropType(*target, GetComponentVariable(property)));
}

// Needs no scene object: it goes from the path to the type, its description and the declared
// field, and a miss at any of these steps gives Invalid.
AnimProperty::DataType AnimProperty::RetrieveTypeFromAttribute(const AnimProperty& entry) {
    const std::string typeName = GetComponentType(entry.property);
    if (typeName == InvalidStr) return DataType::Invalid;
    const Engine::TypeInfo* type = GetType(typeName);
    const Engine::ClassDescription* description = type ? type->description() : nullptr;
    const Engine::FieldInfo* field =
        description ? description->FindField(GetComponentVariable(entry.property)) : nullptr;
    return field ? GetDataType(field->type) : DataType::Invalid;
}

// A failed lookup returns before anything is assigned, so the target, kind and value of an earlier
// successful call stay in place.
void AnimProperty::CacheData(Engine::GameObject& root) {
    const std::string objectPath = GetGameObjectPath(property);
    Engine::GameObject* object = Helper::GameObjectHelper::FindGameObjectFromRoot(root, objectPath);
    if (!object) {
        Log::LogMsg(Log::MsgType::Warning, kTag, "Unable to retieve object from root " + objectPath);
        return;
    }
    const std::string typeName = GetComponentType(property);
    Engine::Component* component = ComponentOfType(*object, typeName);
    if (!component) {
        Log::LogMsg(Log::MsgType::Warning, kTag,
                    "Unable to retieve component from object (" + objectPath + ") :" + typeName);
        return;
    }
    target = component;
    // Reset first, because just the member matching the field's kind is filled below; the others
    // keep their defaults.
    cached = AnimKey{};
    // Must follow the assignment of `target`, which GetDataType reads. ApplyData later switches on
    // this stored kind.
    dataType = GetDataType();
    const std::string field = GetComponentVariable(property);
    switch (dataType) {
        case DataType::Float:
            cached.valueFloat = GetPropValue<float>(*target, field);
            break;
        case DataType::Vector2:
            cached.valueVec2 = GetPropValue<Vector2>(*target, field);
            break;
        case DataType::Vector3:
            cached.valueVec3 = GetPropValue<Vector3>(*target, field);
            break;
        case DataType::Color:
            cached.valueColor = GetPropValue<Color>(*target, field);
            break;
        case DataType::Invalid:
            break;
    }
}

void AnimProperty::Apply(float time) {
    // With a window from 1 to 3, time 2.5 gives d = 2 and t = 0.75; times before 1 give 0 and
    // times after 3 give 1.
    const float d = endTime - startTime;
    // An empty window has no progress to compute: it holds the end value.
    const float t = d > 0.f ? std::clamp(time - startTime, 0.f, d) / d : 1.f;
    ApplyData(Interpolate(start, end, t));
}

AnimProperty::AnimKey AnimProperty::Interpolate(const AnimKey& from, const AnimKey& to, float value) const {
    AnimKey key;
    // Works out the kind anew instead of using the stored one. Only the member of that kind is
    // blended; without a target the key returned holds just its defaults.
    switch (GetDataType()) {
        case DataType::Float:
            key.valueFloat =
                Interpolation::Interpolate(from.valueFloat, to.valueFloat, value, interpolationType);
            break;
        case DataType::Vector2:
            key.valueVec2 =
                Interpolation::Interpolate(from.valueVec2, to.valueVec2, value, interpolationType);
            break;
        case DataType::Vector3:
            key.valueVec3 =
                Interpolation::Interpolate(from.valueVec3, to.valueVec3, value, interpolationType);
            break;
        case DataType::Color:
            key.valueColor =
                Interpolation::Interpolate(from.valueColor, to.valueColor, value, interpolationType);
            break;
        case DataType::Invalid:
            break;
    }
    return key;
}

// The result of SetPropValue is dropped, so a field that is missing or of another type leaves the
// component unchanged without a message.
void AnimProperty::ApplyData(const AnimKey& key) {
    if (!target) return;
    const std::string field = GetComponentVariable(property);
    switch (dataType) {
        case DataType::Float:
            SetPropValue(*target, field, key.valueFloat);
            break;
        case DataType::Vector2:
            SetPropValue(*target, field, key.valueVec2);
            break;
        case DataType::Vector3:
            SetPropValue(*target, field, key.valueVec3);
            break;
        case DataType::Color:
            SetPropValue(*target, field, key.valueColor);
            break;
        case DataType::Invalid:
            break;
    }
}

Engine::Component* AnimProperty::Find(Engine::GameObject& root) const {
    if (!IsPathValid(property)) return nullptr;
    const std::string objectPath = GetGameObjectPath(property);
    // An empty object path means `root`; otherwise the search path starts with its name, so root
    // "Shop" and path "Body/Icon" look up "Shop/Body/Icon".
    Engine::GameObject* object =
        objectPath.empty() ? &root : Engine::GameObject::Find(root.name() + "/" + objectPath);
    return object ? ComponentOfType(*object, GetComponentType(property)) : nullptr;
}

}  // namespace Quorvel::Panel
