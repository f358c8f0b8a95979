/*
 * Calls component methods by string name on small behaviours that record what ran, so the tests
 * can read back which body was reached. A lookup goes through the described methods of the
 * object's class and its bases, and the method takes the part of the int, float and string
 * argument it needs. A call held in an object is tried before and after its target is destroyed.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "Engine/Animation/MethodInvoker.h"
#include "Tests/Testing/World.h"

namespace Engine {
namespace {

class CharacterSounds : public Behaviour {
public:
    std::string last;
    void AttackStart(std::string_view argument) { last = "base:" + std::string(argument); }
    virtual void HarvestHit() { last = "base harvest"; }
    void Report(int count) const { reported = count; }
    void Aim(float, float) {}  // two arguments: not callable by name
    void Crash() { throw std::runtime_error("boom"); }
    mutable int reported = 0;

    // Aim is listed too, so its refusal in the tests comes from its two parameters, not from a
    // missing description.
    BOOST_DESCRIBE_CLASS(CharacterSounds, (Behaviour), (AttackStart, HarvestHit, Report, Aim, Crash), (), ())
};
ENGINE_REGISTER_INVOCABLE(CharacterSounds)

// Registered: its own described method wins over the base's.
class HeroSounds : public CharacterSounds {
public:
    void HarvestHit() override { last = "hero harvest"; }
    void ConstructionHit() { last = "hero construction"; }

    // HarvestHit is described by the base alone; virtual dispatch still runs this class's
    // override.
    BOOST_DESCRIBE_CLASS(HeroSounds, (CharacterSounds), (ConstructionHit), (), ())
};
ENGINE_REGISTER_INVOCABLE(HeroSounds)

// Never registered: reaches the methods of the registered class it derives from.
class MinionSounds : public CharacterSounds {};

using MethodInvokerTest = Testing::World;

TEST_F(MethodInvokerTest, FindsDescribedMethodsThroughTheClassChain) {
    GameObject& go = Make("Hero");
    auto& hero = go.AddComponent<HeroSounds>();
    auto& minion = go.AddComponent<MinionSounds>();

    EXPECT_TRUE(InvokeByName(hero, "AttackStart", {0, 0.f, "blow"}));
    EXPECT_EQ(hero.last, "base:blow");
    EXPECT_TRUE(InvokeByName(hero, "HarvestHit"));
    EXPECT_EQ(hero.last, "hero harvest");
    EXPECT_TRUE(InvokeByName(hero, "ConstructionHit"));
    EXPECT_EQ(hero.last, "hero construction");

    EXPECT_TRUE(InvokeByName(minion, "HarvestHit"));
    EXPECT_EQ(minion.last, "base harvest");
    EXPECT_FALSE(InvokeByName(minion, "ConstructionHit")) << "a sibling class's method";
    EXPECT_TRUE(InvokeByName(minion, "Report", {7, 0.f, ""}));
    EXPECT_EQ(minion.reported, 7);
    EXPECT_FALSE(InvokeByName(minion, "Aim"));
    EXPECT_FALSE(InvokeByName(minion, "last")) << "data members are not methods";

    // The result counts behaviours that ran the method: hero and minion both have HarvestHit,
    // hence 2.
    EXPECT_EQ(InvokeOnBehaviours(go, "HarvestHit"), 2);
    EXPECT_EQ(InvokeOnBehaviours(go, "Nothing"), 0);
}

TEST_F(MethodInvokerTest, AThrowingMethodIsLoggedAndCountsAsCalled) {
    auto& sounds = Make("Hero").AddComponent<CharacterSounds>();
    EXPECT_TRUE(InvokeByName(sounds, "Crash"));
    EXPECT_TRUE(console().Contains(LogType::Error, "boom"));
    EXPECT_TRUE(console().Contains(LogType::Error, "Crash"));
}

TEST_F(MethodInvokerTest, MethodCallNamesItsTarget) {
    auto& sounds = Make("Hero").AddComponent<CharacterSounds>();
    MethodCall call{&sounds, "AttackStart", {0, 0.f, "swing"}};
    EXPECT_TRUE(call.Invoke());
    EXPECT_EQ(sounds.last, "base:swing");
    // The component goes with its game object, so the stored call must notice the loss and return
    // false.
    DestroyImmediate(sounds.gameObject());
    EXPECT_FALSE(call.Invoke());
}

}  // namespace
}  // namespace Engine
