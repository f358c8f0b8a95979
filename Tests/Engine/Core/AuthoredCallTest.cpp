/*
 * Calls behaviour methods by name through MethodArgument and AuthoredCall, and checks which method
 * is found, which value it receives and which CallResult comes back. A name is searched in the
 * Boost.Describe lists of the class and its bases, and the parameter type of the method found then
 * picks the int, float or string of the argument. The test classes record what ran in strings,
 * which the tests read back.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "Engine/Core/AuthoredCall.h"
#include "Engine/Core/TypeRegistry.h"
#include "Tests/Testing/World.h"

namespace Engine {
namespace {

using Reflection::CallResult;

class CharacterSounds : public Behaviour {
public:
    std::string last;
    void AttackStart(std::string_view argument) { last = "base:" + std::string(argument); }
    virtual void HarvestHit() { last = "base harvest"; }
    void Report(int count) const { last2 = "Report:" + std::to_string(count); }
    void Volume(float value) { last = "Volume:" + std::to_string(static_cast<int>(value * 100)); }
    void Mute(bool on) { last = on ? "Mute:on" : "Mute:off"; }
    void Say(const std::string& text) { last = "Say:" + text; }
    void Aim(double) {}                             // no authored argument fits
    void Rename(std::string& name) { name = "x"; }  // would write through: not callable by name
    void Crash() { throw std::runtime_error("boom"); }
    // Kept apart from last because Report is const and can write only to a mutable member.
    mutable std::string last2;

    // A method can be found by name only when it is listed here, so a new one has to be added to
    // this list as well.
    BOOST_DESCRIBE_CLASS(CharacterSounds, (Behaviour),
                         (AttackStart, HarvestHit, Report, Volume, Mute, Say, Aim, Rename, Crash), (), ())
};
ENGINE_REGISTER_TYPE(CharacterSounds, Behaviour, "Tests.Calls.CharacterSounds")

// Registered: its own described method wins over the base's.
class HeroSounds : public CharacterSounds {
public:
    // Left out of the description below: a call by name finds the entry in CharacterSounds and
    // reaches this override through virtual dispatch.
    void HarvestHit() override { last = "hero harvest"; }
    void ConstructionHit() { last = "hero construction"; }

    BOOST_DESCRIBE_CLASS(HeroSounds, (CharacterSounds), (ConstructionHit), (), ())
};
ENGINE_REGISTER_TYPE(HeroSounds, CharacterSounds, "Tests.Calls.HeroSounds")

// Never registered: reaches the methods of the registered class it derives from.
class MinionSounds : public CharacterSounds {};

using AuthoredCallTest = Testing::World;

TEST_F(AuthoredCallTest, FindsDescribedMethodsThroughTheClassChain) {
    GameObject& go = Make("Hero");
    auto& hero = go.AddComponent<HeroSounds>();
    auto& minion = go.AddComponent<MinionSounds>();

    EXPECT_EQ((MethodArgument{0, 0.f, "blow"}.InvokeOn(hero, "AttackStart")), CallResult::Ok);
    EXPECT_EQ(hero.last, "base:blow");
    EXPECT_EQ((MethodArgument{}.InvokeOn(hero, "HarvestHit")), CallResult::Ok);
    EXPECT_EQ(hero.last, "hero harvest");
    EXPECT_EQ((MethodArgument{}.InvokeOn(hero, "ConstructionHit")), CallResult::Ok);
    EXPECT_EQ(hero.last, "hero construction");

    EXPECT_EQ((MethodArgument{}.InvokeOn(minion, "HarvestHit")), CallResult::Ok);
    EXPECT_EQ(minion.last, "base harvest") << "virtual dispatch from the base's description";
    EXPECT_EQ((MethodArgument{}.InvokeOn(minion, "ConstructionHit")), CallResult::NoSuchMethod)
        << "a sibling class's method";
    EXPECT_EQ((MethodArgument{}.InvokeOn(minion, "last")), CallResult::NoSuchMethod)
        << "data members are not methods";
}

TEST_F(AuthoredCallTest, TheParameterTypeChoosesTheAuthoredArgument) {
    struct Case {
        const char* method;
        MethodArgument argument;
        CallResult result;
        const char* expected;  // what the method recorded
    };
    // The arguments fill all three values with different content to show that only the matching
    // one arrives: Mute gets the int 0 and turns off although the float is 1 and the text is
    // "true". HarvestHit takes no parameter and ignores all three. A double is not served from the
    // float and is a mismatch, while a non-const reference makes the method count as not found.
    const Case cases[] = {
        {"AttackStart", {1, 0.5f, "swing"}, CallResult::Ok, "base:swing"},
        {"Say", {1, 0.5f, "hello"}, CallResult::Ok, "Say:hello"},
        {"Volume", {1, 0.75f, "loud"}, CallResult::Ok, "Volume:75"},
        {"Mute", {1, 0.f, ""}, CallResult::Ok, "Mute:on"},
        {"Mute", {0, 1.f, "true"}, CallResult::Ok, "Mute:off"},
        {"HarvestHit", {5, 5.f, "five"}, CallResult::Ok, "base harvest"},
        {"Aim", {1, 1.f, "1"}, CallResult::ArgumentMismatch, ""},
        {"Rename", {0, 0.f, "kept"}, CallResult::NoSuchMethod, ""},
    };
    auto& sounds = Make("Hero").AddComponent<CharacterSounds>();
    for (const Case& c : cases) {
        // Cleared for each case, so the empty text expected of a refused call proves that nothing
        // ran and is not left over from the case before.
        sounds.last.clear();
        EXPECT_EQ(c.argument.InvokeOn(sounds, c.method), c.result) << c.method;
        EXPECT_EQ(sounds.last, c.expected) << c.method;
    }
    EXPECT_EQ((MethodArgument{7, 0.f, ""}.InvokeOn(sounds, "Report")), CallResult::Ok) << "a const method";
    EXPECT_EQ(sounds.last2, "Report:7");
}

TEST_F(AuthoredCallTest, AThrowingMethodIsLoggedLikeAHook) {
    auto& sounds = Make("Hero").AddComponent<MinionSounds>();
    // The exception ends inside InvokeOn and becomes a result. The log names the object's actual
    // class, although Crash is described on its base and MinionSounds is not registered.
    EXPECT_EQ((MethodArgument{}.InvokeOn(sounds, "Crash")), CallResult::Threw);
    EXPECT_TRUE(console().Contains(LogType::Error, "Exception in MinionSounds.Crash on 'Hero': boom"));
}

TEST_F(AuthoredCallTest, ACallNamesItsTargetAndReportsWhyItFailed) {
    GameObject& go = Make("Hero");
    auto& sounds = go.AddComponent<CharacterSounds>();
    AuthoredCall call{&sounds, "AttackStart", {0, 0.f, "swing"}};
    EXPECT_EQ(call.Invoke(), CallResult::Ok);
    EXPECT_EQ(sounds.last, "base:swing");

    AuthoredCall missing{&sounds, "Fly", {}};
    EXPECT_EQ(missing.Invoke(), CallResult::NoSuchMethod);
    EXPECT_EQ(missing.DescribeFailure(CallResult::NoSuchMethod),
              "'Fly' on CharacterSounds of 'Hero', which describes no such method");

    // The call still names the destroyed behaviour. Invoke has to detect that and return a result
    // instead of entering it, and the failure text can then give only the method's name.
    DestroyImmediate(go);
    EXPECT_EQ(call.Invoke(), CallResult::NoSuchMethod);
    EXPECT_EQ(call.DescribeFailure(CallResult::NoSuchMethod), "'AttackStart' on a missing target");
}

}  // namespace
}  // namespace Engine
