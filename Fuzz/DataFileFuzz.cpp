// Authored data files (scenes, templates, assets) and saved records, both read through the JSON reader.
#include <cstddef>
#include <cstdint>

#include "Engine/Core/Application.h"
#include "Engine/Data/DataFileReader.h"
#include "Engine/Serialization/JsonSerializer.h"
#include "Fuzz/FuzzRecords.h"
#include "Fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Start();
    const std::string_view text = Fuzz::Text(data, size);
    Engine::DataFileResult result = Engine::DataFileReader::Read(text, "Fuzz.json", "Fuzz");
    Fuzz::Record record;
    const Engine::JsonResult read = Engine::JsonSerializer::FromJson(text, record);
    {
        // Reading straight from the text gives what reading through the JSON library's tree gives.
        Fuzz::Record fromTree;
        Engine::JsonParse parsed = Engine::JsonText::Parse(text);
        const std::string treeError =
            parsed.ok() ? Engine::JsonSerializer::FromJsonValue(parsed.value, fromTree).error
                        : "malformed JSON: " + parsed.error;
        if (treeError != read.error ||
            Engine::JsonSerializer::ToJson(fromTree) != Engine::JsonSerializer::ToJson(record))
            Fuzz::Fail("a record read from the text differs from the record read from its JSON tree: " +
                       read.error + " / " + treeError);
    }
    if (read) {
        // What was read is written and read back the same.
        Fuzz::Record again;
        const std::string written = Engine::JsonSerializer::ToJson(record);
        if (!Engine::JsonSerializer::FromJson(written, again) ||
            Engine::JsonSerializer::ToJson(again) != written)
            Fuzz::Fail("a record read from JSON does not read back the same:\n" + written);
    }
    result = {};
    Engine::Application::Reset();
    return 0;
}
