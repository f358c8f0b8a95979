/*
 * Checks that two ways of reading JSON agree: straight from the text, and through a parsed tree
 * whose value is then read into the record. ExpectSameRead runs both on the same text, each from
 * an identical prefilled record, and compares the error, the record written back as text and the
 * logged messages. The tests therefore rarely state what a text should give; the tree path serves
 * as the reference. Inputs range from handwritten texts to deep, wide and damaged ones and files
 * from disk.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "Engine/Core/Console.h"
#include "Engine/Core/Transform.h"
#include "Engine/Serialization/JsonInput.h"
#include "Engine/Serialization/JsonSerializer.h"

namespace TextReadTests {

// Fast is 2, so reading the name "Fast" and reading its position in the list would give different
// values.
enum class Pace { Slow = 0, Fast = 2 };
BOOST_DESCRIBE_ENUM(Pace, Slow, Fast)
enum class Plain : std::uint8_t { A, B };  // no names

// A plain record without virtual functions, used as a value, in a list, in an optional and behind
// a unique_ptr.
struct Pocket {
    int gold = 0;
    std::vector<std::string> keys;
    std::optional<float> weight;
};
BOOST_DESCRIBE_STRUCT(Pocket, (), (gold, keys, weight))

struct Token {
    // The polymorphic base: lists and pointers of Token pick the class to create from "$type".
    virtual ~Token() = default;
    int stack = 1;
    BOOST_DESCRIBE_CLASS(Token, (), (stack), (), ())
};
struct Coin : Token {
    std::string mint;
    BOOST_DESCRIBE_CLASS(Coin, (Token), (mint), (), ())
};

// Gathers the field kinds under test in one record, so a single text can reach many readers. A
// field added here also has to be added to the describe list below to take part.
struct Everything {
    bool tutorial = false;
    int level = 0;
    std::int64_t playTime = 0;
    std::uint32_t seed = 0;
    std::uint64_t coins = 0;
    std::int16_t lives = 0;
    std::uint8_t tier = 0;
    float speed = 0.f;
    double distance = 0.0;
    std::string hero;
    Pace pace = Pace::Slow;
    Plain plain = Plain::A;
    Engine::Vector3 spot;
    Engine::Color tint;
    std::vector<int> levels;
    // vector<bool> packs its elements into bits and hands out proxies, so a reader cannot bind a
    // bool& to an element as it can with switches.
    std::vector<bool> flags;
    std::array<float, 3> weights{};
    std::array<bool, 2> switches{};
    std::vector<Pocket> pockets;
    std::optional<Pocket> spare;
    // Pocket is not polymorphic, so vault is read without a "$type", unlike tokens and lucky.
    std::unique_ptr<Pocket> vault;
    std::vector<std::unique_ptr<Token>> tokens;
    std::shared_ptr<Token> lucky;
    Engine::Ref<Engine::Transform> anchor;
    std::vector<std::vector<int>> grid;
};
BOOST_DESCRIBE_STRUCT(Everything, (),
                      (tutorial, level, playTime, seed, coins, lives, tier, speed, distance, hero, pace,
                       plain, spot, tint, levels, flags, weights, switches, pockets, spare, vault, tokens,
                       lucky, anchor, grid))

}  // namespace TextReadTests

ENGINE_REGISTER_TYPE(TextReadTests::Token, void, "Tests.TextRead.Token")
ENGINE_REGISTER_TYPE(TextReadTests::Coin, TextReadTests::Token, "Tests.TextRead.Coin")

namespace Engine {
namespace {

using namespace TextReadTests;

// What a read leaves behind, in a form that compares with ==. Everything has no such operator
// here, so the record is kept as its JSON text.
struct Outcome {
    std::string error;
    std::string record;  // the record as written after the read
    std::vector<std::string> log;
};

// Gives fields values that differ from their defaults, so the comparison also sees what a read
// leaves alone, replaces or half fills. Both paths have to start from this same state, or
// differences would say nothing about the readers.
Everything Prefilled() {
    Everything e;
    e.level = 9, e.hero = "kept", e.levels = {7, 7}, e.weights = {1, 2, 3}, e.switches = {true, true};
    e.vault = std::make_unique<Pocket>();
    e.vault->gold = 5;
    e.spare = Pocket{3, {"k"}, 1.5f};
    e.tokens.push_back(std::make_unique<Coin>());
    return e;
}

// Straight from the text, or through the JSON tree the library builds from it.
Outcome Read(const std::string& text, bool direct) {
    // Has to exist before the read so that messages about skipped entries land in the log.
    ConsoleCapture console;
    Everything record = Prefilled();
    JsonResult result;
    if (direct) {
        result = JsonSerializer::FromJson(text, record);
    } else {
        JsonParse parsed = JsonText::Parse(text);
        // The prefix is added by hand because error texts are compared in full, and the direct
        // path reports parse failures with it.
        result = parsed.ok() ? JsonSerializer::FromJsonValue(parsed.value, record)
                             : JsonResult{"malformed JSON: " + parsed.error};
    }
    // The record is written before the log is copied, so messages from that write are part of the
    // log on both paths.
    Outcome outcome{result.error, JsonSerializer::ToJson(record), {}};
    for (const ConsoleLine& line : console.lines()) outcome.log.push_back(line.message);
    return outcome;
}

// The reads log skipped entries: kept off stderr.
class JsonTextRead : public ::testing::Test {
protected:
    void SetUp() override { Console::SetStderrEnabled(false); }
    void TearDown() override { Console::SetStderrEnabled(true); }
};

void ExpectSameRead(const std::string& text) {
    // Cuts the trace at 300 characters, as some texts here hold thousands of numbers.
    SCOPED_TRACE(text.size() > 300 ? text.substr(0, 300) + "..." : text);
    // The direct reader never takes a text the library refuses.
    if (detail::JsonTape().Build(text)) {
        EXPECT_TRUE(JsonText::Parse(text).ok());
    }
    const Outcome tree = Read(text, false);
    const Outcome direct = Read(text, true);
    EXPECT_EQ(direct.error, tree.error);
    EXPECT_EQ(direct.record, tree.record);
    EXPECT_EQ(direct.log, tree.log);
}

TEST_F(JsonTextRead, ReadsWhatTheTreeReadsForEveryKindOfFieldAndEveryFault) {
    // Texts read straight from the text, without a tree: every kind of field, and values of the wrong kind.
    const std::string direct[] = {
        R"({"tutorial":true,"level":-4,"playTime":123456789012,"seed":4000000000,"coins":18446744073709551615,)"
        R"("lives":-3,"tier":255,"speed":0.15,"distance":1234.5,"hero":"Ayla","pace":"Fast","plain":1,)"
        R"("spot":{"x":1.5,"y":-2,"z":3e2},"tint":{"r":1,"g":0.5,"b":0.25,"a":1},"levels":[1,2,3],)"
        R"("flags":[true,false,true],"weights":[0.5,1,-2.5],"switches":[false,true],)"
        R"("pockets":[{"gold":1,"keys":["a","b"],"weight":null},{"gold":2,"weight":2.5}],)"
        R"("spare":null,"vault":{"gold":9},"tokens":[{"$type":"Tests.TextRead.Coin","stack":3,"mint":"x"},)"
        R"({"$type":"Token"}],"lucky":{"$type":"Coin","mint":"y"},"anchor":{"object":"A"},"grid":[[1],[],[2,3]]})",
        R"({})",
        " \t\r\n{ \"level\" : 3 , \"hero\" : \"a\" } \n",
        "\xEF\xBB\xBF{\"level\":3}",
        // strings: escapes, surrogate pairs, UTF-8 of every length, embedded zero
        R"({"hero":"q\" b\\ s\/ \b\f\n\r\t \u00e9 \u20AC \ud834\udd1e \u0000 end"})",
        "{\"hero\":\"\xC3\xA9 \xE2\x82\xAC \xF0\x9D\x84\x9E \x7F\"}",
        R"({"pace":"Fast\u0000junk"})",
        R"({"pockets":[{"keys":["\u0041\u00DF"]}],"tokens":[{"$type":"Tests.TextRead.\u0043oin"}]})",
        // numbers at and past the ends of their fields and of the text's forms
        R"({"level":2147483647,"lives":-32768,"tier":0,"seed":4294967295})",
        R"({"level":2147483648})",
        R"({"lives":32768})",
        R"({"tier":-1})",
        R"({"tier":2.5})",
        R"({"playTime":-9223372036854775808,"coins":0})",
        R"({"playTime":-9223372036854775809})",
        R"({"coins":18446744073709551616})",
        R"({"coins":1e19,"playTime":-0,"level":-0.0,"seed":3e9})",
        R"({"speed":1e-45,"distance":-1e-50,"level":1E+2})",
        R"({"speed":3.4028235e38,"distance":1.17549435e-38})",
        R"({"speed":0.1000000000000000055511151231257827021181583404541015625})",
        R"({"speed":123456789012345678901234567890})",
        R"({"plain":"A","pace":"Sleepy"})",
        R"({"pace":4294967299})",
        // wrong kinds: the first error wins, later fields are still read
        R"({"level":"x","hero":3,"tutorial":1,"levels":{},"spot":[],"speed":"f","seed":2})",
        R"({"weights":[1,2],"switches":[1,true],"flags":[1,"x",true],"pockets":[5,{"gold":"g"}]})",
        R"({"vault":[],"spare":3,"tokens":[1,{"stack":2},{"$type":7},{"$type":"Nope"},{"$type":"Coin","stack":"s"}]})",
        R"({"lucky":{"$type":"Tests.TextRead.Token","stack":4},"tokens":null})",
        R"({"grid":[[1,"a"],[true]],"anchor":5})",
        R"([1,2,3])",
        R"("text")",
        R"(null)",
        R"(12)",
    };
    for (const std::string& text : direct) {
        // Without this, a text that Build turns down would go through the tree on both sides, and
        // the comparison would prove nothing. Build looks at the form of the text and not at the
        // fields, so [1,2,3] passes here although it is no record.
        EXPECT_TRUE(detail::JsonTape().Build(text)) << text;
        ExpectSameRead(text);
    }
    // Texts that take the tree or fail to parse.
    const std::string others[] = {
        R"({"speed":3.4028236e38})",
        R"({"speed":1e39})",
        R"({"speed":-1e39})",
        // repeated members: the tree keeps the last value at the first place
        R"({"level":1,"level":"bad","hero":"h","level":2})",
        R"({"spot":{"x":1},"spot":{"y":2}})",
        R"({"tokens":[{"$type":"Nope"}],"tokens":[]})",
        R"({"pockets":[{"gold":1,"gold":2}]})",
        // escaped member names
        R"({"le\u0076el":4})",
        R"({"\u006Cevel":4,"level":5})",
        // malformed
        "",
        " ",
        "{",
        R"({"level":})",
        R"({"level":1,})",
        R"({"levels":[1,2,]})",
        R"({"level":01})",
        R"({"level":1.})",
        R"({"level":.5})",
        R"({"level":-})",
        R"({"level":1e})",
        R"({"level":+1})",
        R"({"level":1}x)",
        R"({"level":1}{})",
        R"({"hero":"a"b"})",
        R"({"hero":truex})",
        R"({"hero":nul})",
        R"({'hero':1})",
        R"({"hero":"\x"})",
        R"({"hero":"\u12"})",
        R"({"hero":"\ud834"})",
        R"({"hero":"\ud834\u0041"})",
        R"({"hero":"\udd1e"})",
        "{\"hero\":\"tab\there\"}",
        "{\"hero\":\"\xC0\xAF\"}",
        "{\"hero\":\"\xED\xA0\x80\"}",
        "{\"hero\":\"\xF4\x90\x80\x80\"}",
        "{\"hero\":\"\xE2\x82\"}",
        "{\"hero\":\"\xFF\"}",
        "\xEF\xBB{}",
        std::string("{\"level\":1}\0", 12),
        R"({"hero":"unterminated)",
        R"(/* comment */ {})",
    };
    // Build's answer is not asserted for these, just that the outcomes match. With "level" given
    // as 1, "bad" and 2, the tree keeps only 2, so no error about "bad" may appear; a reader that
    // applied each member as it came would report one.
    for (const std::string& text : others) ExpectSameRead(text);
}

TEST_F(JsonTextRead, DeepAndWideTextsReadAsTheTreeReadsThem) {
    // Nesting at the parser's bound and one past it, in a field and in an unknown member.
    for (const int depth : {JsonText::kMaxDepth - 1, JsonText::kMaxDepth, JsonText::kMaxDepth + 1}) {
        // The object around the arrays counts as one level, hence depth - 1 brackets: a depth of 4
        // gives {"grid":[[[]]]}.
        const std::string nested = std::string(depth - 1, '[') + std::string(depth - 1, ']');
        ExpectSameRead(R"({"grid":)" + nested + "}");
        // A member that matches no field is skipped, but its nesting still has to count against
        // the bound.
        ExpectSameRead(R"({"unknown":)" + nested + "}");
    }
    // An object with many members, once with a repeat far from its first use.
    std::string wide = "{";
    // None of m0 to m199 is a field of Everything. The text ends in a comma, so each use below
    // supplies the last member and the closing brace.
    for (int i = 0; i < 200; ++i) wide += "\"m" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    ExpectSameRead(wide + "\"level\":1}");
    // Repeats m7 after 192 other members, so a search for repeats limited to near neighbours would
    // miss it.
    ExpectSameRead(wide + "\"m7\":1}");
    // A long list.
    std::string list = R"({"levels":[)";
    // Spreads the values over both signs without a random source, so a failure repeats: i = 0
    // gives -50000 and i = 1 gives -42081. The largest product, 4999 * 7919, still fits int.
    for (int i = 0; i < 5000; ++i) list += std::to_string(i * 7919 % 100003 - 50000) + ",";
    ExpectSameRead(list + "1]}");
}

// Every byte of a written record cut short or changed: damaged save files read as the tree reads them.
TEST_F(JsonTextRead, DamagedRecordsReadAsTheTreeReadsThem) {
    // Fills the record so that the text holds escapes, multi-byte characters, nested lists,
    // exponents or fractions and typed entries, giving each kind of damage something to hit.
    Everything full = Prefilled();
    full.hero = "h\xC3\xA9ro \"q\"";
    full.flags = {true, false};
    full.pockets = {{1, {"a", "b"}, 2.5f}, {}};
    // Prefilled already holds a Coin, so the list now has both classes.
    full.tokens.push_back(std::make_unique<Token>());
    full.lucky = std::make_shared<Coin>();
    full.grid = {{1, 2}, {}};
    // 1ull << 63 is 9223372036854775808, one more than a signed 64-bit integer can hold.
    full.speed = 0.15f, full.distance = -1e-3, full.coins = 1ull << 63, full.playTime = -5;
    const std::string text = JsonSerializer::ToJson(full);
    // The undamaged text has to agree first, otherwise the failures below would not point to the
    // damage.
    ExpectSameRead(text);
    // Characters that open or end strings, break structure, extend numbers or belong nowhere;
    // '\x80' is a UTF-8 continuation byte, which is invalid without a lead byte.
    const char replacements[] = {'"', '\\', ',', '}', ']', '0', 'e', 'x', '\x80'};
    // Each position gives ten comparisons, one cut and nine replacements, so the running time
    // grows with the square of the record's length. Position 0 yields the empty text.
    for (std::size_t at = 0; at < text.size(); ++at) {
        ExpectSameRead(text.substr(0, at));
        for (const char c : replacements) {
            std::string damaged = text;
            damaged[at] = c;
            ExpectSameRead(damaged);
        }
    }
}

// The save and data fixtures the fuzzers start from.
TEST_F(JsonTextRead, FuzzSeedsReadAsTheTreeReadsThem) {
    // Built from a directory fixed at compile time, so the test does not depend on the working
    // directory.
    const std::filesystem::path seeds = std::filesystem::path(VANDREL_TESTS_DIR) / ".." / "Fuzz" / "seeds";
    int files = 0;
    for (const char* folder : {"save", "datafile", "levelasset"}) {
        for (const auto& entry : std::filesystem::directory_iterator(seeds / folder)) {
            // Binary mode keeps the bytes as stored; text mode could translate line endings on
            // some platforms.
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            ExpectSameRead(bytes.str());
            ++files;
        }
    }
    // Empty folders would otherwise let the test pass without comparing anything.
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace Engine
