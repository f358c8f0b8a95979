#pragma once
// Shaders are known by name with the properties they declare; materials ask them which properties exist.
// Global shader values (colours, floats, vectors, textures) are shared by every material.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/Object.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Vector4.h"

namespace Engine {

class Texture;

class Shader : public Object {
public:
    Shader(std::string name, std::vector<std::string> properties);

    bool HasProperty(std::string_view property) const;
    const std::vector<std::string>& propertyNames() const { return declared; }

    // A built-in shader ("Standard", "Default", "Diffuse", "Unlit/Color", "Hidden/Internal-Colored", the
    // premultiplied particle blend, ...) or one added with Register; null when the name is unknown.
    static Shader* Find(std::string_view name);
    // Adds a shader of the project's own (replacing none: a known name is returned as it is).
    static Shader& Register(std::string name, std::vector<std::string> properties);

    static int PropertyToID(std::string_view property);

    static void SetGlobalColor(std::string_view property, Color value);
    static Color GetGlobalColor(std::string_view property);
    static void SetGlobalFloat(std::string_view property, float value);
    static float GetGlobalFloat(std::string_view property);
    static void SetGlobalVector(std::string_view property, Vector4 value);
    static Vector4 GetGlobalVector(std::string_view property);
    static void SetGlobalTexture(std::string_view property, Texture* value);
    static Texture* GetGlobalTexture(std::string_view property);

    // Forgets the project's shaders and every global value; the built-ins stay.
    static void Reset();

private:
    std::vector<std::string> declared;
};

}  // namespace Engine
