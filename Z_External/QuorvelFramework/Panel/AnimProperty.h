#pragma once
// One animated property of an animated panel: a public field of a component somewhere under the panel,
// named by a path "Object/Path.ComponentType:field", eased between two authored keys over a time window.
// Paths come from authored assets only; the field is reached through the engine's reflection.
#include <cstdint>
#include <string>
#include <string_view>
#include <typeindex>

#include <boost/describe.hpp>

#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Reflection/Reflection.h"
#include "Z_External/QuorvelFramework/Utils/Interpolation.h"

namespace Quorvel::Panel {

class AnimProperty {
public:
    enum class DataType : int32_t { Float = 0, Vector2 = 1, Vector3 = 2, Color = 3, Invalid = 4 };
    BOOST_DESCRIBE_NESTED_ENUM(DataType, Float, Vector2, Vector3, Color, Invalid)

    struct AnimKey {
        float valueFloat = 0.f;
        Engine::Vector2 valueVec2{0.f, 0.f};
        Engine::Vector3 valueVec3{0.f, 0.f, 0.f};
        Engine::Color valueColor{0.f, 0.f, 0.f, 1.f};

        AnimKey Clone() const { return *this; }

        BOOST_DESCRIBE_STRUCT(AnimKey, (), (valueFloat, valueVec2, valueVec3, valueColor))
    };

    static constexpr std::string_view InvalidStr = "Invalid";

    // Authored.
    std::string property;
    float startTime = 0.f;
    float endTime = 1.f;
    Utils::Interpolation::InterpolationType interpolationType =
        Utils::Interpolation::InterpolationType::Linear;
    AnimKey start;
    AnimKey end;

    const std::string& Property() const { return property; }
    float StartTime() const { return startTime; }
    float EndTime() const { return endTime; }
    float Duration() const { return endTime - startTime; }

    // The three parts of a path; "Invalid" for each part that cannot be read.
    static std::string GetGameObjectPath(std::string_view path);
    static std::string GetComponentType(std::string_view path);
    static std::string GetComponentVariable(std::string_view path);
    static bool IsPathValid(std::string_view path);

    // Finds the target under `root` and reads its current value.
    void CacheData(Engine::GameObject& root);
    // Writes the value at `time` seconds into the target.
    void Apply(float time);
    AnimKey Interpolate(const AnimKey& from, const AnimKey& to, float value) const;
    void ApplyData(const AnimKey& key);
    // The kind of the target's field now: Invalid without a target, with a bad path or a missing field.
    DataType GetDataType() const;

    // The declared type of the public field `propName` of the component's run-time type; void when it has
    // no such field.
    static std::type_index GetPropType(const Engine::Component& src, std::string_view propName);
    static DataType GetDataType(std::type_index type);
    // The component type a path names: the engine's short interface names, else a full registered name.
    static const Engine::TypeInfo* GetType(std::string_view typeName);
    // The kind of the field from its declaration on the named type, without a target.
    static DataType RetrieveTypeFromAttribute(const AnimProperty& property);

    // The component the path names, looked up from `root` by the scene's path search (active objects).
    Engine::Component* Find(Engine::GameObject& root) const;

    // The field's value; the type's zero value when the field is missing or of another type.
    template <class T>
    static T GetPropValue(const Engine::Component& src, std::string_view propName) {
        T value{};
        if (Engine::Reflection::GetField(src, propName, value) != Engine::Reflection::FieldAccess::Ok)
            return T{};
        return value;
    }
    // False, leaving the component alone, when the field is missing or of another type.
    template <class T>
    static bool SetPropValue(Engine::Component& src, std::string_view propName, const T& value) {
        return Engine::Reflection::SetField(src, propName, value) == Engine::Reflection::FieldAccess::Ok;
    }

    Engine::Component* Target() const { return target.get(); }
    const AnimKey& Cached() const { return cached; }

private:
    static Engine::Component* ComponentOfType(const Engine::GameObject& object, std::string_view typeName);

    AnimKey cached;
    Engine::Ref<Engine::Component> target;
    DataType dataType = DataType::Invalid;

    BOOST_DESCRIBE_CLASS(AnimProperty, (), (property, startTime, endTime, interpolationType, start, end), (),
                         ())
};

}  // namespace Quorvel::Panel
