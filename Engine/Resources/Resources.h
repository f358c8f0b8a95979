#pragma once
// The resource store: assets and templates by path under the assets root's "Resources" folder
// ("Settings/GameSettings" is Resources/Settings/GameSettings.json). Usable before any scene loads.
// The store owns the assets it loads or is given; templates are objects in no scene.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Object.h"

namespace Engine {

class Resources {
public:
    // The asset or template root at `path`, loaded from its file the first time; null when there is none.
    static Object* LoadObject(std::string_view path);
    // Every asset and template under `folder` (all when empty), sub-folders included, in path order.
    static std::vector<Object*> LoadAllObjects(std::string_view folder);

    // T is an asset type, GameObject (a template) or a component type (that component of a template's root).
    template <class T>
    static T* Load(std::string_view path) {
        return As<T>(LoadObject(path));
    }
    template <class T>
    static std::vector<T*> LoadAll(std::string_view folder) {
        std::vector<T*> out;
        for (Object* object : LoadAllObjects(folder))
            if (T* t = As<T>(object)) out.push_back(t);
        return out;
    }

    // Serves an asset made in code at `path` (replacing what was there); the store owns it.
    static Object& Register(std::string_view path, std::unique_ptr<Object> asset);
    template <class T>
    static T& Register(std::string_view path, std::unique_ptr<T> asset) {
        return static_cast<T&>(Register(path, std::unique_ptr<Object>(std::move(asset))));
    }
    // Serves a template built in code at `path`.
    static void RegisterTemplate(std::string_view path, GameObject& templateRoot);
    // A new asset with its class defaults, owned by the store and found at no path.
    template <class T>
    static T& CreateInstance() {
        static_assert(std::is_base_of_v<Object, T> && !std::is_base_of_v<Component, T>);
        return static_cast<T&>(Adopt(std::make_unique<T>()));
    }

    // Where authored data lives: the override when set, else the build's assets folder.
    static std::filesystem::path assetsRoot();
    static void SetAssetsRoot(std::filesystem::path root);  // empty: back to the default

    // Forgets every asset and template reference and frees the store's assets (tests, quitting).
    static void UnloadAll();

private:
    static Object& Adopt(std::unique_ptr<Object> asset);
    template <class T>
    static T* As(Object* object) {
        if constexpr (std::is_base_of_v<Component, T>) {
            auto* root = dynamic_cast<GameObject*>(object);
            return root ? root->GetComponent<T>() : nullptr;
        } else {
            return dynamic_cast<T*>(object);
        }
    }
};

}  // namespace Engine
