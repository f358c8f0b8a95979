/*
 * Keeps the registry of shaders, the property ids and the global shader values in one shared
 * state. The built-in shaders are created when that state is first touched, and Register adds
 * project shaders beside them. Names are looked up among the built-ins first, then among the
 * registered ones. Global values live in one table per type, so a colour and a float may share a
 * property name. Reset drops the project's shaders and the globals but keeps the built-ins and the
 * ids.
 */
#include "Engine/Rendering/Shader.h"

#include <algorithm>
#include <map>

#include "Engine/Core/Ref.h"
#include "Engine/Rendering/PropertyTable.h"
#include "Engine/Rendering/RenderingSystem.h"
#include "Engine/Rendering/Texture.h"

namespace Engine {

namespace {
struct ShaderState {
    // Holding shaders by unique_ptr keeps their addresses stable while the lists grow, which the
    // pointers returned by Find rely on.
    std::vector<std::unique_ptr<Shader>> builtIns;
    std::vector<std::unique_ptr<Shader>> registered;
    // The transparent comparator lets a string_view be looked up without building a std::string.
    std::map<std::string, int, std::less<>> propertyIds;
    PropertyTable<Color> colors;
    PropertyTable<float> floats;
    PropertyTable<Vector4> vectors;
    PropertyTable<Ref<Texture>> textures;
};

ShaderState& State() {
    static ShaderState state = [] {
        ShaderState s;
        // Appends to the local state before it is returned, so the built-ins exist before any
        // caller can search for them.
        auto add = [&](std::string name, std::vector<std::string> properties) {
            s.builtIns.push_back(std::make_unique<Shader>(std::move(name), std::move(properties)));
        };
        add("Standard", {"_Color", "_MainTex", "_Glossiness", "_Metallic", "_BumpMap", "_EmissionColor"});
        add("Diffuse", {"_Color", "_MainTex"});
        add("Unlit/Color", {"_Color"});
        add("Unlit/Texture", {"_MainTex"});
        add("Hidden/Internal-Colored", {"_Color", "_SrcBlend", "_DstBlend", "_Cull", "_ZWrite", "_ZTest"});
        add("Sprites/Default", {"_MainTex", "_Color"});
        add("UI/Default", {"_MainTex", "_Color"});
        add("Particles/Standard Unlit", {"_MainTex", "_Color"});
        add("Legacy Shaders/Particles/Alpha Blended Premultiply", {"_MainTex", "_InvFade"});
        add("Default", {"_Color", "_MainTex"});
        return s;
    }();
    return state;
}

// Writes go through here so that Reset is wired before the first global is set.
ShaderState& Global() {
    RenderingSystem::Ensure();
    return State();
}

Shader* FindIn(const std::vector<std::unique_ptr<Shader>>& list, std::string_view name) {
    for (auto& shader : list)
        if (shader->name() == name) return shader.get();
    return nullptr;
}

}  // namespace

Shader::Shader(std::string name, std::vector<std::string> properties)
    : Object(std::move(name)), declared(std::move(properties)) {}

bool Shader::HasProperty(std::string_view property) const {
    // An exact, case-sensitive match over the declared names.
    return std::find(declared.begin(), declared.end(), property) != declared.end();
}

Shader* Shader::Find(std::string_view name) {
    ShaderState& s = State();
    if (Shader* shader = FindIn(s.builtIns, name)) return shader;
    return FindIn(s.registered, name);
}

Shader& Shader::Register(std::string name, std::vector<std::string> properties) {
    // A known name wins and the given properties are ignored, so registering "Diffuse" returns the
    // built-in with its own two properties. This also keeps names unique across both lists.
    if (Shader* known = Find(name)) return *known;
    RenderingSystem::Ensure();
    State().registered.push_back(std::make_unique<Shader>(std::move(name), std::move(properties)));
    return *State().registered.back();
}

int Shader::PropertyToID(std::string_view property) {
    ShaderState& s = State();
    auto it = s.propertyIds.find(property);
    if (it != s.propertyIds.end()) return it->second;
    // Ids start at 1 and follow the order of first request: the first name gets 1, the second 2.
    // Entries are never removed, so size plus one is always unused.
    const int id = static_cast<int>(s.propertyIds.size()) + 1;
    s.propertyIds.emplace(std::string(property), id);
    return id;
}

void Shader::SetGlobalColor(std::string_view property, Color value) {
    Global().colors.Set(property, value);
}
Color Shader::GetGlobalColor(std::string_view property) {
    // A property that was never set reads as the clear colour; the other getters fall back to zero
    // or null in the same way.
    return State().colors.Get(property, Color::clear());
}
void Shader::SetGlobalFloat(std::string_view property, float value) {
    Global().floats.Set(property, value);
}
float Shader::GetGlobalFloat(std::string_view property) {
    return State().floats.Get(property, 0.0f);
}
void Shader::SetGlobalVector(std::string_view property, Vector4 value) {
    Global().vectors.Set(property, value);
}
Vector4 Shader::GetGlobalVector(std::string_view property) {
    return State().vectors.Get(property, Vector4::zero());
}
void Shader::SetGlobalTexture(std::string_view property, Texture* value) {
    Global().textures.Set(property, Ref<Texture>(value));
}
Texture* Shader::GetGlobalTexture(std::string_view property) {
    return State().textures.Get(property, Ref<Texture>()).get();
}

void Shader::Reset() {
    ShaderState& s = State();
    // Destroys the registered shaders, so pointers from Find or Register to them must not be kept
    // past a reset. The property ids are left alone so that ids cached by callers stay valid.
    s.registered.clear();
    s.colors.Clear();
    s.floats.Clear();
    s.vectors.Clear();
    s.textures.Clear();
}

}  // namespace Engine
