// A save slot and its backup, loaded with and without the backup, and saved again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Engine/IO/PersistentFiles.h"
#include "Engine/Serialization/JsonSerializer.h"
#include "Fuzz/FuzzRecords.h"
#include "Fuzz/FuzzSupport.h"
#include "Z_External/QuorvelFramework/Save/SaveSystem.h"

using Quorvel::Save::SaveSystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Start();
    const auto [main, backup] = Fuzz::Split(Fuzz::Text(data, size));
    Engine::PersistentFiles::WriteAllText(SaveSystem::GetFilename("Slot"), main);
    if (backup.empty())
        Engine::PersistentFiles::Delete(SaveSystem::GetBackupFilename("Slot"));
    else
        Engine::PersistentFiles::WriteAllText(SaveSystem::GetBackupFilename("Slot"), backup);
    for (const bool useBackup : {false, true}) {
        std::unique_ptr<Fuzz::Record> loaded = SaveSystem::LoadData<Fuzz::Record>("Slot", useBackup);
        if (!loaded) continue;
        // A record that was read saves, and what was saved reads back the same.
        if (SaveSystem::SaveData(loaded.get(), "Again", false) != SaveSystem::DataOperation::Success)
            Fuzz::Fail("a record that was loaded could not be saved");
        std::unique_ptr<Fuzz::Record> again = SaveSystem::LoadData<Fuzz::Record>("Again", false);
        if (!again || Engine::JsonSerializer::ToJson(*again) != Engine::JsonSerializer::ToJson(*loaded))
            Fuzz::Fail("a saved record did not load back the same");
    }
    return 0;
}
