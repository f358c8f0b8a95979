#pragma once
// The JSON text of one record and where it came from: made from a record, or read from a save file.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "Engine/Reflection/TypeName.h"
#include "Engine/Serialization/JsonSerializer.h"

namespace Quorvel::Save {

class SerializedData {
public:
    std::string serializedData;  // empty: no data
    std::string source;          // "FromSaveData", the file's full path, or empty when no file was found
    // Made from a record: why its text would not read back (a value JSON cannot hold); empty when it would.
    std::string writeError;

    SerializedData() = default;
    // The record's compact JSON text.
    template <class T>
    explicit SerializedData(const T& record) : source("FromSaveData") {
        writeError = Engine::JsonSerializer::ToJson(record, serializedData).error;
    }
    // The whole text of a file of the persistent data folder; empty when there is no such file.
    static SerializedData FromFile(std::string_view fileName);

    bool IsValid() const { return !serializedData.empty(); }
    // Whether the text is a JSON object at all (a file cut short or scribbled over is not).
    bool IsWellFormed() const;

    // Writes the text atomically to a file of the persistent data folder; `beforeReplace` runs once the new
    // text is on disk, just before it takes the file's place. False, with an error line, when it failed.
    bool Serialize(std::string_view fileName, const std::function<bool()>& beforeReplace = {}) const;

    // The record the text describes; none when there is no text or it does not read as a T (logged).
    template <class T>
    std::unique_ptr<T> Unserialize() const {
        if (!IsValid()) return nullptr;
        auto record = std::make_unique<T>();
        const Engine::JsonResult read = Engine::JsonSerializer::FromJson(serializedData, *record);
        if (!read) {
            ReportUnreadable(Engine::TypeNameOf<T>(), read.error);
            return nullptr;
        }
        record->OnRead();
        return record;
    }

    std::string ToString() const { return "SerializedData:[Source:" + source + "]" + serializedData; }

private:
    void ReportUnreadable(const std::string& typeName, const std::string& error) const;
};

}  // namespace Quorvel::Save
