/*
 * Loads the settings file once into a function-local static that holds the tag and scene lists,
 * while layer names and collision pairs go straight into Layers. The query methods call
 * EnsureLoaded first, so they work whether or not the start-up hook has run. Reset, also reached
 * through the registered engine system, clears the loaded flag, and the next query reads the file
 * again.
 */
#include "Engine/Data/ProjectSettings.h"

#include <algorithm>

#include "Engine/Core/Application.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/EngineSystem.h"
#include "Engine/Core/Layers.h"
#include "Engine/Data/DataFileReader.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Serialization/Json.h"

namespace Engine {
namespace {

struct State {
    bool loaded = false;
    std::vector<std::string> tags{"Untagged"};
    std::vector<std::string> scenes;
};
State& GetState() {
    static State s;
    return s;
}

class SettingsSystem : public EngineSystem {
public:
    void Reset() override { ProjectSettings::Reset(); }
};
SettingsSystem settingsSystem;

// The comma expression registers the hook during static initialisation and then yields true, which
// gives the constant its value.
[[maybe_unused]] const bool startupHook =
    (Application::AddStartupHook("Engine.ProjectSettings", -1000, [] { ProjectSettings::EnsureLoaded(); }),
     true);

// Entries that are not strings are dropped and later ones move up: ["A", 5, "B"] gives A at 0 and
// B at 1. Anything but an array gives an empty list.
std::vector<std::string> Strings(const Json& list) {
    std::vector<std::string> out;
    if (list.is_array())
        for (const Json& v : list)
            if (v.is_string()) out.push_back(v.get<std::string>());
    return out;
}

}  // namespace

void ProjectSettings::EnsureLoaded() {
    State& s = GetState();
    if (s.loaded) return;
    // Set before the file is tried, so a missing or broken file is not retried by every query; the
    // defaults then stay until Reset.
    s.loaded = true;
    Application::RegisterSystem(settingsSystem);
    const auto file = Resources::assetsRoot() / "ProjectSettings.json";
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) LoadFile(file.string());
}

bool ProjectSettings::LoadFile(const std::string& fullPath) {
    bool found = false;
    JsonParse parsed = JsonText::Parse(DataFileReader::ReadText(fullPath, found));
    if (!found || !parsed.ok() || !parsed.value.is_object()) {
        Console::LogError("Project settings '" + fullPath +
                          "' could not be read: " + (found ? parsed.error : std::string("no such file")));
        return false;
    }
    State& s = GetState();
    const Json& root = parsed.value;
    if (auto layers = root.find("layers"); layers != root.end()) {
        std::vector<std::string> names = Strings(*layers);
        // Every layer slot is written: with three names, slots 3 and up become empty, and names
        // beyond kCount are ignored.
        for (int i = 0; i < Layers::kCount; ++i)
            Layers::SetName(i, i < static_cast<int>(names.size()) ? names[i] : std::string());
    }
    if (auto tags = root.find("tags"); tags != root.end()) {
        s.tags = Strings(*tags);
        if (std::find(s.tags.begin(), s.tags.end(), "Untagged") == s.tags.end())
            s.tags.insert(s.tags.begin(), "Untagged");
    }
    // Comes after the layer names because the pairs are looked up by name and may use names set
    // just above.
    if (auto pairs = root.find("ignoredCollisions"); pairs != root.end() && pairs->is_array()) {
        for (const Json& pair : *pairs) {
            std::vector<std::string> names = Strings(pair);
            const int a = names.size() == 2 ? Layers::NameToLayer(names[0]) : -1;
            const int b = names.size() == 2 ? Layers::NameToLayer(names[1]) : -1;
            if (a < 0 || b < 0) {
                Console::LogError("Project settings: ignoredCollisions entry " + JsonText::Dump(pair) +
                                  " does not name two layers");
                continue;
            }
            Layers::SetCollides(a, b, false);
        }
    }
    s.scenes = Strings(root.value("scenes", Json::array()));
    return true;
}

bool ProjectSettings::IsTag(std::string_view tag) {
    EnsureLoaded();
    const auto& tags = GetState().tags;
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

const std::vector<std::string>& ProjectSettings::tags() {
    EnsureLoaded();
    return GetState().tags;
}

const std::vector<std::string>& ProjectSettings::buildScenes() {
    EnsureLoaded();
    return GetState().scenes;
}

// The lists handed out by reference live in this state, so a caller still holding one sees its
// contents change here.
void ProjectSettings::Reset() {
    State& s = GetState();
    s.loaded = false;
    s.tags = {"Untagged"};
    s.scenes.clear();
}

}  // namespace Engine
