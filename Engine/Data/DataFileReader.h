#pragma once
// Reads the engine's authored data files: scenes ({"objects": [...]}), templates ({"template": {...}}) and
// assets ({"type": "Registered.Name", "fields": {...}}). An object is {"name", "tag", "layer" (name or
// index), "active", "transform": {"position", "rotation" | "eulerAngles", "scale"}, "components":
// [{"type", "enabled", "fields"}], "children": [...]}. A reference field holds {"object": "Root/Child"}
// (optionally with "component": type), {"asset": path} or {"template": path} (optionally "component").
// Everything is checked while building in no scene: on the first error the whole file is dropped and one
// error names the file, the object path, the component and the field.
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "Engine/Core/GameObject.h"
#include "Engine/Serialization/Json.h"

namespace Engine {

struct DataFileResult {
    std::vector<GameObject*> roots;  // scenes and templates: built as templates, nothing woken
    std::unique_ptr<Object> asset;   // asset files
    std::string error;               // empty on success
    bool ok() const { return error.empty(); }
};

class DataFileReader {
public:
    // `file` names the file in messages; `defaultName` names a template root or an asset without "name".
    static DataFileResult Read(std::string_view text, const std::string& file,
                               const std::string& defaultName);
    static DataFileResult ReadDocument(const Json& document, const std::string& file,
                                       const std::string& defaultName);
    static DataFileResult ReadFile(const std::string& fullPath, const std::string& file,
                                   const std::string& defaultName);
    static std::string ReadText(const std::string& fullPath, bool& found);

    // A check every asset of exactly `type` passes once its fields are read: a non-empty answer refuses the
    // asset with that answer in the error, so that nothing out of bounds ever reaches the game.
    using AssetCheck = std::string (*)(const Object& asset);
    static void SetAssetCheck(std::type_index type, AssetCheck check);
};

}  // namespace Engine
