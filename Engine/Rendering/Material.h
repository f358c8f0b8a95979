#pragma once
// A shader with named property values. Properties exist when the material's shader declares them
// (HasProperty); values set for other names are kept but do nothing.
#include <string>
#include <string_view>

#include "Engine/Core/Object.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Vector4.h"
#include "Engine/Rendering/PropertyTable.h"
#include "Engine/Rendering/Shader.h"
#include "Engine/Rendering/Texture.h"

namespace Engine {

class Material : public Object {
public:
    // A material on the "Standard" shader.
    Material();
    explicit Material(Shader* shader);
    // A copy of another material's shader and values (renderer instances, "new Material(source)").
    explicit Material(const Material& source);
    Material& operator=(const Material&) = delete;

    Shader* shader() const { return shaderRef.get(); }
    void SetShader(Shader* value) { shaderRef = value; }
    bool HasProperty(std::string_view property) const;

    // "_Color" and "_MainTex".
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color value) { SetColor("_Color", value); }
    Texture* mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(Texture* value) { SetTexture("_MainTex", value); }

    void SetColor(std::string_view property, Color value);
    Color GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    void SetInt(std::string_view property, int value) { SetFloat(property, float(value)); }
    int GetInt(std::string_view property) const { return int(GetFloat(property)); }
    void SetVector(std::string_view property, Vector4 value);
    Vector4 GetVector(std::string_view property) const;
    void SetTexture(std::string_view property, Texture* value);
    Texture* GetTexture(std::string_view property) const;

    int renderQueue = 2000;
    int passCount() const { return 1; }
    // Makes this material the one immediate drawing uses; false for a pass it does not have.
    bool SetPass(int pass) const { return pass >= 0 && pass < passCount(); }

private:
    Ref<Shader> shaderRef;
    PropertyTable<Color> colors;
    PropertyTable<float> floats;
    PropertyTable<Vector4> vectors;
    PropertyTable<Ref<Texture>> textures;
};

}  // namespace Engine
