#pragma once
// The persistent data folder and the only way the game touches files in it. Every name is a bare file name
// inside the folder; anything that could reach outside it is refused with an error naming it.
// Safe to call from worker threads (the asynchronous saves write from the pool).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class PersistentFiles {
public:
    // Suffix of the temporary file an atomic write goes through before its rename.
    static constexpr std::string_view kTempSuffix = ".tmp";

    // $VANDREL_DATA_DIR, else $XDG_DATA_HOME/vandrel, else ~/.local/share/vandrel; created when missing.
    // Resolved on every call, so a test that points the variable elsewhere gets a fresh folder.
    static std::filesystem::path folder();

    // True for a plain file name that stays inside the folder; logs nothing.
    static bool IsValidName(std::string_view name);
    // The full path of `name` in the folder, or nothing (with an error) when the name is refused.
    static std::optional<std::filesystem::path> FullPath(std::string_view name);

    static bool Exists(std::string_view name);
    // The whole file, or nothing (with an error naming the file) when it is missing or unreadable.
    static std::optional<std::string> ReadAllText(std::string_view name);
    static std::optional<std::vector<std::uint8_t>> ReadAllBytes(std::string_view name);

    // Creates or truncates the file and writes everything. False (with an error) on failure.
    static bool WriteAllText(std::string_view name, std::string_view text);
    static bool WriteAllBytes(std::string_view name, std::span<const std::uint8_t> bytes);
    // Writes name + kTempSuffix, flushes it to disk, then renames it over `name`: a crash at any point leaves
    // either the old file or the new one, never a partial one.
    static bool WriteAtomic(std::string_view name, std::string_view text);
    static bool WriteAtomic(std::string_view name, std::span<const std::uint8_t> bytes);
    // The same, running `beforeReplace` once the new text is safely on disk and just before the rename (a
    // save rotates its backup there, so the old copy only moves once the new one exists). When it returns
    // false, the temporary is removed and `name` is left alone.
    static bool WriteAtomic(std::string_view name, std::string_view text,
                            const std::function<bool()>& beforeReplace);

    // Renames `from` to `to`, replacing `to` when it exists.
    static bool Rename(std::string_view from, std::string_view to);
    // Deletes the file; a missing file is not an error (returns false quietly).
    static bool Delete(std::string_view name);
    // Names of the regular files in the folder whose extension is `extension` ("qvd" or ".qvd"), sorted.
    static std::vector<std::string> EnumerateByExtension(std::string_view extension);
    // Deletes every regular file with that extension in the folder and in all its sub-folders (links to
    // folders are not followed, so nothing outside is reached); returns how many were deleted.
    static int DeleteAllByExtension(std::string_view extension);
};

}  // namespace Engine
