#pragma once
// The registry of a run's palettes and colour selectors. It lives for the whole run, across scene
// changes, and holds what the components put in it until they take it out. Main thread only.
#include <deque>
#include <string_view>
#include <vector>

#include "Engine/Core/Ref.h"
#include "Z_External/QuorvelFramework/Colors/ColorSetup.h"

namespace Quorvel::Colors {

class ColorSelector;

class ColorSetupManager {
public:
    ColorSetupManager() = delete;

    // Registers a copy (publishing, with no selection yet); a name already registered is refused.
    static void AddColorSetup(const ColorSetup& colorSetup, bool triggerSelection);
    static void AddColorsSetup(const std::vector<ColorSetup>& colorSetups, bool triggerSelection);
    static void RemoveColorSetup(const ColorSetup& colorSetup);
    static void RemoveColorsSetup(const std::vector<ColorSetup>& colorSetups);
    static ColorSetup* FindColorByName(std::string_view name);
    static void UpdateColor(const ColorSetup& setup);

    static void RegisterSelector(ColorSelector& colorSelector, bool retrieveColor);
    static void UnregisterSelector(ColorSelector& colorSelector);
    // Paints the selector with a colour of its palette.
    static void SelectColor(ColorSelector& selector);
    // Repaints every selector without new draws for same-for-all palettes.
    static void ApplyColors();
    // New selections in every palette; then, when asked, every selector repainted.
    static void TriggerColorSelection(bool resetAllComponentColors);

    static const std::deque<ColorSetup>& Palettes() { return colors; }
    static const std::vector<Engine::Ref<ColorSelector>>& Selectors() { return selectors; }
    // Empties the registry (a new run).
    static void Clear();

private:
    static std::deque<ColorSetup> colors;
    static std::vector<Engine::Ref<ColorSelector>> selectors;
};

}  // namespace Quorvel::Colors
