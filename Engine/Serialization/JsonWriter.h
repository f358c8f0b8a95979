#pragma once
// Compact JSON text written straight from values, with no JSON value built first: byte for byte what
// JsonText::Dump gives for a value holding the same members in the same order (the same escaping, the
// same shortest float forms, invalid UTF-8 replaced).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

class JsonWriter {
public:
    std::string text;

    void Null() { Raw("null"); }
    void Bool(bool value) { Raw(value ? "true" : "false"); }
    void Int(std::int64_t value);
    void Unsigned(std::uint64_t value);
    // A non-finite value is written as null, as Dump writes it.
    void Float(float value);
    void String(std::string_view value);

    void BeginObject() { Open('{'); }
    void Key(std::string_view name) {
        Separate();
        String(name);
        text += ':';
    }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    // Before each cell of an array.
    void NextCell() { Separate(); }
    void EndArray() { Close(']'); }

    // A point the text can go back to, to leave out a cell written since.
    struct Mark {
        std::size_t size;
        bool first;
    };
    Mark Here() const { return {text.size(), first}; }
    void Rewind(Mark mark) {
        text.resize(mark.size);
        first = mark.first;
    }

private:
    void Raw(std::string_view piece) { text.append(piece); }
    void Separate() {
        if (!first) text += ',';
        first = false;
    }
    void Open(char bracket) {
        text += bracket;
        first = true;
    }
    void Close(char bracket) {
        text += bracket;
        first = false;
    }

    bool first = true;  // nothing written yet in the innermost open object or array
};

}  // namespace Engine
