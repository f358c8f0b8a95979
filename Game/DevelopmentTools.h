#pragma once
// The developer tools' component types (Game/Debug). Builds without the tools declare them left out, so a
// scene that names one loads without it and warns.
#include <array>
#include <string_view>

namespace DevelopmentTools {

inline constexpr std::array<std::string_view, 4> kTypeNames = {
    "DevUprgadeManager", "Dev.SceneSwitcher", "Dev.SceneSwitcherButton", "Dev.ForceEventButton"};

}  // namespace DevelopmentTools
