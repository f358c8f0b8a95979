// Data costs: building and instantiating a 200-object template, and a 100 KB save record through JSON
// (written beside a hand-made direct writer of the same text; read straight from the text beside the read
// through a JSON tree and the JSON library's own parses of the same text).
#include <benchmark/benchmark.h>

#include <charconv>

#include "Engine/Core/Application.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Data/DataFileReader.h"
#include "Engine/Serialization/JsonSerializer.h"

namespace BenchData {

// The component that each leaf of the generated template carries. Its field names are the keys
// that TemplateText writes under "fields", so renaming one means changing both. The two references
// make a load and a copy resolve links within the tree, and the string and the vector give each
// crate members that own memory.
class Crate : public Engine::Behaviour {
public:
    int weight = 1;
    float wear = 0.f;
    std::string label;
    Engine::Ref<Engine::Transform> lid;
    Engine::Ref<Engine::GameObject> parent;
    std::vector<Engine::Vector3> marks;
    // Only the members listed here are visible to reflection, so a new field has to be added to
    // this list as well as declared.
    BOOST_DESCRIBE_CLASS(Crate, (Engine::Behaviour), (weight, wear, label, lid, parent, marks), (), ())
};

// One entry of the save record. BigRecord fills it by position, so the order of the members
// matters there: key, grid cell, paid amounts, text.
struct Cell {
    int constructionKey = -1;
    Engine::Vector2Int cell;
    std::vector<int> paid;
    std::string keyId;
};
// This has to stay in the namespace of the struct, where argument-dependent lookup finds the
// description. HandWriter::Record writes the keys in this same order, and its text is compared
// with the serializer's.
BOOST_DESCRIBE_STRUCT(Cell, (), (constructionKey, cell, paid, keyId))

struct LevelRecord {
    int dataVersion = 2;
    std::vector<Cell> cells;
    std::vector<Engine::Vector3> path;
};
// The order here is again the one HandWriter::Record follows: dataVersion, cells, path.
BOOST_DESCRIBE_STRUCT(LevelRecord, (), (dataVersion, cells, path))

}  // namespace BenchData

// The string is the name TemplateText gives as the component's "type"; the two must stay equal.
ENGINE_REGISTER_TYPE(BenchData::Crate, Engine::Behaviour, "Bench.Crate")

namespace {

using namespace Engine;

// Root + 199 descendants, 10 to a branch, each with a crate that refers inside the tree.
std::string TemplateText() {
    Json root = Json::object();
    root["name"] = "Stack";
    Json branches = Json::array();
    // Counts the objects so far, starting with the root. A full branch adds 10, so 19 branches
    // bring it to 191; the twentieth makes 192 and has room for 8 leaves, which ends both loops at
    // exactly 200. That gives 20 branches and 179 leaves, and only the leaves carry a crate.
    int made = 1;
    for (int b = 0; made < 200; ++b) {
        Json branch = {{"name", "Branch" + std::to_string(b)}};
        Json leaves = Json::array();
        const std::string branchPath = "Stack/Branch" + std::to_string(b);
        ++made;
        for (int l = 0; l < 9 && made < 200; ++l, ++made) {
            // "lid" names the leaf's own branch and "parent" the root, both by path from the
            // root's name. Leaf 4 of branch 3 thus gets weight 4, lid "Stack/Branch3" and parent
            // "Stack".
            Json crate = {{"type", "Bench.Crate"},
                          {"fields",
                           {{"weight", l},
                            {"wear", 0.25f},
                            {"label", "crate"},
                            {"lid", {{"object", branchPath}}},
                            {"parent", {{"object", "Stack"}}},
                            {"marks", Json::array({Json{{"x", 1}, {"y", 2}, {"z", 3}}})}}}};
            // Json::array is spelled out because a bare braced list leaves the JSON library to
            // choose between an array and an object; here a list of one component must stay an
            // array.
            leaves.push_back({{"name", "Leaf" + std::to_string(l)},
                              {"transform", {{"position", {{"x", l}, {"y", b}, {"z", 0}}}}},
                              {"components", Json::array({crate})}});
        }
        branch["children"] = leaves;
        branches.push_back(branch);
    }
    root["children"] = branches;
    return JsonText::Dump(Json{{"template", root}});
}

// Times the whole round: parsing the text, building the template, copying it and destroying both.
// The text is made once, outside the loop.
void LoadAndInstantiateTemplate(benchmark::State& state) {
    Console::SetStderrEnabled(false);
    const std::string text = TemplateText();
    for (auto _ : state) {
        DataFileResult loaded = DataFileReader::Read(text, "Stack.json", "Stack");
        GameObject& copy = Instantiate(*loaded.roots.front());
        benchmark::DoNotOptimize(&copy);
        // Both trees go within the iteration. Left alive, they would add 400 objects each time
        // round and later iterations would run in an ever larger world.
        DestroyImmediate(copy);
        DestroyImmediate(loaded.roots.front());
    }
    state.counters["objects"] = 200;
    Application::Reset();
}
BENCHMARK(LoadAndInstantiateTemplate)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// The same copy and destroy as above without the read, so the difference between the two results
// is the cost of loading and destroying the template. The template is read once and stays alive
// until the closing Reset.
void InstantiateLoadedTemplate(benchmark::State& state) {
    Console::SetStderrEnabled(false);
    DataFileResult loaded = DataFileReader::Read(TemplateText(), "Stack.json", "Stack");
    for (auto _ : state) {
        GameObject& copy = Instantiate(*loaded.roots.front());
        benchmark::DoNotOptimize(&copy);
        DestroyImmediate(copy);
    }
    Application::Reset();
}
BENCHMARK(InstantiateLoadedTemplate)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// Builds the same record on each call, so the read and write benchmarks all work on equal data.
// Cell 1000, for example, gets key 1000, cell (30, 10) from 1000 % 97 and 1000 / 97, paid {1000,
// 2000, 3} and "Cell_1000"; path point 3 is (1.5, 0.15, -0.75). dataVersion keeps its default of
// 2.
BenchData::LevelRecord BigRecord() {
    BenchData::LevelRecord record;
    for (int i = 0; i < 1100; ++i)
        record.cells.push_back({i, {i % 97, i / 97}, {i, i * 2, 3}, "Cell_" + std::to_string(i)});
    for (int i = 0; i < 300; ++i) record.path.push_back({i * 0.5f, 0.15f, -i * 0.25f});
    return record;
}

void WriteRecord100KB(benchmark::State& state) {
    const BenchData::LevelRecord record = BigRecord();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = JsonSerializer::ToJson(record);
        // The record does not change, so the size of the last text stands for every iteration in
        // the byte totals below.
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["KB"] = static_cast<double>(bytes) / 1024.0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(WriteRecord100KB)->Unit(benchmark::kMicrosecond);

// The reference for the record write: the same record written by hand straight into a string, with the
// JSON library's own number formatting and string escaping, as a direct stream writer would.
class HandWriter {
public:
    std::string text;

    // to_chars writes no terminating zero and returns the end of the digits, so the text is
    // appended as a range. The longest long long takes 20 characters, which fits the buffer.
    void Int(long long v) {
        char buffer[24];
        text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
    }
    // The library's formatter needs a finite value and keeps a fraction on whole numbers, so 1 is
    // written as 1.0. std::to_chars would write 1, and the comparison with the serializer's text
    // would fail.
    void Float(float v) {
        char buffer[64];
        text.append(buffer, nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, v));
    }
    void String(const std::string& v) {
        text += '"';
        text += v;  // the record's texts need no escaping
        text += '"';
    }
    // Writes the colon too, but no comma: the caller places the separators. The name goes in
    // unescaped.
    void Key(const char* name) {
        text += '"';
        text += name;
        text += "\":";
    }
    // Inside the class this method hides the type of the same name, so the parameter type has to
    // stay qualified.
    void Vector2Int(const Engine::Vector2Int& v) {
        text += "{\"x\":";
        Int(v.x);
        text += ",\"y\":";
        Int(v.y);
        text += '}';
    }
    void Vector3(const Engine::Vector3& v) {
        text += "{\"x\":";
        Float(v.x);
        text += ",\"y\":";
        Float(v.y);
        text += ",\"z\":";
        Float(v.z);
        text += '}';
    }
    void Record(const BenchData::LevelRecord& record) {
        text += '{';
        Key("dataVersion");
        Int(record.dataVersion);
        text += ',';
        Key("cells");
        text += '[';
        for (std::size_t i = 0; i < record.cells.size(); ++i) {
            const BenchData::Cell& cell = record.cells[i];
            // The comma goes before each element except the first, so an empty list comes out as
            // [] and no comma trails.
            if (i) text += ',';
            text += '{';
            Key("constructionKey");
            Int(cell.constructionKey);
            text += ',';
            Key("cell");
            Vector2Int(cell.cell);
            text += ',';
            Key("paid");
            text += '[';
            for (std::size_t p = 0; p < cell.paid.size(); ++p) {
                if (p) text += ',';
                Int(cell.paid[p]);
            }
            text += "],";
            Key("keyId");
            String(cell.keyId);
            text += '}';
        }
        text += "],";
        Key("path");
        text += '[';
        for (std::size_t i = 0; i < record.path.size(); ++i) {
            if (i) text += ',';
            Vector3(record.path[i]);
        }
        text += "]}";
    }
};

// Compares the two writers once, untimed, before measuring. Byte-for-byte equal text is what makes
// this time comparable with WriteRecord100KB.
void WriteRecord100KBByHand(benchmark::State& state) {
    const BenchData::LevelRecord record = BigRecord();
    {
        HandWriter check;
        check.Record(record);
        if (check.text != JsonSerializer::ToJson(record)) {
            state.SkipWithError("the hand writer and the serializer disagree");
            return;
        }
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        // A new writer each time starts with an empty string, so the growth of the text is part of
        // the measured time, as it is for a string returned by the serializer.
        HandWriter writer;
        writer.Record(record);
        bytes = writer.text.size();
        benchmark::DoNotOptimize(writer.text.data());
    }
    state.counters["KB"] = static_cast<double>(bytes) / 1024.0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(WriteRecord100KBByHand)->Unit(benchmark::kMicrosecond);

// Checks the round trip before timing: the text must read without error and, written again, give
// the same text. A reader that dropped or altered a described field would otherwise show up only
// as a faster time.
void ReadRecord100KB(benchmark::State& state) {
    const std::string text = JsonSerializer::ToJson(BigRecord());
    {
        BenchData::LevelRecord back;
        if (!JsonSerializer::FromJson(text, back) || JsonSerializer::ToJson(back) != text) {
            state.SkipWithError("the record does not read back as written");
            return;
        }
    }
    for (auto _ : state) {
        // A fresh record each time, so the vectors start empty and their filling is measured, not
        // the reuse of earlier storage.
        BenchData::LevelRecord back;
        JsonResult result = JsonSerializer::FromJson(text, back);
        benchmark::DoNotOptimize(result);
    }
    state.counters["KB"] = static_cast<double>(text.size()) / 1024.0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ReadRecord100KB)->Unit(benchmark::kMicrosecond);

// The read through a JSON tree: the text parsed into the library's tree, the record read from the tree.
void ReadRecord100KBThroughTree(benchmark::State& state) {
    const std::string text = JsonSerializer::ToJson(BigRecord());
    for (auto _ : state) {
        BenchData::LevelRecord back;
        // The tree is built and freed inside the iteration, so both count. Subtracting
        // ParseRecord100KB's time leaves roughly the step from tree to record.
        JsonParse parsed = JsonText::Parse(text);
        JsonResult result = JsonSerializer::FromJsonValue(parsed.value, back);
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ReadRecord100KBThroughTree)->Unit(benchmark::kMicrosecond);

// The reference for the direct read: the library's SAX parse of the same text into a handler that keeps
// nothing.
struct NullHandler {
    // Counts the callbacks so that the parse has a visible result. One cell raises 19: four for
    // its two pairs of braces, two for the brackets of paid, six keys, six integers and one
    // string.
    std::size_t events = 0;
    // A SAX callback returns true to go on and false to stop the parse. The incremented count is
    // not zero, so the parse continues.
    bool null() { return ++events != 0; }
    bool boolean(bool) { return ++events != 0; }
    bool number_integer(Json::number_integer_t) { return ++events != 0; }
    bool number_unsigned(Json::number_unsigned_t) { return ++events != 0; }
    bool number_float(Json::number_float_t, const std::string&) { return ++events != 0; }
    bool string(std::string&) { return ++events != 0; }
    bool binary(Json::binary_t&) { return ++events != 0; }
    bool start_object(std::size_t) { return ++events != 0; }
    bool key(std::string&) { return ++events != 0; }
    bool end_object() { return ++events != 0; }
    bool start_array(std::size_t) { return ++events != 0; }
    bool end_array() { return ++events != 0; }
    // Returning false ends the parse at the first error, and sax_parse then returns false.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }
};

void SaxParseRecord100KB(benchmark::State& state) {
    const std::string text = JsonSerializer::ToJson(BigRecord());
    for (auto _ : state) {
        NullHandler handler;
        // The handler is matched by its member functions, not by a base class, so the full set of
        // callbacks has to be present even though this text has no null, boolean or binary values.
        const bool ok = Json::sax_parse(text.begin(), text.end(), &handler);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(handler.events);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(SaxParseRecord100KB)->Unit(benchmark::kMicrosecond);

// The parse alone, the part of the read through a tree that builds the JSON tree.
void ParseRecord100KB(benchmark::State& state) {
    const std::string text = JsonSerializer::ToJson(BigRecord());
    for (auto _ : state) {
        JsonParse parsed = JsonText::Parse(text);
        benchmark::DoNotOptimize(parsed.value);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ParseRecord100KB)->Unit(benchmark::kMicrosecond);

}  // namespace
