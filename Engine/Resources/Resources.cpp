/*
 * Finds assets and templates by path and keeps them in one store until UnloadAll. LoadObject
 * normalises the path and returns the live stored object, or else reads the JSON file under the
 * Resources folder. LoadAllObjects loads a folder's files through it and then lists the store by
 * prefix, so objects registered from code appear too. The store owns assets but only refers to
 * templates, which can be destroyed elsewhere. Calls that load or add objects first register a
 * system whose Reset empties the store.
 */
#include "Engine/Resources/Resources.h"

#include <algorithm>
#include <map>
#include <set>

#include "Engine/Core/Application.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/EngineSystem.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Data/DataFileReader.h"

namespace Engine {

namespace {
// The build's own assets folder (set by the build for every target), else "Assets" beside the working folder.
#ifdef VANDREL_ASSETS_DIR
constexpr const char* kBuildAssetsRoot = VANDREL_ASSETS_DIR;
#else
constexpr const char* kBuildAssetsRoot = "Assets";
#endif
}  // namespace
namespace {

struct Entry {
    // Null marks a template; UnloadAll relies on this to know which objects it must destroy
    // itself.
    std::unique_ptr<Object> owned;  // assets; templates are owned by the engine as objects in no scene
    Ref<Object> object;
};

struct Store {
    std::map<std::string, Entry, std::less<>> byPath;  // path order for LoadAll
    std::vector<std::unique_ptr<Object>> unnamed;      // CreateInstance
    std::set<std::string, std::less<>> loading;        // guards templates that name themselves
    std::set<std::string, std::less<>> rejected;       // files that failed: reported once, until a reset
    std::filesystem::path overrideRoot;
};
Store& GetStore() {
    // Built on first use, so it is ready even when called during the start-up of other static
    // objects.
    static Store s;
    return s;
}

class ResourceSystem : public EngineSystem {
public:
    void Reset() override {
        Resources::UnloadAll();
        // UnloadAll keeps the override folder, so a reset has to clear it separately.
        GetStore().overrideRoot.clear();
    }
};
ResourceSystem resourceSystem;

void EnsureRegistered() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    Application::RegisterSystem(resourceSystem);
}

// "Settings//GameSettings/" -> "Settings/GameSettings"; empty when it would leave the folder.
std::string Normalise(std::string_view path) {
    std::string out;
    std::size_t start = 0;
    // The test is <= so that the last part is handled; after it, start becomes size + 1 and the
    // loop ends.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        // Refuses any "..", even in "a/../b", which would stay inside the folder.
        if (part == "..") return {};
        if (!part.empty() && part != ".") {
            if (!out.empty()) out += '/';
            out += part;
        }
        start = end + 1;
    }
    return out;
}

std::filesystem::path ResourcesFolder() {
    return Resources::assetsRoot() / "Resources";
}

std::string LastPart(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

Object* LoadFromFile(const std::string& path) {
    Store& s = GetStore();
    const auto file = ResourcesFolder() / (path + ".json");
    std::error_code ec;
    // A file that does not exist returns null without an error and is not put in `rejected`, so it
    // is found if it appears later.
    if (s.rejected.count(path) || !std::filesystem::is_regular_file(file, ec)) return nullptr;
    if (s.loading.count(path)) {
        Console::LogError("Resources: '" + path + "' refers to itself while loading");
        return nullptr;
    }
    // Marked only while the file is read: a load of the same path from within that read meets the
    // check above instead of recursing without end.
    s.loading.insert(path);
    DataFileResult result =
        DataFileReader::ReadFile(file.string(), "Resources/" + path + ".json", LastPart(path));
    // Cleared before the result is examined, so a failed read does not look like a self-reference
    // next time.
    s.loading.erase(path);
    if (!result.ok()) {
        Console::LogError(result.error);
        s.rejected.insert(path);
        return nullptr;
    }
    Entry entry;
    if (result.asset) {
        // The reference is taken first, because result.asset is null once it has been moved.
        entry.object = result.asset.get();
        entry.owned = std::move(result.asset);
    } else if (result.roots.size() == 1) {
        // A single root is a template: `owned` stays null.
        entry.object = result.roots.front();
    } else {
        // With no root or several there is nothing single to return; the roots already created are
        // destroyed so that they do not linger.
        for (GameObject* root : result.roots) DestroyImmediate(root);
        Console::LogError("Resources: '" + path + "' is a scene file, not an asset or a template");
        s.rejected.insert(path);
        return nullptr;
    }
    Object* object = entry.object.get();
    s.byPath[path] = std::move(entry);
    return object;
}

}  // namespace

Object* Resources::LoadObject(std::string_view rawPath) {
    EnsureRegistered();
    const std::string path = Normalise(rawPath);
    if (path.empty()) return nullptr;
    Store& s = GetStore();
    if (auto it = s.byPath.find(path); it != s.byPath.end()) {
        if (Object* object = it->second.object.get()) return object;
        s.byPath.erase(it);  // destroyed since: load it again
    }
    return LoadFromFile(path);
}

std::vector<Object*> Resources::LoadAllObjects(std::string_view rawFolder) {
    EnsureRegistered();
    const std::string folder = Normalise(rawFolder);
    // Empty text and "/" mean the whole Resources folder. Other text that normalises to nothing,
    // such as "../x", must not be widened to that.
    if (folder.empty() && !rawFolder.empty() && rawFolder != "/") return {};
    // The closing slash keeps "Items" from also matching "ItemsOld/Sword".
    const std::string prefix = folder.empty() ? std::string() : folder + "/";
    const auto root = ResourcesFolder() / folder;
    std::error_code ec;
    std::vector<std::string> files;
    if (std::filesystem::is_directory(root, ec))
        for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file() && it->path().extension() == ".json") {
                std::string relative =
                    std::filesystem::relative(it->path(), ResourcesFolder()).generic_string();
                // Drops the 5 characters of ".json": "Items/Sword.json" becomes the path
                // "Items/Sword".
                files.push_back(relative.substr(0, relative.size() - 5));
            }
    // Results are ignored here because the listing below reads the store; a file that fails to
    // load is simply absent from it.
    for (const std::string& file : files) LoadObject(file);
    std::vector<Object*> out;
    Store& s = GetStore();
    // Paths sharing a prefix are neighbours in the sorted map, so the scan starts at the first one
    // and stops at the first that differs. An empty prefix matches everything.
    for (auto it = s.byPath.lower_bound(prefix); it != s.byPath.end() && it->first.starts_with(prefix); ++it)
        if (Object* object = it->second.object.get()) out.push_back(object);
    return out;
}

Object& Resources::Register(std::string_view rawPath, std::unique_ptr<Object> asset) {
    EnsureRegistered();
    Entry entry;
    entry.object = asset.get();
    entry.owned = std::move(asset);
    // Refers to the object itself, so it stays valid when the entry is moved into the map. The
    // asset must not be null.
    Object& object = *entry.owned;
    // Registering a path again replaces its entry and destroys the asset the old one owned, so
    // earlier pointers to it end there.
    GetStore().byPath[Normalise(rawPath)] = std::move(entry);
    return object;
}

void Resources::RegisterTemplate(std::string_view rawPath, GameObject& templateRoot) {
    EnsureRegistered();
    Entry entry;
    entry.object = &templateRoot;
    // Only a reference is stored, yet UnloadAll will destroy this object if it is still alive.
    GetStore().byPath[Normalise(rawPath)] = std::move(entry);
}

Object& Resources::Adopt(std::unique_ptr<Object> asset) {
    EnsureRegistered();
    // Growing the vector moves the pointers, not the objects, so the returned reference holds
    // until UnloadAll.
    GetStore().unnamed.push_back(std::move(asset));
    return *GetStore().unnamed.back();
}

std::filesystem::path Resources::assetsRoot() {
    Store& s = GetStore();
    if (!s.overrideRoot.empty()) return s.overrideRoot;
    return std::filesystem::path(kBuildAssetsRoot);
}

void Resources::SetAssetsRoot(std::filesystem::path root) {
    EnsureRegistered();
    // Objects already stored and files already rejected stay as they are; call UnloadAll to have
    // paths read again from the new folder.
    GetStore().overrideRoot = std::move(root);
}

void Resources::UnloadAll() {
    Store& s = GetStore();
    // Templates are destroyed before the map is cleared, as its entries are the store's only way
    // to reach them. Owned assets go with the clear, so pointers from earlier loads must not be
    // used afterwards.
    for (auto& [path, entry] : s.byPath)
        if (!entry.owned)
            if (Object* object = entry.object.get()) DestroyImmediate(object);  // a template of the store
    s.byPath.clear();
    s.unnamed.clear();
    s.loading.clear();
    s.rejected.clear();
}

}  // namespace Engine
