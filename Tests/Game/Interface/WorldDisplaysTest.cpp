// World displays that follow the game: the key and technology reveals, the weapon range disc, and the
// pointers (joystick direction, target marker, floating arrow).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Animation/AnimationCurve.h"
#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Time.h"
#include "Engine/Rendering/Shapes.h"
#include "Engine/Rendering/SpriteRenderer.h"
#include "Game/Interface/DirectionDisplay.h"
#include "Game/Interface/EnemyTargetDisplay.h"
#include "Game/Interface/KeyRevealDisplay.h"
#include "Game/Interface/PointerArrow.h"
#include "Game/Interface/TechnologyRevealDisplay.h"
#include "Game/Interface/WeaponRangeDisplay.h"
#include "Game/World/Director.h"
#include "Tests/Game/Characters/CharacterWorld.h"

namespace {

using CharacterTesting::CharacterWorld;
using Engine::GameObject;
using Engine::Quaternion;
using Engine::Vector3;

// The fixture adds nothing of its own to CharacterWorld. Tests build their scene with Make, and
// where a component takes fields that must be in place when it wakes, its object is made inactive
// first and switched on last. Frames pass when a test calls Step or StepSeconds, so a check with
// no step before it demands an effect inside the call itself.
class WorldDisplaysTest : public CharacterWorld {};

TEST_F(WorldDisplaysTest, TheKeyRevealShowsOnlyTheKeyOfTheDoorTheChestOpens) {
    auto& reveal = Make("Key Reveal").AddComponent<KeyRevealDisplay>();
    std::vector<GameObject*> keys;
    for (const char* door : {"Forest", "Desert", "Snow"}) {
        // The key objects are children of the reveal and are kept in door order, so index 0, 1 and
        // 2 of the expected flags mean Forest, Desert and Snow.
        keys.push_back(&Make(std::string(door) + " Key", &reveal.transform()));
        reveal.keys.push_back({keys.back(), door});
    }
    auto& director = Make("Director").AddComponent<Director>();
    director.keyRevealDisplay = &reveal;
    std::vector<std::string> heard;
    // The listener stands in for whoever else follows the reveal, and keeps the names in the order
    // they were raised.
    director.OnKeyReveal.Add([&heard](const std::string& name) { heard.push_back(name); });

    struct Case {
        std::string name;
        std::vector<bool> shown;
    };
    // The cases run one after another on the same reveal. Forest after Desert shows that the
    // earlier key is switched off again, and Nowhere matches no entry, so all three keys go dark.
    for (const Case& c : {Case{"Desert", {false, true, false}}, Case{"Forest", {true, false, false}},
                          Case{"Nowhere", {false, false, false}}}) {
        SCOPED_TRACE(c.name);
        director.SetKeyRevealDisplay(c.name);
        std::vector<bool> shown;
        // No frame runs between the call and this reading, so the keys must be switched inside
        // SetKeyRevealDisplay.
        for (const GameObject* key : keys) shown.push_back(key->activeSelf());
        EXPECT_EQ(shown, c.shown);
    }
    // The event is raised for a name without a key too, so listeners can't take it as proof that
    // something is on show.
    EXPECT_EQ(heard, (std::vector<std::string>{"Desert", "Forest", "Nowhere"}));
}

TEST_F(WorldDisplaysTest, TheTechnologyRevealPutsUpOneModelAtATimeUnderItself) {
    GameObject& model = GameObject::CreateTemplate("Forge Model");
    // The 2 units of height belong to the template; the check on the spawned copy below relies on
    // them.
    model.transform().SetLocalPosition({0.f, 2.f, 0.f});
    auto& reveal = Make("Technology Reveal").AddComponent<TechnologyRevealDisplay>();
    reveal.transform().SetPosition({10.f, 0.f, 0.f});

    reveal.SpawnRevealDisplayPrefab();
    EXPECT_EQ(reveal.RevealObjectInstance(), nullptr) << "nothing to show before a site hands a model over";

    reveal.SetRevealObjectPrefab(&model);
    reveal.SpawnRevealDisplayPrefab();
    // The first model is held through a Ref because it is tested after its object has been
    // destroyed, when a plain pointer would dangle. The Ref then reads as false.
    const Engine::Ref<GameObject> first = reveal.RevealObjectInstance();
    reveal.SpawnRevealDisplayPrefab();
    // A frame passes before the check, so the removal of the replaced model may complete at the
    // end of a frame rather than inside the call.
    Step();
    EXPECT_FALSE(first) << "a second spawn replaces the first model";
    GameObject* shown = reveal.RevealObjectInstance();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->transform().parent(), &reveal.transform());
    // The reveal stands at x = 10 unrotated and the template sits 2 up locally, which gives (10,
    // 2, 0) in the world. Resetting the local place on spawning would give y = 0.
    EXPECT_EQ(shown->transform().position(), Vector3(10.f, 2.f, 0.f)) << "the template's local place is kept";

    reveal.DestroyRevealDisplayPrefab();
    Step();
    EXPECT_EQ(reveal.RevealObjectInstance(), nullptr);
    // The child count catches a model that was merely forgotten by the display and left hanging
    // under it.
    EXPECT_EQ(reveal.transform().childCount(), 0);
}

class WeaponRangeTest : public CharacterWorld {
protected:
    // One sixteenth of a second is exact in binary, so summed frame times carry no rounding: 8
    // frames make precisely 0.5 s.
    static constexpr float kDt = 0.0625f;

    // The disc and its display are added to an inactive object, so the colour, the hero and the
    // curve are in place before the final SetActive wakes them. The object starts as the hero's
    // child, which lets a test see it detach.
    void SetUp() override {
        CharacterWorld::SetUp();
        hero = &MakeHero({3.f, 0.f, 4.f});
        GameObject& object = Make("Range", &hero->transform());
        object.SetActive(false);
        disc = &object.AddComponent<Engine::Disc>();
        disc->color = {1.f, 1.f, 1.f, 0.9f};
        range = &object.AddComponent<WeaponRangeDisplay>();
        range->player = hero;
        // The curve falls from 3 to 1. The spin can therefore run faster than its base during a
        // change and come back to exactly the base at the end.
        range->rangeChangingSpeedFactor = Engine::AnimationCurve::Linear(0.f, 3.f, 1.f, 1.f);
        object.SetActive(true);
    }

    // Puts a sword in the hero's hand and overrides its reach. The display is not told, so a Step
    // must follow before the disc can react.
    MeleeWeapon& Hold(float reach) {
        MeleeWeapon& weapon = GiveSword(*hero);
        weapon.range = reach;
        return weapon;
    }

    PlayerCharacter* hero = nullptr;
    Engine::Disc* disc = nullptr;
    WeaponRangeDisplay* range = nullptr;
};

TEST_F(WeaponRangeTest, TheFirstWeaponSetsTheDiscAtOnceAndALaterOneGrowsItWhileTheSpinSettles) {
    EXPECT_EQ(disc->alpha(), 0.5f) << "dim until the hero is in danger";
    Hold(2.f);
    Step(1, kDt);
    // Exact equality after a single frame rules out growth from some starting radius: with no
    // earlier weapon there is nothing to animate from.
    EXPECT_EQ(disc->radius, 2.f);
    EXPECT_EQ(range->transform().parent(), nullptr) << "the disc no longer turns with the hero";
    EXPECT_EQ(range->transform().position(), Vector3(3.f, 0.02f, 4.f));
    EXPECT_EQ(range->CurrentRotationSpeed(), 10.f);

    // The old weapon is destroyed and a frame passes with an empty hand, so the next sword is met
    // as a new weapon after a gap. It must still be animated, unlike the very first one.
    Engine::Destroy(&hero->CurrentWeapon()->gameObject());
    Step(1, kDt);
    Hold(4.f);
    Step(1, kDt);  // the new weapon is seen: the radius starts to move
    Step(3, kDt);
    // Three frames after the new weapon was seen, 0.1875 s have passed, and the radius must lie
    // strictly between the old reach and the new.
    EXPECT_GT(disc->radius, 2.f);
    EXPECT_LT(disc->radius, 4.f);
    EXPECT_GT(range->CurrentRotationSpeed(), 10.f) << "the spin speeds up with the change";
    StepSeconds(0.5f, kDt);
    // By now 0.6875 s have passed since the weapon was seen. The radius is already at its target,
    // while the spin may still be settling.
    EXPECT_EQ(disc->radius, 4.f);
    // Another 1.2 s brings the total to about 1.89 s, safely past the 1.5 s after which the spin
    // is back at its base.
    StepSeconds(1.2f, kDt);
    EXPECT_EQ(range->CurrentRotationSpeed(), 10.f) << "settled after 1.5 s";

    // The disc was detached from the hero, so following him is the display's own work: one frame
    // later it has his x and z, still raised by 0.02.
    hero->transform().SetPosition({-1.f, 0.f, 2.f});
    Step(1, kDt);
    EXPECT_EQ(range->transform().position(), Vector3(-1.f, 0.02f, 2.f));
}

TEST_F(WeaponRangeTest, DangerBrightensTheDiscAndAShortDangerFadesBackFromWhereItGot) {
    range->DisplayRange(true);
    StepSeconds(0.5f, kDt);
    EXPECT_NEAR(disc->alpha(), 0.9f, 1e-5f) << "the authored colour's alpha";
    range->DisplayRange(false);
    StepSeconds(0.5f, kDt);
    // Half a second is enough for the whole fade in either direction, and the way back ends on
    // exactly the dim value, not merely close to it.
    EXPECT_EQ(disc->alpha(), 0.5f);

    range->DisplayRange(true);
    Step(1, kDt);
    range->DisplayRange(false);
    // The value is read after the call that ends the danger. It must lie strictly between dim and
    // bright, so the call may not snap the alpha to either end.
    const float reached = disc->alpha();
    EXPECT_GT(reached, 0.5f);
    EXPECT_LT(reached, 0.9f);
    Step(1, kDt);
    // One frame later the alpha has already dropped, so the way back starts at the value reached
    // and does not first finish brightening.
    EXPECT_LT(disc->alpha(), reached);
    StepSeconds(0.3f, kDt);
    EXPECT_EQ(disc->alpha(), 0.5f);
}

TEST_F(WorldDisplaysTest, TheDirectionPointerReachesItsRangeAndHidesAtRest) {
    // The joystick has to exist before the display wakes, because without one the component
    // disables itself, as the next test shows.
    Make("Joystick").AddComponent<Quorvel::Mobile::TouchJoystick>();
    GameObject& displayObject = Make("Direction");
    displayObject.transform().SetPosition({1.f, 0.f, 1.f});
    displayObject.SetActive(false);
    GameObject& pointer = Make("Pointer", &displayObject.transform());
    auto& sprite = pointer.AddComponent<Engine::SpriteRenderer>();
    auto& display = displayObject.AddComponent<DirectionDisplay>();
    display.directionPointingObject = &pointer.transform();
    displayObject.SetActive(true);
    Step();

    struct Case {
        bool analog;
        Engine::Vector2 stick;
        Vector3 at;
        bool shown;
    };
    // The display stands at (1, 0, 1) and its full range is 2 units. Analog, a tilt of 0.5 gives
    // 0.5 x 2 = 1, so x = 2; otherwise the direction alone counts and x = 3. The stick's y goes to
    // world z: downwards gives z = 1 - 2 = -1. At rest the pointer returns to the display's own
    // place and is hidden.
    const std::vector<Case> cases = {
        {true, {0.5f, 0.f}, {2.f, 0.01f, 1.f}, true},
        {false, {0.5f, 0.f}, {3.f, 0.01f, 1.f}, true},  // a half tilt still reaches the full range
        {false, {0.f, -0.3f}, {1.f, 0.01f, -1.f}, true},
        {false, {0.f, 0.f}, {1.f, 0.01f, 1.f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stick.x + c.stick.y);
        display.analog = c.analog;
        display.Point(c.stick);
        EXPECT_EQ(pointer.transform().position(), c.at);
        EXPECT_EQ(pointer.activeSelf(), c.shown);
        // The fade ignores the analog switch: both tilts of 0.5 give an alpha of 0.5 although the
        // pointer lies at different distances.
        EXPECT_NEAR(sprite.color.a, c.stick.magnitude(), 1e-6f) << "faded by the raw tilt";
    }
}

TEST_F(WorldDisplaysTest, WithoutAJoystickTheDirectionPointerSwitchesItselfOff) {
    auto& display = Make("Direction").AddComponent<DirectionDisplay>();
    Step();
    EXPECT_TRUE(console().Contains(Engine::LogType::Error, "Can't find any touchjoystick"));
    // It is the component that is switched off, so a scene without a joystick logs the problem and
    // the display stops working from then on.
    EXPECT_FALSE(display.enabled());
}

TEST_F(WorldDisplaysTest, TheTargetMarkerSpinsOnItsOwnAndPulsesWhenSwitchedOn) {
    GameObject& opponent = Make("Opponent");
    GameObject& markerObject = Make("Marker", &opponent.transform());
    // Waking the marker is what starts the pulse, so it stays inactive until the curve and the
    // duration are set.
    markerObject.SetActive(false);
    GameObject& ring = Make("Ring", &markerObject.transform());
    auto& marker = markerObject.AddComponent<EnemyTargetDisplay>();
    // Scale and spin are applied to this child and not to the marker itself, so the checks below
    // read the ring.
    marker.target = &ring.transform();
    marker.rotationSpeedWhenActive = 90.f;
    marker.activatePulseDuration = 0.25f;
    marker.activatePulseScale = Engine::AnimationCurve::Linear(0.f, 2.f, 1.f, 1.f);
    Step(1, 0.0625f);  // the pulse's first step counts the frame time last seen
    markerObject.SetActive(true);
    // Checked with no step after activation: 0.0625 of 0.25 s is a quarter of the pulse, and the
    // curve from 2 to 1 gives 1.75 there.
    EXPECT_NEAR(ring.transform().localScale().x, 1.75f, 1e-5f) << "the pulse's first frame";

    opponent.transform().SetRotation(Quaternion::Euler(0.f, 45.f, 0.f));
    Step(1, 0.0625f);
    EXPECT_NEAR(ring.transform().localScale().x, 1.5f, 1e-5f);
    // At 90 degrees a second one frame turns the ring by 5.625 degrees in the world. Had it
    // inherited the opponent's 45 degrees, the angle would be 50.625.
    EXPECT_NEAR(Quaternion::Angle(ring.transform().rotation(), Quaternion::Euler(0.f, 5.625f, 0.f)), 0.f,
                0.01f)
        << "the opponent's own turn does not carry the marker";
    // Four more frames run past the pulse's 0.25 s, and the scale must rest on exactly 1 instead
    // of following the curve beyond its end.
    Step(4, 0.0625f);
    EXPECT_EQ(ring.transform().localScale().x, 1.f);

    Step(1, 0.0625f);
    markerObject.SetActive(false);
    EXPECT_EQ(ring.transform().localScale().x, 1.f);
}

TEST_F(WorldDisplaysTest, TheArrowBobsAlongItsCurveAndSpins) {
    struct Case {
        float time;
        float t;
    };
    // The value rises for one second and falls for the next, repeating every 2 s: 3.25 is 1.25
    // into its cycle, so 2 - 1.25 = 0.75.
    for (const Case& c : {Case{0.f, 0.f}, Case{0.5f, 0.5f}, Case{1.f, 1.f}, Case{1.5f, 0.5f}, Case{2.f, 0.f},
                          Case{3.25f, 0.75f}})
        EXPECT_NEAR(PointerArrow::PingPong01(c.time), c.t, 1e-6f) << c.time;

    GameObject& arrowObject = Make("Arrow");
    arrowObject.SetActive(false);
    GameObject& pivot = Make("Pivot", &arrowObject.transform());
    // The x and z given here are not zero, so an offset that overwrote the whole position instead
    // of just y would show.
    pivot.transform().SetLocalPosition({1.f, 0.f, 2.f});
    auto& arrow = arrowObject.AddComponent<PointerArrow>();
    arrow.arrowModelPivot = &pivot.transform();
    // A straight curve from 0 to 1 returns its input, so the expected height can be worked out
    // from the ping-pong value directly.
    arrow.yMovement = Engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
    arrow.yMovementSpeed = 0.5f;
    arrowObject.SetActive(true);
    arrow.SetArrowOffset(5.f);
    // The offset moves the pivot inside the call, before another frame runs.
    EXPECT_EQ(pivot.transform().localPosition(), Vector3(1.f, 5.f, 2.f));
    EXPECT_EQ(arrow.ArrowOffset(), 5.f);

    Step(1, 0.25f);
    // The phase depends on the world's clock and not on the time since the arrow woke, so the test
    // computes it from the same clock. At time 0.25, for example, t is 0.125 and the height
    // 5.0625.
    const float t = PointerArrow::PingPong01(Engine::Time::time() * 0.5f);
    EXPECT_NEAR(pivot.transform().position().y, 5.f + t * 0.5f, 1e-5f);
    // The turn builds up from frame time instead: one frame of 0.25 s at 100 degrees a second is
    // 25 degrees.
    EXPECT_NEAR(pivot.transform().eulerAngles().y, 25.f, 1e-3f) << "100 degrees a second";
}

}  // namespace
