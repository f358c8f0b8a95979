// The preference file, read by the store and by a preference variable of every type; what they read is
// saved and must come back unchanged after a restart.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/IO/PersistentFiles.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Prefs/PreferenceStore.h"
#include "Fuzz/FuzzSupport.h"
#include "Z_External/QuorvelFramework/Data/PrefsData.h"

namespace {

using Quorvel::Data::PrefsData;

// One variable for each supported type, under its own key. Two instances are built for each input,
// one before the save and one after the reload, and their Text() is compared. A new member has to
// be added to Text and ApplyAll too, or it is neither compared nor saved.
struct Variables {
    PrefsData::PrefsVar<bool> flag{"Fuzz.Bool", false};
    PrefsData::PrefsVar<std::int32_t> count{"Fuzz.Int", 0};
    PrefsData::PrefsVar<std::int64_t> total{"Fuzz.Long", 0};
    PrefsData::PrefsVar<float> volume{"Fuzz.Float", 0.f};
    PrefsData::PrefsVar<std::string> name{"Fuzz.String", ""};
    PrefsData::PrefsVar<Engine::Vector2> offset{"Fuzz.Vector2", {}};
    PrefsData::PrefsVar<Engine::Vector3> spot{"Fuzz.Vector3", {}};
    PrefsData::PrefsVar<Engine::Color> tint{"Fuzz.Color", {}};
    PrefsData::PrefsArray<std::int32_t> slots{"Fuzz.IntArray", std::nullopt};
    PrefsData::PrefsList<float> curve{"Fuzz.FloatList"};
    PrefsData::PrefsList<std::string> names{"Fuzz.StringList"};
    PrefsData::PrefsArray<Engine::Vector3> path{"Fuzz.Vector3Array", std::nullopt};

    // Every value in its preference text form, one line per variable.
    std::string Text() const {
        // The string goes in as it is, without Serialize.
        std::string out = PrefsData::Serialize(flag.value) + "\n" + PrefsData::Serialize(count.value) + "\n" +
                          PrefsData::Serialize(total.value) + "\n" + PrefsData::Serialize(volume.value) +
                          "\n" + name.value + "\n" + PrefsData::Serialize(offset.value) + "\n" +
                          PrefsData::Serialize(spot.value) + "\n" + PrefsData::Serialize(tint.value) + "\n";
        // An array that holds nothing is saved as one without cells.
        auto cells = [&out](const auto& cells) {
            // The count goes first, so lists of different lengths differ in the text even where
            // their joined cells would look alike. An empty list gives "0:", and one of two cells
            // gives "2:" followed by each cell and a bar.
            out += std::to_string(PrefsData::CellsOf(cells).size()) + ":";
            for (const auto& cell : PrefsData::CellsOf(cells)) out += PrefsData::Serialize(cell) + "|";
            out += "\n";
        };
        cells(slots.array);
        cells(curve.list);
        cells(names.list);
        cells(path.array);
        return out;
    }
    // Works through the common interface, so variables of different types share one loop.
    void ApplyAll() {
        for (PrefsData::IPrefsVar* v : std::initializer_list<PrefsData::IPrefsVar*>{
                 &flag, &count, &total, &volume, &name, &offset, &spot, &tint, &slots, &curve, &names, &path})
            v->Apply();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Start();
    // The raw input becomes the preference file; the reload that follows makes the store take it
    // up in place of what the previous input left in memory.
    Engine::PersistentFiles::WriteAllText(Engine::PreferenceStore::kFileName, Fuzz::Text(data, size));
    Engine::PreferenceStore::ReloadForTests();
    // The store's own typed reads of a few keys.
    for (const char* key : {"Fuzz.Int", "Fuzz.Float", "Fuzz.String"}) {
        // The results are dropped on purpose: the same key is read as each type, whatever its text
        // holds, just to run the conversions.
        Engine::PreferenceStore::HasKey(key);
        Engine::PreferenceStore::GetInt(key);
        Engine::PreferenceStore::GetFloat(key);
        Engine::PreferenceStore::GetString(key);
    }
    std::string before;
    {
        auto read = std::make_unique<Variables>();
        // Taken before anything is applied, so the later comparison is against what was read from
        // the input and not against what was written.
        before = read->Text();
        read->ApplyAll();
        if (!Engine::PreferenceStore::Save()) Fuzz::Fail("the preferences were not saved");
    }
    // Without this second reload the comparison could be answered from memory and would not test
    // the saved file.
    Engine::PreferenceStore::ReloadForTests();
    {
        // A fresh set of variables, so that no value is carried over from the first one.
        auto reread = std::make_unique<Variables>();
        const std::string after = reread->Text();
        if (after != before)
            Fuzz::Fail("the preferences read back differently:\n" + before + "---- became\n" + after);
    }
    // Leaves no preference file behind for the next input.
    Engine::PersistentFiles::Delete(Engine::PreferenceStore::kFileName);
    return 0;
}
