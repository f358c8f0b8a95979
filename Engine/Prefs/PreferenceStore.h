#pragma once
// The player's preference store: small typed values (int, float, string) kept across runs in one file of the
// persistent data folder. Read lazily at first use; written only by Save, atomically, so a crash never leaves
// a half-written file. A damaged file is reported, set aside under kDamagedSuffix and replaced by an empty
// store; a readable file with a bad entry loses only that entry (reported). Main-thread use is the rule; the
// store is nonetheless locked, so a stray worker call is safe.
#include <string>
#include <string_view>

namespace Engine {

class PreferenceStore {
public:
    static constexpr std::string_view kFileName = "preferences.json";
    static constexpr std::string_view kDamagedSuffix = ".damaged";

    static bool HasKey(std::string_view key);
    // The stored value, or `defaultValue` when the key is missing or holds another type (never coerced).
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});

    // Sets the entry, replacing whatever type it held. Reaches the file at the next Save. An infinite or NaN
    // float is refused with an error and the entry is left as it was.
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes every entry to the file; false (with an error) when the write failed.
    static bool Save();

    // Forgets everything in memory, as a restart would; the file is read again at next use. Unsaved changes
    // are lost. Application::Reset does the same.
    static void ReloadForTests();
};

}  // namespace Engine
