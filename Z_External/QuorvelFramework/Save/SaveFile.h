#pragma once
// File functions of the save system. Every name is a plain file name inside the persistent data folder:
// all access goes through Engine::PersistentFiles, which refuses names that would leave it.
#include <string>
#include <string_view>

namespace Quorvel::Save {

class SaveFile {
public:
    // What a writer does when its file already exists.
    enum class WriteProperty { Replace = 0, Normal = 1 };

    // The full path of a file of the folder (for messages); empty, with an error, for a refused name.
    static std::string GetFullpath(std::string_view filename);
    static bool SavedFileExist(std::string_view filename);
    // `newFile` takes the place of `fileToOverwrite` (one rename, so there is never a moment without
    // either); when `newFile` does not exist, `fileToOverwrite` is only deleted.
    static void OverrideFile(std::string_view fileToOverwrite, std::string_view newFile);
    static void OverrideSaveFile(std::string_view fileToOverwrite, std::string_view file) {
        OverrideFile(fileToOverwrite, file);
    }
};

}  // namespace Quorvel::Save
