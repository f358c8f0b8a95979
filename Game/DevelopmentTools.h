#pragma once
// The developer tools' component types (Game/Debug; the value types nested in them go with them). Builds
// without the tools declare them left out, so a scene that names one loads without it and warns.
#include <array>
#include <string_view>

namespace DevelopmentTools {

inline constexpr std::array<std::string_view, 16> kTypeNames = {
    "DevUprgadeManager",     "DebugInterface",      "Dev.SceneSwitcher",  "Dev.SceneSwitcherButton",
    "Dev.ForceEventButton",  "PlayerStatsDebug",    "OpponentStateDebug", "CombatManagerDebug",
    "CameraProjectionDebug", "ColliderStatusDebug", "DebugColliders",     "Dev.AI.NavmeshAgentDebugger",
    "MathLibDebugger",       "DebugAttachScript",   "InventoryDebug",     "Dev.ConstructionSiteDebug",
};

}  // namespace DevelopmentTools
