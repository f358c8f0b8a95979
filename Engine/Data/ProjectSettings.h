#pragma once
// Project-wide settings read from "ProjectSettings.json" at the assets root: layer names, tags, the layer
// pairs that do not collide, and the build list of scenes. Loaded before the first scene (start-up hook)
// or on first need, and again after an application reset.
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class ProjectSettings {
public:
    static void EnsureLoaded();
    // Reads a settings file into Engine::Layers and the tag and scene lists; false (logged) on a bad file.
    static bool LoadFile(const std::string& fullPath);

    static bool IsTag(std::string_view tag);
    static const std::vector<std::string>& tags();
    // Scene paths in build-index order ("Assets/Scenes/Demo.scene.json").
    static const std::vector<std::string>& buildScenes();

    static void Reset();
};

}  // namespace Engine
