/*
 * Keeps one process-wide set of names behind a mutex, so declarations and lookups can come from
 * different threads.
 */
#include "Engine/Data/LeftOutTypes.h"

#include <mutex>
#include <set>

namespace Engine::LeftOutTypes {
namespace {

struct Store {
    std::set<std::string, std::less<>> names;
    std::mutex mutex;
};

Store& GetStore() {
    static Store store;
    return store;
}

}  // namespace

void Declare(const std::string& fullName) {
    Store& store = GetStore();
    std::lock_guard lock(store.mutex);
    store.names.insert(fullName);
    // "Game.Tools.Probe" also stores "Probe"; a name without a dot is stored once, as it stands.
    if (const auto dot = fullName.rfind('.'); dot != std::string::npos)
        store.names.insert(fullName.substr(dot + 1));
}

bool Contains(std::string_view name) {
    Store& store = GetStore();
    std::lock_guard lock(store.mutex);
    return store.names.find(name) != store.names.end();
}

}  // namespace Engine::LeftOutTypes
