/*
 * Keeps typed preferences in one in-memory map that mirrors a JSON file. The public calls take the
 * store's mutex and, apart from ReloadForTests, run EnsureLoaded before touching the map, so the
 * first of them reads the file and later ones work in memory. Reads go through Get and writes
 * through Set, while deletions edit the map directly; none of them writes the preference file,
 * which Save builds from the whole map. The first load also registers a system whose Reset empties
 * the map and makes the next call read the file again.
 */
#include "Engine/Prefs/PreferenceStore.h"

#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

#include "Engine/Core/Application.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/EngineSystem.h"
#include "Engine/IO/PersistentFiles.h"

namespace Engine {
namespace {

// 32-bit floats in the file: a float entry is written in its shortest exact form and reads back bit-equal.
using PrefsJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                       std::uint64_t, float>;

// File form: {"<key>":{"int":3},"<key>":{"float":0.5},"<key>":{"string":"text"}}, keys sorted.
using Value = std::variant<int, float, std::string>;
// Indexed by Value::index(), so the order must match the variant's alternatives: index 1 is float
// and is written as "float". ParseEntry compares against the same words as literals, so a renamed
// type has to change in both places or saved entries are dropped on the next load.
constexpr const char* kTypeNames[] = {"int", "float", "string"};

struct StoreState {
    std::mutex mutex;
    bool loaded = false;
    // The transparent std::less<> lets find take a string_view without building a std::string. The
    // map's ordering is also what gives Save its sorted keys.
    std::map<std::string, Value, std::less<>> entries;
};

StoreState& State() {
    static StoreState s;
    return s;
}

class PreferenceSystem final : public EngineSystem {
public:
    void Reset() override { PreferenceStore::ReloadForTests(); }
};

// Called from EnsureLoaded with the store lock held. Reset takes that same non-recursive mutex, so
// registration must not call Reset on the new system before returning.
void EnsureRegistered() {
    static PreferenceSystem system;
    static std::once_flag once;
    std::call_once(once, [] { Application::RegisterSystem(system); });
}

// Turns one typed entry into a Value, or returns nullopt and puts the reason in `problem` for the
// caller's log line. {"int":3} gives the int 3, while {"int":3.5} and {"bool":true} both end at
// the last message because no branch accepts them.
std::optional<Value> ParseEntry(const PrefsJson& entry, std::string& problem) {
    if (!entry.is_object() || entry.size() != 1) {
        problem = "it is not an object with exactly one typed value";
        return std::nullopt;
    }
    const auto first = entry.begin();
    const std::string& type = first.key();
    const PrefsJson& value = first.value();
    if (type == "int" && value.is_number_integer()) {
        // Compared in the number's own signedness: a huge unsigned value never passes as a negative one.
        const bool fits =
            value.is_number_unsigned()
                ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                      value.get<std::int64_t>() <= std::numeric_limits<int>::max();
        if (fits) return Value(value.get<int>());
        problem = "its int is out of the 32-bit range";
        return std::nullopt;
    }
    // Whole numbers are accepted too, so a hand-edited {"float":3} loads as 3.0f. The stored type
    // comes from the entry's key, not from how the number is spelled.
    if (type == "float" && value.is_number()) {
        const float v = value.get<float>();
        if (std::isfinite(v)) return Value(v);
        problem = "its float is not a finite number";
        return std::nullopt;
    }
    if (type == "string" && value.is_string()) return Value(value.get<std::string>());
    problem = "its value does not fit the type '" + type + "'";
    return std::nullopt;
}

std::string FilePath() {
    return (PersistentFiles::folder() / std::string(PreferenceStore::kFileName)).string();
}

// A file that is not a JSON object is not trusted at all (false). In a readable file, each entry stands
// alone: a bad one is reported and dropped, the others are kept.
bool Parse(const std::string& text, std::map<std::string, Value, std::less<>>& out, std::string& problem) {
    // The false argument turns off exceptions: a syntax error yields a discarded value, which the
    // next test reports through `problem`.
    const PrefsJson doc = PrefsJson::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        problem = doc.is_discarded() ? "not valid JSON" : "the top level is not an object";
        return false;
    }
    for (const auto& [key, entry] : doc.items()) {
        std::string entryProblem;
        if (auto value = ParseEntry(entry, entryProblem)) {
            out.emplace(key, std::move(*value));
            continue;
        }
        // The dropped entry is still in the file at this point; the next successful Save rewrites
        // the file from the map and so removes it.
        Console::LogError("PreferenceStore: preference file '" + FilePath() + "': the entry '" +
                          std::string(key) + "' is dropped (" + entryProblem + ")");
    }
    return true;
}

// The rename frees the normal file name, so the next Save creates a new file there and the damaged
// text survives under the other name. A failed rename only changes the message; the store starts
// empty either way.
void SetAside(const std::string& problem) {
    const std::string file(PreferenceStore::kFileName);
    const std::string aside = file + std::string(PreferenceStore::kDamagedSuffix);
    const std::string where = FilePath();
    if (PersistentFiles::Rename(file, aside))
        Console::LogError("PreferenceStore: preference file '" + where + "' is damaged (" + problem +
                          "); set aside as '" + aside + "', starting with empty preferences");
    else
        Console::LogError("PreferenceStore: preference file '" + where + "' is damaged (" + problem +
                          ") and could not be set aside; starting with empty preferences");
}

// Caller holds the lock.
void EnsureLoaded(StoreState& s) {
    if (s.loaded) return;
    EnsureRegistered();
    // Set before the file is read, so a missing, unreadable or damaged file is tried once and not
    // again on every call. Only ReloadForTests clears the flag.
    s.loaded = true;
    s.entries.clear();
    if (!PersistentFiles::Exists(PreferenceStore::kFileName)) return;
    const auto text = PersistentFiles::ReadAllText(PreferenceStore::kFileName);
    if (!text) return;  // unreadable: already reported by the file layer
    std::string problem;
    if (!Parse(*text, s.entries, problem)) {
        s.entries.clear();
        SetAside(problem);
    }
}

// Returns a copy made under the lock, so the result stays valid after later changes. The fallback
// is converted to T only when it is needed: a string_view default becomes a std::string only on a
// missing key or a type mismatch.
template <class T, class D>
T Get(std::string_view key, D&& fallback) {
    StoreState& s = State();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    const auto it = s.entries.find(key);
    if (it == s.entries.end()) return T(std::forward<D>(fallback));
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : T(std::forward<D>(fallback));
}

// Assigning to the variant replaces the old type along with the old value. The key is copied into
// a std::string only when the entry is new.
void Set(std::string_view key, Value value) {
    StoreState& s = State();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    const auto it = s.entries.find(key);
    if (it != s.entries.end())
        it->second = std::move(value);
    else
        s.entries.emplace(std::string(key), std::move(value));
}

}  // namespace

bool PreferenceStore::HasKey(std::string_view key) {
    StoreState& s = State();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    // True for an entry of any type, so it does not promise that a given getter will find a value:
    // after SetFloat("a", 0.5f), HasKey("a") is true but GetInt("a", 7) returns 7.
    return s.entries.find(key) != s.entries.end();
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) {
    return Get<int>(key, defaultValue);
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) {
    return Get<float>(key, defaultValue);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) {
    return Get<std::string>(key, defaultValue);
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    Set(key, value);
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    // The file form has no place for infinities and NaN: storing one would write a file that cannot be
    // read back.
    if (!std::isfinite(value)) {
        Console::LogError("PreferenceStore: '" + std::string(key) +
                          "' is left as it was: " + std::to_string(value) + " is not a finite number");
        return;
    }
    Set(key, value);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    // The explicit std::string is required, since a string_view does not convert implicitly to the
    // variant, and it gives the store its own copy of the text.
    Set(key, std::string(value));
}

void PreferenceStore::DeleteKey(std::string_view key) {
    StoreState& s = State();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    if (const auto it = s.entries.find(key); it != s.entries.end()) s.entries.erase(it);
}

void PreferenceStore::DeleteAll() {
    StoreState& s = State();
    std::lock_guard lock(s.mutex);
    // Loading before clearing matters: if the store were still unloaded, the next call would read
    // the file and bring the deleted entries back.
    EnsureLoaded(s);
    s.entries.clear();
}

bool PreferenceStore::Save() {
    StoreState& s = State();
    std::lock_guard lock(s.mutex);
    // Without this, a Save made before any other call would overwrite the existing file with an
    // empty object.
    EnsureLoaded(s);
    PrefsJson doc = PrefsJson::object();
    for (const auto& [key, value] : s.entries) {
        PrefsJson entry = PrefsJson::object();
        const auto typeName = kTypeNames[value.index()];
        // The visit stores the value under its own JSON type, so a float 0.5 becomes {"float":0.5}
        // and a string stays a string, which is the form ParseEntry accepts.
        std::visit([&](const auto& v) { entry[typeName] = v; }, value);
        doc[key] = std::move(entry);
    }
    // Invalid UTF-8 in a string is replaced rather than thrown over: a save never fails on content.
    const std::string text = doc.dump(-1, ' ', false, PrefsJson::error_handler_t::replace);
    if (PersistentFiles::WriteAtomic(kFileName, text)) return true;
    Console::LogError("PreferenceStore: preferences were not saved; they stay in memory until the next Save");
    return false;
}

void PreferenceStore::ReloadForTests() {
    StoreState& s = State();
    std::lock_guard lock(s.mutex);
    s.loaded = false;
    s.entries.clear();
}

}  // namespace Engine
