/*
 * Save file requests are forwarded to Engine::PersistentFiles, with a refused path turned into an
 * empty string.
 */
#include "Z_External/QuorvelFramework/Save/SaveFile.h"

#include "Engine/IO/PersistentFiles.h"

namespace Quorvel::Save {

std::string SaveFile::GetFullpath(std::string_view filename) {
    const auto path = Engine::PersistentFiles::FullPath(filename);
    return path ? path->string() : std::string();
}

bool SaveFile::SavedFileExist(std::string_view filename) {
    return Engine::PersistentFiles::Exists(filename);
}

void SaveFile::OverrideFile(std::string_view fileToOverwrite, std::string_view newFile) {
    // A missing newFile still costs the old file, so repeating a successful call deletes what the
    // first one put in place.
    if (Engine::PersistentFiles::Exists(newFile))
        Engine::PersistentFiles::Rename(newFile, fileToOverwrite);
    else
        Engine::PersistentFiles::Delete(fileToOverwrite);
}

}  // namespace Quorvel::Save
