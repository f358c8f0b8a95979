/*
 * Stores property values in one table per type, next to a reference to the shader. Setters and
 * getters go straight to the tables without asking the shader, so values outlast a change of
 * shader and an unset name reads as a fallback.
 */
#include "Engine/Rendering/Material.h"

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Engine::Material, Engine::Object, "Engine.Material")

namespace Engine {

Material::Material() : Material(Shader::Find("Standard")) {}

// A null shader is accepted: the material is then named "Material" and gets no starting colour,
// because HasProperty is false without a shader.
Material::Material(Shader* shader)
    : Object(shader ? shader->name() : std::string("Material")), shaderRef(shader) {
    // Shaders start their main colour white, as artists expect of a fresh material.
    if (HasProperty("_Color")) colors.Set("_Color", Color::white());
}

// The tables are copied, so later edits stay separate, but the texture references still point to
// the same textures.
Material::Material(const Material& source)
    : Object(source.name()),
      renderQueue(source.renderQueue),
      shaderRef(source.shaderRef),
      colors(source.colors),
      floats(source.floats),
      vectors(source.vectors),
      textures(source.textures) {}

bool Material::HasProperty(std::string_view property) const {
    const Shader* s = shader();
    return s && s->HasProperty(property);
}

void Material::SetColor(std::string_view property, Color value) {
    colors.Set(property, value);
}
Color Material::GetColor(std::string_view property) const {
    // An unset colour reads as clear, not as the white that the constructor gives "_Color".
    return colors.Get(property, Color::clear());
}
void Material::SetFloat(std::string_view property, float value) {
    floats.Set(property, value);
}
float Material::GetFloat(std::string_view property) const {
    return floats.Get(property, 0.0f);
}
void Material::SetVector(std::string_view property, Vector4 value) {
    vectors.Set(property, value);
}
Vector4 Material::GetVector(std::string_view property) const {
    return vectors.Get(property, Vector4::zero());
}
void Material::SetTexture(std::string_view property, Texture* value) {
    textures.Set(property, Ref<Texture>(value));
}
Texture* Material::GetTexture(std::string_view property) const {
    return textures.Get(property, Ref<Texture>()).get();
}

}  // namespace Engine
