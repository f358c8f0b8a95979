/*
 * Exercises JsonSerializer in both directions on small described records: ToJson output is
 * compared with exact literal text, and FromJson is run on literals or on text ToJson has just
 * written. The structs at the top only supply field kinds; their described member order, base
 * first, decides the order of the text, and the registered names decide what "$type" holds.
 * FromJson fills an object the caller already owns, so the state before a read matters and several
 * tests set it on purpose. Problems surface in two ways: a wrong value makes the result false with
 * an error text, while a list entry that cannot be handled is dropped with a console error and the
 * call goes on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

#include "Engine/Core/Console.h"
#include "Engine/Serialization/JsonSerializer.h"

namespace SaveTests {

// The gap between 0 and 3 separates the value from the position: Angry has to be written as 3, and
// an index would give 1.
enum class Mood { Calm = 0, Angry = 3 };
BOOST_DESCRIBE_ENUM(Mood, Calm, Angry)

struct Record {
    // The virtual destructor makes Record polymorphic, yet a record passed directly is written
    // without "$type", as the first test's expected text shows.
    virtual ~Record() = default;
    // Stays -1 when the text has no dataVersion, which tells such a text apart from one that
    // states a version of 0 or more.
    int dataVersion = -1;
    BOOST_DESCRIBE_CLASS(Record, (), (dataVersion), (), ())
};

struct Small : Record {
    float x = 0.15f;
    BOOST_DESCRIBE_CLASS(Small, (Record), (x), (), ())
};

// One wide signed, one unsigned and one double field, so range checks can be tried at the limits
// of different types.
struct Numbers {
    std::int64_t big = 0;
    unsigned small = 0;
    double precise = 0;
};
BOOST_DESCRIBE_STRUCT(Numbers, (), (big, small, precise))

struct Texts {
    // Strings, floats and both 64-bit integer kinds, alone and in lists, for comparing the direct
    // text with a dumped tree.
    std::string text;
    float number = 0;
    std::int64_t whole = 0;
    std::uint64_t count = 0;
    std::vector<float> numbers;
    std::vector<std::string> words;
};
BOOST_DESCRIBE_STRUCT(Texts, (), (text, number, whole, count, numbers, words))

struct Slot {
    std::string label;
    Engine::Vector2Int cell;
};
BOOST_DESCRIBE_STRUCT(Slot, (), (label, cell))

struct Level : Record {
    float x = 0.f;
    Mood mood = Mood::Calm;
    std::vector<Slot> slots;
    Engine::Vector3 position;
    Engine::Quaternion rotation;
    // Starts at ones rather than zeros, so a tint set to zeros before a read shows whether the
    // reader put the default back.
    Engine::Color tint{1, 1, 1, 1};
    std::vector<int> counts;
    bool flag = false;
    // An empty optional is still written, as null, so the member does not vanish from the text.
    std::optional<Slot> spare;
    BOOST_DESCRIBE_CLASS(Level, (Record), (x, mood, slots, position, rotation, tint, counts, flag, spare), (),
                         ())
};

struct Item {
    virtual ~Item() = default;
    int stackCount = 1;
    BOOST_DESCRIBE_CLASS(Item, (), (stackCount), (), ())
};
struct KeyItem : Item {
    std::string keyId;
    Mood keyType = Mood::Calm;
    BOOST_DESCRIBE_CLASS(KeyItem, (Item), (keyId, keyType), (), ())
};
struct GearItem : Item {
    std::string gear;
    BOOST_DESCRIBE_CLASS(GearItem, (Item), (gear), (), ())
};
struct StrayItem : Item {  // described but never registered
    int junk = 0;
    BOOST_DESCRIBE_CLASS(StrayItem, (Item), (junk), (), ())
};
// Holds entries through base pointers with two kinds of ownership. The pointer type says only
// Item, so the text has to carry the class in "$type" for a read to create the right one.
struct Bag {
    std::vector<std::unique_ptr<Item>> items;
    std::shared_ptr<Item> favourite;
};
BOOST_DESCRIBE_STRUCT(Bag, (), (items, favourite))

}  // namespace SaveTests

// The string is the full name that appears as "$type". Each derived class names Item as its base,
// and the root names void; the polymorphic test expects entries of a class left out here to be
// skipped.
ENGINE_REGISTER_TYPE(SaveTests::Item, void, "Tests.Save.Item")
ENGINE_REGISTER_TYPE(SaveTests::KeyItem, SaveTests::Item, "Tests.Save.KeyItem")
ENGINE_REGISTER_TYPE(SaveTests::GearItem, SaveTests::Item, "Tests.Save.GearItem")

namespace Engine {
namespace {

using namespace SaveTests;

TEST(JsonSerializer, WritesCompactTextInDeclarationOrderBaseFirstWithShortestFloats) {
    Small small;
    small.dataVersion = 2;
    // 0.15f widened to double would print as 0.15000000596046448, so this fails if floats are
    // formatted as doubles.
    EXPECT_EQ(JsonSerializer::ToJson(small), R"({"dataVersion":2,"x":0.15})");

    Level level;
    level.dataVersion = 2;
    level.mood = Mood::Angry;
    level.position = {1.5f, -2, 0.1f};
    level.slots = {{"a", {3, -4}}};
    // Whole floats keep ".0" while integers do not: position.y is -2.0 but cell.y is -4. The
    // untouched rotation shows its default of w = 1, and the empty list and empty optional appear
    // as [] and null.
    EXPECT_EQ(JsonSerializer::ToJson(level),
              R"({"dataVersion":2,"x":0.0,"mood":3,"slots":[{"label":"a","cell":{"x":3,"y":-4}}],)"
              R"("position":{"x":1.5,"y":-2.0,"z":0.1},"rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},)"
              R"("tint":{"r":1.0,"g":1.0,"b":1.0,"a":1.0},"counts":[],"flag":false,"spare":null})");
}

TEST(JsonSerializer, RoundTripsEveryKindOfField) {
    struct Case {
        const char* name;
        std::function<void(Level&)> fill;
    };
    const Case cases[] = {
        {"defaults", [](Level&) {}},
        {"version and float", [](Level& l) { l.dataVersion = 7, l.x = 3.14159f; }},
        {"enum", [](Level& l) { l.mood = Mood::Angry; }},
        {"nested list",
         [](Level& l) {
             // Covers an empty label and one with multi-byte UTF-8 beside a plain one.
             l.slots = {{"one", {1, 2}}, {"", {-7, 0}}, {"ü ✓", {9, 9}}};
         }},
        {"value types",
         [](Level& l) {
             l.position = {1e-7f, 123456.7f, -0.5f};
             l.rotation = {0.5f, 0.5f, 0.5f, 0.5f};
             l.tint = {0.2f, 0.4f, 0.6f, 0.8f};
         }},
        {"int list and bool",
         [](Level& l) {
             // 2147483647 is the largest int; a detour through float would turn it into
             // 2147483648.
             l.counts = {0, -1, 2147483647}, l.flag = true;
         }},
        {"optional record",
         [](Level& l) {
             l.spare = Slot{"spare", {4, 5}};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level original;
        c.fill(original);
        const std::string text = JsonSerializer::ToJson(original);
        // A fresh Level, so a value that matches the original can only have come from the text or
        // from a default.
        Level back;
        ASSERT_TRUE(JsonSerializer::FromJson(text, back)) << text;
        // Comparing texts covers the described fields without an equality operator. It would still
        // pass if the writer dropped a field, since both texts would lack it, so a few members are
        // also compared directly.
        EXPECT_EQ(JsonSerializer::ToJson(back), text);
        EXPECT_EQ(back.x, original.x);
        EXPECT_EQ(back.slots.size(), original.slots.size());
        EXPECT_EQ(back.spare.has_value(), original.spare.has_value());
    }
}

TEST(JsonSerializer, MissingMembersKeepDefaultsAndUnknownMembersAreIgnored) {
    Level level;
    // Differs from the default of ones: a reader that reset absent fields before filling them
    // would fail the tint check below.
    level.tint = {0, 0, 0, 0};
    ASSERT_TRUE(JsonSerializer::FromJson(R"({"x":2,"somethingNew":{"a":[1,2]},"position":{"y":5}})", level));
    EXPECT_EQ(level.dataVersion, -1) << "a text without dataVersion reads as version -1";
    EXPECT_EQ(level.x, 2.f);
    EXPECT_EQ(level.position, (Vector3{0, 5, 0})) << "missing components keep theirs too";
    EXPECT_EQ(level.tint, (Color{0, 0, 0, 0}));
}

TEST(JsonSerializer, EnumsReadFromNumbersOrNames) {
    // One object serves the three reads, so the second has to overwrite Angry with Calm rather
    // than find Calm already there.
    Level level;
    ASSERT_TRUE(JsonSerializer::FromJson(R"({"mood":"Angry"})", level));
    EXPECT_EQ(level.mood, Mood::Angry);
    ASSERT_TRUE(JsonSerializer::FromJson(R"({"mood":0})", level));
    EXPECT_EQ(level.mood, Mood::Calm);
    // Only described enumerator names are accepted; an unknown one fails the read instead of
    // falling back to 0.
    EXPECT_FALSE(JsonSerializer::FromJson(R"({"mood":"Sleepy"})", level));
}

TEST(JsonSerializer, BadTextGivesAnErrorValueNamingTheField) {
    struct Case {
        const char* text;
        // Matched as a substring, so the wording around it is free to vary. Nested fields are
        // named by path: a bad x in the first slot's cell is 'slots[0].cell.x'.
        const char* fragment;
    };
    const Case cases[] = {
        {R"({"x":)", "malformed JSON"},
        {"", "malformed JSON"},
        {R"({"x":"fast"})", "field 'x': expected a number, got a string"},
        {R"({"slots":[{"cell":{"x":1.5}}]})", "field 'slots[0].cell.x': expected an integer"},
        {R"({"counts":{}})", "field 'counts': expected an array, got an object"},
        {R"([1,2])", "expected an object, got an array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Level level;
        JsonResult result = JsonSerializer::FromJson(c.text, level);
        EXPECT_FALSE(result);
        EXPECT_NE(result.error.find(c.fragment), std::string::npos) << result.error;
    }
}

TEST(JsonSerializer, PolymorphicListsKeepClassesAndSkipTypesNotRegisteredForTheList) {
    Bag bag;
    // Base members come before derived ones after "$type", so stackCount precedes keyId although
    // keyId is assigned first here.
    auto key = std::make_unique<KeyItem>();
    key->keyId = "RedKey";
    key->keyType = Mood::Angry;
    key->stackCount = 2;
    bag.items.push_back(std::move(key));
    bag.items.push_back(std::make_unique<GearItem>());
    bag.favourite = std::make_shared<GearItem>();
    const std::string text = JsonSerializer::ToJson(bag);
    EXPECT_EQ(text, R"({"items":[{"$type":"Tests.Save.KeyItem","stackCount":2,"keyId":"RedKey","keyType":3},)"
                    R"({"$type":"Tests.Save.GearItem","stackCount":1,"gear":""}],)"
                    R"("favourite":{"$type":"Tests.Save.GearItem","stackCount":1,"gear":""}})");

    // Created after the first write, so the count below covers just the read that follows.
    ConsoleCapture console;
    Bag back;
    // Of five entries, two survive. StrayItem and Level do not resolve to a type registered for
    // Item and {"stackCount":4} has no "$type", which gives three errors, yet the read succeeds as
    // a whole. "KeyItem" also shows that the short name works as well as the full one.
    ASSERT_TRUE(JsonSerializer::FromJson(
        R"({"items":[{"$type":"Tests.Save.StrayItem","junk":1},{"$type":"KeyItem","keyId":"B"},)"
        R"({"$type":"Tests.Save.Level"},{"stackCount":4},{"$type":"GearItem","gear":"axe"}]})",
        back));
    // An assertion rather than an expectation, because the lines below index both entries.
    ASSERT_EQ(back.items.size(), 2u) << "unregistered, foreign and untyped entries are skipped";
    auto* readKey = dynamic_cast<KeyItem*>(back.items[0].get());
    ASSERT_NE(readKey, nullptr);
    EXPECT_EQ(readKey->keyId, "B");
    ASSERT_NE(dynamic_cast<GearItem*>(back.items[1].get()), nullptr);
    EXPECT_EQ(dynamic_cast<GearItem*>(back.items[1].get())->gear, "axe");
    // Has to be checked before the stray bag is written further down, as that write reports an
    // error too while this capture is alive.
    EXPECT_EQ(console.Count(LogType::Error), 3);
    EXPECT_TRUE(
        console.Contains("type 'Tests.Save.StrayItem' is not registered for Item entries; entry skipped"));

    Bag stray;
    stray.items.push_back(std::make_unique<StrayItem>());
    EXPECT_EQ(JsonSerializer::ToJson(stray), R"({"items":[],"favourite":null})")
        << "an entry whose class cannot be named is left out, with an error";
}

TEST(JsonSerializer, LargeAndEdgeNumbersKeepTheirValue) {
    // 9007199254740993 is 2^53 + 1, which a double rounds to 9007199254740992, so integers must
    // not pass through one. 4000000000 is above the largest int but fits unsigned.
    Numbers n{9007199254740993LL, 4000000000u, 0.1};
    Numbers back;
    ASSERT_TRUE(JsonSerializer::FromJson(JsonSerializer::ToJson(n), back));
    EXPECT_EQ(back.big, n.big);
    EXPECT_EQ(back.small, n.small);
    EXPECT_FLOAT_EQ(static_cast<float>(back.precise), 0.1f) << "numbers are single precision in text";
}

// Records are written straight to text: the bytes must be exactly those of the same value dumped as a JSON
// tree, for every escape, every kind of UTF-8 and every number form.
TEST(JsonSerializer, TheDirectTextIsByteForByteTheDumpOfTheSameValue) {
    // The last two hold invalid UTF-8: stray lead bytes, sequences cut before their final byte,
    // and a surrogate encoded as three bytes. The string with an embedded zero needs its explicit
    // length of 3, or construction would stop after "a".
    const std::string strings[] = {
        "",
        "plain ASCII ~ with DEL \x7F",
        "quote \" backslash \\ slash /",
        "\b\f\n\r\t and \x01\x1F controls",
        std::string("a\0b", 3),
        "ü ✓ 𝄞 two, three and four bytes",
        "\xFF\xFE invalid \xC3 cut \xE2\x82 short",
        "\xED\xA0\x80 surrogate",
    };
    // Signed zero, magnitudes that call for exponents, and the limits of float including the
    // smallest denormal. 16777217 is 2^24 + 1, which a float cannot hold, so it becomes 16777216.
    const float numbers[] = {0.f,
                             -0.f,
                             0.15f,
                             1e-7f,
                             -3.25e-8f,
                             16777217.f,
                             123456.7f,
                             1e20f,
                             std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::denorm_min(),
                             -std::numeric_limits<float>::min()};
    const std::pair<std::int64_t, std::uint64_t> wholes[] = {
        {0, 0},
        {-1, 1},
        {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::uint64_t>::max()},
        {std::numeric_limits<std::int64_t>::max(), 4000000000u},
    };
    // Each string meets each float and each integer pair: 8 * 11 * 4 = 352 records.
    for (const std::string& text : strings)
        for (const float number : numbers)
            for (const auto& [whole, count] : wholes) {
                SCOPED_TRACE(text + " / " + std::to_string(number) + " / " + std::to_string(whole));
                // Each value is used alone and inside a list, and -number adds the opposite sign
                // of each float.
                Texts record{text, number, whole, count, {number, -number}, {text, "", text}};
                // Members are inserted in the order Texts describes them, since a byte comparison
                // covers member order too.
                Json expected = Json::object();
                expected["text"] = text;
                expected["number"] = number;
                expected["whole"] = whole;
                expected["count"] = count;
                expected["numbers"] = Json::array({number, -number});
                expected["words"] = Json::array({text, "", text});
                std::string written;
                // This overload fills a caller's string and returns a result that converts to
                // bool.
                ASSERT_TRUE(JsonSerializer::ToJson(record, written));
                ASSERT_EQ(written, JsonText::Dump(expected));
            }

    // Entries that cannot be saved are left out wherever they stand, commas and all.
    Bag bag;
    // Dropped entries stand first, in the middle and last, the places where a leftover or missing
    // comma would show.
    bag.items.push_back(std::make_unique<StrayItem>());
    bag.items.push_back(std::make_unique<KeyItem>());
    bag.items.push_back(std::make_unique<StrayItem>());
    // A null pointer is different from an unnamed class: it keeps its place in the list as null
    // and adds no error, so the count below stays at 3.
    bag.items.push_back(nullptr);
    bag.items.push_back(std::make_unique<GearItem>());
    bag.items.push_back(std::make_unique<StrayItem>());
    ConsoleCapture console;
    EXPECT_EQ(JsonSerializer::ToJson(bag),
              R"({"items":[{"$type":"Tests.Save.KeyItem","stackCount":1,"keyId":"","keyType":0},null,)"
              R"({"$type":"Tests.Save.GearItem","stackCount":1,"gear":""}],"favourite":null})");
    EXPECT_EQ(console.Count(LogType::Error), 3);
    Bag strays;
    strays.items.push_back(std::make_unique<StrayItem>());
    strays.items.push_back(std::make_unique<StrayItem>());
    // A single pointer has no list to be left out of, so an unregistered class turns the member
    // into null.
    strays.favourite = std::make_shared<StrayItem>();
    EXPECT_EQ(JsonSerializer::ToJson(strays), R"({"items":[],"favourite":null})");
}

// A number outside the field's range is an error naming the field: never cast out of range, never wrapped.
TEST(JsonSerializer, NumbersOutsideTheFieldsRangeAreErrorsNamingTheField) {
    struct Case {
        const char* text;
        const char* field;
    };
    // Values chosen so that a wrapping cast would look plausible: 18446744073709551615 would
    // become -1 in big, and 4294967296 would become 0 in small. 9223372036854775808 is just one
    // past the largest signed 64-bit value.
    const Case refused[] = {
        {R"({"big":1.84e20})", "field 'big'"},
        {R"({"big":1e30})", "field 'big'"},
        {R"({"big":-1e30})", "field 'big'"},
        {R"({"big":9223372036854775808})", "field 'big'"},
        {R"({"big":18446744073709551615})", "field 'big'"},
        {R"({"small":-1})", "field 'small'"},
        {R"({"small":4294967296})", "field 'small'"},
        {R"({"small":1e30})", "field 'small'"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.text);
        // Distinct nonzero values, so a field that was cleared or overwritten before the error
        // cannot pass as untouched.
        Numbers n{5, 6, 7};
        const JsonResult result = JsonSerializer::FromJson(c.text, n);
        EXPECT_FALSE(result);
        EXPECT_NE(result.error.find(c.field), std::string::npos) << result.error;
        EXPECT_EQ(n.big, 5);
        EXPECT_EQ(n.small, 6u);
        EXPECT_EQ(n.precise, 7.0) << "a refused value leaves the field as it was";
    }
    // The same rule for int, enums and nested elements. 4294967299 is 2^32 + 3, so cut to 32 bits
    // it would read as Angry; an index such as counts[2] names the exact element.
    const Case levelRefused[] = {
        {R"({"dataVersion":2147483648})", "field 'dataVersion'"},
        {R"({"dataVersion":-2147483649})", "field 'dataVersion'"},
        {R"({"dataVersion":1e10})", "field 'dataVersion'"},
        {R"({"mood":4294967299})", "field 'mood'"},
        {R"({"counts":[1,2,1e30]})", "field 'counts[2]'"},
        {R"({"slots":[{"cell":{"y":-3000000000}}]})", "field 'slots[0].cell.y'"},
    };
    for (const Case& c : levelRefused) {
        SCOPED_TRACE(c.text);
        Level level;
        const JsonResult result = JsonSerializer::FromJson(c.text, level);
        EXPECT_FALSE(result);
        EXPECT_NE(result.error.find(c.field), std::string::npos) << result.error;
        EXPECT_EQ(level.dataVersion, -1);
        EXPECT_EQ(level.mood, Mood::Calm);
    }

    // The ends of each range, and whole floats inside it, still read.
    Numbers n;
    ASSERT_TRUE(JsonSerializer::FromJson(R"({"big":-9223372036854775808,"small":4294967295})", n));
    EXPECT_EQ(n.big, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(n.small, 4294967295u);
    // 3e9 is written as a float but is whole and below 2^32, so the unsigned field takes it as
    // 3000000000.
    ASSERT_TRUE(JsonSerializer::FromJson(R"({"big":9223372036854775807,"small":3e9})", n));
    EXPECT_EQ(n.big, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(n.small, 3000000000u);
    Level level;
    ASSERT_TRUE(
        JsonSerializer::FromJson(R"({"dataVersion":-2147483648,"counts":[2147483647,-0.0,1e9]})", level));
    // The smallest int has no positive counterpart, so parsing the digits as an int and negating
    // afterwards would overflow. In counts, -0.0 becomes plain 0 and 1e9 becomes 1000000000.
    EXPECT_EQ(level.dataVersion, std::numeric_limits<int>::min());
    EXPECT_EQ(level.counts, (std::vector<int>{2147483647, 0, 1000000000}));
}

}  // namespace
}  // namespace Engine
