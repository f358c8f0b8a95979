/*
 * Moves a record's JSON text between memory and a save file. FromFile fills the text and its
 * source, IsWellFormed tests the text without building a record, and Serialize hands it to an
 * atomic write. Failures come back as an empty object or false rather than as exceptions.
 */
#include "Z_External/QuorvelFramework/Save/SerializedData.h"

#include "Engine/IO/PersistentFiles.h"
#include "Engine/Serialization/Json.h"
#include "Z_External/QuorvelFramework/Log.h"

namespace Quorvel::Save {

SerializedData SerializedData::FromFile(std::string_view fileName) {
    SerializedData data;
    // Asked first so that a save that was never written reads as "no data" without an error line.
    if (!Engine::PersistentFiles::Exists(fileName)) return data;
    auto text = Engine::PersistentFiles::ReadAllText(fileName);
    if (!text) return data;
    data.serializedData = std::move(*text);
    // Set only after the text was read. Without a full path the source stays empty, and
    // ReportUnreadable then prints "an empty source".
    if (auto path = Engine::PersistentFiles::FullPath(fileName)) data.source = path->string();
    return data;
}

bool SerializedData::IsWellFormed() const {
    if (!IsValid()) return false;
    const Engine::JsonParse parsed = Engine::JsonText::Parse(serializedData);
    // Valid JSON is not enough: the text [1,2] parses but is refused, because its root is not an
    // object.
    return parsed.ok() && parsed.value.is_object();
}

bool SerializedData::Serialize(std::string_view fileName, const std::function<bool()>& beforeReplace) const {
    if (Engine::PersistentFiles::WriteAtomic(fileName, serializedData, beforeReplace)) return true;
    const auto path = Engine::PersistentFiles::FullPath(fileName);
    Log::LogMsg(Log::MsgType::Error, "SerializedData",
                "Exception while writting to the file " + (path ? path->string() : std::string(fileName)) +
                    "[the file could not be written, see the PersistentFiles error above]");
    return false;
}

void SerializedData::ReportUnreadable(const std::string& typeName, const std::string& error) const {
    Log::LogMsg(Log::MsgType::Error, "SerializedData",
                "Unable to read a " + typeName + " from " + (source.empty() ? "an empty source" : source) +
                    ": " + error);
}

}  // namespace Quorvel::Save
