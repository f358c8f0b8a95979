/*
 * Keeps the run's palettes and colour selectors in two static containers and paints selectors from
 * the palettes. A settings component adds its palettes in Awake, and a selector registers in
 * Start, so a palette has to be registered by the time a selector asks for its colour. Painting
 * looks the palette up by the selector's colour name, takes a colour from it and hands that to the
 * selector, which writes it to the materials and UI graphic of its target. A missing palette or
 * colour is logged and leaves the selector as it was.
 */
#include <algorithm>

#include "Engine/Core/Random.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/ColorUtility.h"
#include "Engine/Rendering/Renderer.h"
#include "Engine/Rendering/Shader.h"
#include "Engine/UI/Graphic.h"
#include "Z_External/QuorvelFramework/Colors/ColorSelector.h"
#include "Z_External/QuorvelFramework/Colors/ColorSettingsComponent.h"
#include "Z_External/QuorvelFramework/Colors/ColorSetupManager.h"
#include "Z_External/QuorvelFramework/Editor/Attributes/AuthoringAttributes.h"
#include "Z_External/QuorvelFramework/Log.h"

ENGINE_REGISTER_TYPE(Quorvel::Colors::ColorSettingsComponent, Engine::Behaviour,
                     "Quorvel.Colors.ColorSettingsComponent")
ENGINE_REGISTER_TYPE(Quorvel::Colors::ColorSelector, Engine::Behaviour, "Quorvel.Colors.ColorSelector")

namespace Quorvel::Colors {

namespace {
void Report(const std::string& message) {
    Log::LogMsg(Log::MsgType::Error, "ColorSetupManager", message);
}
}  // namespace

// Stores an index rather than a colour, so later edits to the palette's list change what the
// selection means. The emptiness check comes first because the draw needs at least one index to
// choose from.
void ColorSetup::SelectColor() {
    if (colors.empty()) {
        selectedColor = -1;
        return;
    }
    // The result is used as an index without a further check, so the upper bound must be
    // exclusive: three colours give 0, 1 or 2.
    selectedColor = Engine::Random::Range(0, static_cast<int>(colors.size()));
    if (applyToGlobalShaderProperty) {
        // For a palette shared by all objects, passing false returns the colour just selected
        // rather than drawing another.
        if (std::optional<Engine::Color> published = GetColor(false))
            Engine::Shader::SetGlobalColor(name, *published);
    }
}

std::optional<Engine::Color> ColorSetup::GetColor(bool forceRandom) const {
    if (colors.empty()) return std::nullopt;
    if (forceRandom || !sameForAllObjects)
        return colors[size_t(Engine::Random::Range(0, static_cast<int>(colors.size())))];
    // Replacing the colours keeps the old index, so it can point past the end. With index 4 and a
    // new list of two colours this returns none, as it does for the unselected value -1.
    if (selectedColor < 0 || selectedColor >= static_cast<int>(colors.size())) return std::nullopt;
    return colors[size_t(selectedColor)];
}

std::string Colors::HashColor(Engine::Color color) {
    return Engine::ColorUtility::ToHtmlStringRGB(color);
}

std::deque<ColorSetup> ColorSetupManager::colors;
std::vector<Engine::Ref<ColorSelector>> ColorSetupManager::selectors;

void ColorSetupManager::AddColorSetup(const ColorSetup& colorSetup, bool triggerSelection) {
    if (FindColorByName(colorSetup.name)) {
        Report("Unable to add color : " + colorSetup.name + " [AlreadyExist]");
        return;
    }
    // This constructor takes no selection, so the copy starts at -1 whatever the caller's palette
    // had selected. Until a selection is made, a shared palette gives a colour only to selectors
    // that force a random one.
    colors.emplace_back(colorSetup.name, colorSetup.colors, colorSetup.sameForAllObjects);
    if (triggerSelection) colors.back().SelectColor();
}

void ColorSetupManager::AddColorsSetup(const std::vector<ColorSetup>& colorSetups, bool triggerSelection) {
    // A refused name does not stop the loop; the palettes after it are still added.
    for (const ColorSetup& setup : colorSetups) AddColorSetup(setup, triggerSelection);
}

void ColorSetupManager::RemoveColorSetup(const ColorSetup& colorSetup) {
    // Matches by name alone, so the caller's own palette object works as the key although the
    // registry holds a copy. An unknown name is ignored.
    auto it = std::find_if(colors.begin(), colors.end(),
                           [&](const ColorSetup& c) { return c.name == colorSetup.name; });
    if (it != colors.end()) colors.erase(it);
}

void ColorSetupManager::RemoveColorsSetup(const std::vector<ColorSetup>& colorSetups) {
    for (const ColorSetup& setup : colorSetups) RemoveColorSetup(setup);
}

// The pointer leads into the deque. Adding palettes at the end leaves it valid, but removing one
// or clearing the registry may not, so don't keep it across those calls.
ColorSetup* ColorSetupManager::FindColorByName(std::string_view name) {
    for (ColorSetup& c : colors)
        if (c.name == name) return &c;
    return nullptr;
}

void ColorSetupManager::UpdateColor(const ColorSetup& setup) {
    // Swaps the colour list only. Selectors keep their present colour until they are painted
    // again, and an unknown name is ignored.
    if (ColorSetup* registered = FindColorByName(setup.name)) registered->SetColors(setup.colors);
}

void ColorSetupManager::RegisterSelector(ColorSelector& colorSelector, bool retrieveColor) {
    selectors.emplace_back(colorSelector);
    if (retrieveColor) SelectColor(colorSelector);
}

void ColorSetupManager::UnregisterSelector(ColorSelector& colorSelector) {
    auto it = std::find(selectors.begin(), selectors.end(), Engine::Ref<ColorSelector>(colorSelector));
    if (it != selectors.end()) selectors.erase(it);
}

void ColorSetupManager::SelectColor(ColorSelector& selector) {
    const ColorSetup* setup = FindColorByName(selector.ColorName());
    if (!setup) {
        Report("Unable to find the color \"" + selector.ColorName() + "\"");
        return;
    }
    // A shared palette gives every unforced selector the same colour, while forcing or a
    // per-object palette draws again on each call.
    std::optional<Engine::Color> color = setup->GetColor(selector.ForceRandomColor());
    if (!color) {
        Report("The color \"" + selector.ColorName() + "\" has no color to give");
        return;
    }
    selector.ApplyColor(*color);
}

void ColorSetupManager::ApplyColors() {
    // By index: painting may register or unregister selectors.
    for (size_t i = 0; i < selectors.size(); ++i)
        if (ColorSelector* s = selectors[i].get()) SelectColor(*s);
}

void ColorSetupManager::TriggerColorSelection(bool resetAllComponentColors) {
    // All palettes select before any selector is repainted, otherwise selectors would be painted
    // with the previous selection.
    for (ColorSetup& setup : colors) setup.SelectColor();
    if (resetAllComponentColors) ApplyColors();
}

void ColorSetupManager::Clear() {
    colors.clear();
    selectors.clear();
}

void ColorSettingsComponent::Awake() {
    // With selectColorOnStart off, shared palettes have nothing selected until
    // TriggerColorSelection runs.
    ColorSetupManager::AddColorsSetup(colors, selectColorOnStart);
}

void ColorSettingsComponent::OnDestroy() {
    if (removeColorsWhenComponentDestroyed) ColorSetupManager::RemoveColorsSetup(colors);
}

void ColorSelector::Initialize() {
    // Fills in the component's own object only when no target was assigned.
    if (!targettedObject) targettedObject = gameObject();
}

void ColorSelector::Start() {
    ColorSetupManager::RegisterSelector(*this, setupOnStart);
}

void ColorSelector::OnDestroy() {
    ColorSetupManager::UnregisterSelector(*this);
}

void ColorSelector::ApplyColor(Engine::Color color) {
    Engine::GameObject* target = targettedObject.get();
    if (!target) return;
    if (auto* renderer = target->GetComponent<Engine::Renderer>()) {
        std::vector<Engine::Material*> materials;
        if (applyOnAllMaterials)
            materials = renderer->materials();
        else if (Engine::Material* first = renderer->material())
            materials.push_back(first);
        for (Engine::Material* material : materials) {
            if (!material) continue;
            // With no parameter names the material's default colour is set. Otherwise each named
            // property is set where the material has it, so one list can serve materials with
            // different properties.
            if (materialParameters.empty()) {
                material->SetColor(color);
                continue;
            }
            for (const std::string& property : materialParameters)
                if (material->HasProperty(property)) material->SetColor(property, color);
        }
    }
    // Independent of the renderer branch: a target with both components gets the colour on both.
    if (auto* graphic = target->GetComponent<Engine::Graphic>()) graphic->color = color;
}

std::vector<Engine::MemberAttributes> ColorSelector::DescribeAttributes() {
    return {
        {"targettedObject", {Engine::MakeAttribute<Editor::ColoredAttribute>(std::string(Colors::CodeRed))}}};
}

}  // namespace Quorvel::Colors
