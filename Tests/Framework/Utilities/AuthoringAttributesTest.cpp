/*
 * Checks that editor annotations listed by a class's DescribeAttributes can be looked up by member
 * name through AttributesOf, and that the annotation constructors store their arguments in a
 * normalised form. A small annotated record drives the lookup cases, while the audio object types
 * supply ranges declared in framework code. The last test leaves the annotation table and sends a
 * settings record through the JSON serializer and back, then feeds it input that must be refused.
 */
#include "Z_External/QuorvelFramework/Editor/Attributes/AuthoringAttributes.h"

#include <gtest/gtest.h>

#include "Engine/Serialization/JsonSerializer.h"
#include "Z_External/QuorvelFramework/Audio/AudioObject.h"
#include "Z_External/QuorvelFramework/Audio/SoundTrackObject.h"
#include "Z_External/QuorvelFramework/Defines/DefineSettings.h"

namespace Quorvel::Editor {
namespace {

using Engine::AttributesOf;
using Engine::Color;
using Engine::MakeAttribute;

enum class Mode { Walk, Run };
// Boost.Describe makes the enumerator names available to generic code; the first test relies on it
// when Mode::Run is expected as the text "RUN" and not as a number.
BOOST_DESCRIBE_ENUM(Mode, Walk, Run)

// A described record annotated the way authored components are.
struct Annotated {
    int speed = 0;
    std::string label;
    Mode mode = Mode::Walk;
    void Reset() {}

    // The keys are plain strings that the compiler does not match against the members, so renaming
    // a member means renaming its key here too. One member may carry several annotations, as speed
    // does.
    static std::vector<Engine::MemberAttributes> DescribeAttributes() {
        return {
            {"speed", {MakeAttribute<ReadOnlyAttribute>(), MakeAttribute<LockOnPlayAttribute>()}},
            {"label", {MakeAttribute<ShowIfAttribute>("mode", false, Mode::Run, 3, true, "fast")}},
            {"Reset", {MakeAttribute<FunctionButtonAttribute>("Reset speed")}},
            {"mode", {MakeAttribute<UniqueLayerAttribute>()}},
        };
    }
    // Reset is listed beside the fields because a method can be annotated as well.
    BOOST_DESCRIBE_CLASS(Annotated, (), (speed, label, mode, Reset), (), ())
};

TEST(AuthoringAttributesTest, TheReflectionLayerCarriesAnnotationsOfFieldsAndMethods) {
    const auto& table = AttributesOf<Annotated>();
    ASSERT_EQ(table.Of("speed").size(), 2u);
    EXPECT_NE(table.Find<ReadOnlyAttribute>("speed"), nullptr);
    EXPECT_NE(table.Find<LockOnPlayAttribute>("speed"), nullptr);
    EXPECT_EQ(table.Find<HiddenAttribute>("speed"), nullptr);
    ASSERT_NE(table.Find<FunctionButtonAttribute>("Reset"), nullptr);
    EXPECT_EQ(table.Find<FunctionButtonAttribute>("Reset")->buttonName, "Reset speed");
    EXPECT_NE(table.Find<UniqueLayerAttribute>("mode"), nullptr);
    const ShowIfAttribute* showIf = table.Find<ShowIfAttribute>("label");
    ASSERT_NE(showIf, nullptr);
    EXPECT_EQ(showIf->FieldToCheck, "mode");
    EXPECT_FALSE(showIf->Inverse);
    // Compare values are kept as upper-case text whatever type they were given in: Mode::Run, 3,
    // true and "fast" become RUN, 3, TRUE and FAST. The false passed before them is the Inverse
    // flag and does not join the list.
    EXPECT_EQ(showIf->CompareValues, (std::vector<std::string>{"RUN", "3", "TRUE", "FAST"}));
    // An unknown member name gives an empty list, so callers can iterate without checking first.
    EXPECT_TRUE(table.Of("unknown").empty());
    EXPECT_TRUE(AttributesOf<Defines::DefineSettings>().empty()) << "a class without annotations";
}

TEST(AuthoringAttributesTest, SoundRangesAreReadBackFromTheAudioDefinitions) {
    for (const Engine::AttributeTable* table :
         {&AttributesOf<Audio::AudioObject>(), &AttributesOf<Audio::SoundTrackObject>()}) {
        const auto* volume = table->Find<MinMaxRangeAttribute>("minMaxVolume");
        const auto* pitch = table->Find<MinMaxRangeAttribute>("minMaxPitch");
        ASSERT_NE(volume, nullptr);
        ASSERT_NE(pitch, nullptr);
        EXPECT_EQ(volume->Min, 0.f);
        EXPECT_EQ(volume->Max, 1.f);
        EXPECT_TRUE(volume->CheckValidity);
        EXPECT_EQ(pitch->Min, -3.f);
        EXPECT_EQ(pitch->Max, 3.f);
    }
}

TEST(AuthoringAttributesTest, ConstructorsKeepTheirValues) {
    struct ColorCase {
        std::string hash;
        Color expected;
    };
    // The short form doubles each digit, so #00F reads as 0000FF, and an eight-digit code ends in
    // alpha: 80 hex is 128, hence 128 / 255. A non-hex digit as in #GG0000, or five digits as in
    // #12345, falls back to white.
    for (const ColorCase& c : {ColorCase{"#FF0000", Color::red()}, ColorCase{"#00F", Color::blue()},
                               ColorCase{"#00FF0080", Color(0, 1, 0, 128 / 255.f)},
                               ColorCase{"white", Color::white()}, ColorCase{"#GG0000", Color::white()},
                               ColorCase{"#12345", Color::white()}, ColorCase{"", Color::white()}})
        EXPECT_EQ(ColoredAttribute(c.hash).attributeColor, c.expected) << c.hash;
    EXPECT_EQ(ColoredAttribute(0.2f, 0.4f, 0.6f).attributeColor, Color(0.2f, 0.4f, 0.6f, 1.f));
    EXPECT_EQ(LabelField().PropertyColor, Color::clear());
    EXPECT_EQ(LabelField(1, 0.5f, 0).PropertyColor, Color(1, 0.5f, 0, 1));

    const ShowIfAttribute isNull("target", ShowIfAttribute::ShowIfType::Null, true);
    EXPECT_EQ(isNull.CompareValues, (std::vector<std::string>{"null"}));
    EXPECT_TRUE(isNull.Inverse);
    // The Set kind holds no compare list at all, whereas the plain constructor checked next holds
    // a list that is present but empty. Code reading CompareValues has to tell these two apart.
    EXPECT_FALSE(
        ShowIfAttribute("target", ShowIfAttribute::ShowIfType::Set, false).CompareValues.has_value());
    EXPECT_EQ(ShowIfAttribute("target", false).CompareValues, std::vector<std::string>{});

    const RequireInterfaceAttribute require(typeid(Engine::Object), true);
    EXPECT_EQ(require.RequiredInterface, std::type_index(typeid(Engine::Object)));
    EXPECT_TRUE(require.DisplayDialog);
    const SubclassTypeSelectAttribute select(typeid(Audio::AudioObject), false);
    EXPECT_EQ(select.SelectedType, std::type_index(typeid(Audio::AudioObject)));
    EXPECT_FALSE(select.CanSelectNone);
}

TEST(AuthoringAttributesTest, DefineSettingsAreRecordsTheBuildReadsAsJson) {
    using Defines::DefinePlatform;
    using Defines::DefineSettings;
    // This is the largest signed 32-bit value, with each bit below the sign bit set.
    EXPECT_EQ(static_cast<int>(DefinePlatform::All), 2147483647);
    const DefineSettings haptics(DefinePlatform::Android, "Enables vibration", 2);
    const std::string text = Engine::JsonSerializer::ToJson(haptics);
    DefineSettings read;
    const auto result = Engine::JsonSerializer::FromJson(text, read);
    ASSERT_TRUE(result.ok()) << text << " " << result.error;
    EXPECT_EQ(read.supportedPlatform, DefinePlatform::Android);
    EXPECT_EQ(read.tooltip, "Enables vibration");
    EXPECT_EQ(read.label, 2);

    // The first text is well-formed JSON whose values have the wrong kind, such as a number for
    // tooltip; the second stops right after a key. Both must come back as a failed result and not
    // as an exception.
    DefineSettings hostile;
    EXPECT_FALSE(Engine::JsonSerializer::FromJson(
                     R"({"supportedPlatform":"Desktop","tooltip":7,"label":"x"})", hostile)
                     .ok());
    EXPECT_FALSE(Engine::JsonSerializer::FromJson("{\"label\":", hostile).ok());
}

}  // namespace
}  // namespace Quorvel::Editor
