// World gauges: the health bar's fades, hiding while full and vanishing at 0, its value and numbers; the
// weapon bar over the hero, through his death and respawn; the layout of the two rectangles.
#include <gtest/gtest.h>

#include <string>

#include "Engine/Core/GameObject.h"
#include "Engine/Rendering/Shapes.h"
#include "Engine/Rendering/TextMesh.h"
#include "Game/Characters/Damage.h"
#include "Game/Characters/IHaveHealth.h"
#include "Game/Interface/GaugeHP.h"
#include "Game/Interface/GaugeWeapon.h"
#include "Tests/Game/Characters/CharacterWorld.h"

namespace {

using Engine::GameObject;

// Health set by the test.
class TestHealth : public Engine::Behaviour, public IHaveHealth {
public:
    // Full health by default. Tests write these fields directly and no event is raised, so a gauge
    // can notice a change only by reading the health again on a later frame.
    float current = 10.f;
    float maximum = 10.f;
    float GetMaxHealth() const override { return maximum; }
    float GetCurrentHealth() const override { return current; }
};

// Health and weapon gauges share one construction path, MakeGauge, and differ in the setup
// callback. The checks read the colours of the two rectangles for what is drawn, and IsDisplayed
// for what the gauge is heading towards; during a fade the two disagree.
class WorldGaugesTest : public CharacterTesting::CharacterWorld {
protected:
    // A gauge of type T on an inactive object, its two rectangles on children, set up before it wakes.
    template <class T, class Setup>
    T& MakeGauge(Setup setup, float frontAlpha = 1.f) {
        GameObject& object = Make("Gauge");
        object.SetActive(false);
        auto& front = Make("Front", &object.transform()).AddComponent<Engine::Rectangle>();
        auto& back = Make("Back", &object.transform()).AddComponent<Engine::Rectangle>();
        // The front's alpha at the moment of waking decides whether the gauge counts as shown,
        // which is why it is a parameter.
        front.color = {1.f, 0.f, 0.f, frontAlpha};
        T& gauge = object.AddComponent<T>();
        gauge.gauge = &front;
        gauge.gaugeBackground = &back;
        // With a width of 2, a gauge's current width is twice its value: 0.4 gives 0.8.
        gauge.gaugeWidth = 2.f;
        // The setup runs after the common wiring, so it can override it, and before the object
        // wakes, so the gauge finds its health or character at once.
        setup(gauge);
        gauge.SetValue(1.f);
        object.SetActive(true);
        return gauge;
    }

    GaugeHP& MakeHealthGauge(TestHealth& health, bool hideWhenFull = true) {
        // Capturing by reference is fine here, because MakeGauge calls the setup before it returns
        // and does not keep it.
        return MakeGauge<GaugeHP>([&](GaugeHP& gauge) {
            gauge.healthObject = &health;
            gauge.hideWhenFull = hideWhenFull;
        });
    }

    // Health lives on an object of its own, not on the gauge's, so the gauge has to reach it
    // through healthObject.
    TestHealth& MakeHealth(float current, float maximum = 10.f) {
        auto& health = Make("Health").AddComponent<TestHealth>();
        health.current = current;
        health.maximum = maximum;
        return health;
    }

    static float FrontAlpha(const Gauge& gauge) { return gauge.gauge->color.a; }
    static float BackAlpha(const Gauge& gauge) { return gauge.gaugeBackground->color.a; }
};

TEST_F(WorldGaugesTest, HealthGaugeHidesWhileFullAndFadesInAndOut) {
    TestHealth& health = MakeHealth(10.f);
    GaugeHP& gauge = MakeHealthGauge(health);
    int appearing = 0;
    int disappearing = 0;
    // Both listeners are added before the first step, because the immediate hiding of a full gauge
    // happens in that step and has to be counted.
    gauge.OnAppearing.Add([&] { ++appearing; });
    gauge.OnDisappearing.Add([&] { ++disappearing; });
    Step();
    // Full from the start: invisible at once, no fade.
    EXPECT_FALSE(gauge.IsDisplayed());
    EXPECT_EQ(FrontAlpha(gauge), 0.f);
    EXPECT_EQ(BackAlpha(gauge), 0.f);

    health.current = 4.f;
    Step();
    // The gauge reports itself as displayed from the first frame of the fade, long before it is
    // opaque.
    EXPECT_TRUE(gauge.IsDisplayed());
    EXPECT_EQ(appearing, 1);
    StepSeconds(0.25f);
    // Fading in takes half a second, so a quarter of a second gives about half the alpha. The
    // tolerance of 0.05 absorbs the extra frame stepped above.
    EXPECT_NEAR(FrontAlpha(gauge), 0.5f, 0.05f);
    EXPECT_NEAR(gauge.Value(), 0.4f, 1e-5f);
    // Health of 4 out of 10 is a value of 0.4, and 0.4 x 2 = 0.8 in width.
    EXPECT_NEAR(gauge.CurrentWidth(), 0.8f, 1e-5f);
    StepSeconds(0.3f);
    EXPECT_EQ(FrontAlpha(gauge), 1.f);
    EXPECT_EQ(BackAlpha(gauge), 1.f);

    health.current = 10.f;
    Step();
    EXPECT_FALSE(gauge.IsDisplayed());
    StepSeconds(0.5f);
    // Fading out takes a whole second, twice as long as fading in: half a second leaves about half
    // the alpha, and the next 0.55 s finish it.
    EXPECT_NEAR(FrontAlpha(gauge), 0.5f, 0.05f);
    StepSeconds(0.55f);
    EXPECT_EQ(FrontAlpha(gauge), 0.f);
    EXPECT_EQ(appearing, 1);
    EXPECT_EQ(disappearing, 2);  // the immediate hide at the start, then the fade out
}

TEST_F(WorldGaugesTest, ShowingAShownGaugeNeitherRaisesNorRestartsTheFade) {
    TestHealth& health = MakeHealth(10.f);
    // Hiding while full is off, so the gauge's own update does not fight the calls to SetDisplay
    // made by this test.
    GaugeHP& gauge = MakeHealthGauge(health, false);
    Step();
    gauge.SetDisplay(false, false);
    StepSeconds(0.5f);
    gauge.SetDisplay(true, false);
    StepSeconds(0.25f);
    // The alpha must still be below 1 here. Otherwise the further frame could not raise it and the
    // last check would have nothing to see.
    const float halfway = FrontAlpha(gauge);
    int appearing = 0;
    // Added after the real showing, so the counter sees nothing but the repeated call.
    gauge.OnAppearing.Add([&] { ++appearing; });
    gauge.SetDisplay(true, false);
    Step();
    EXPECT_EQ(appearing, 0);
    EXPECT_GT(FrontAlpha(gauge), halfway);  // still climbing from where it was, not started again from 0
}

TEST_F(WorldGaugesTest, AGaugeWokenTranslucentStartsHidden) {
    TestHealth& health = MakeHealth(10.f);
    GaugeHP& shown = MakeHealthGauge(health, false);
    GaugeHP& faint = MakeGauge<GaugeHP>(
        [&](GaugeHP& gauge) {
            gauge.healthObject = &health;
            gauge.hideWhenFull = false;
        },
        0.99f);
    // No step has run: the choice is made while the object wakes. Full alpha counts as shown, and
    // 0.99 already counts as hidden.
    EXPECT_TRUE(shown.IsDisplayed());
    EXPECT_FALSE(faint.IsDisplayed());
}

TEST_F(WorldGaugesTest, ValueIsClampedToTheFullWidth) {
    TestHealth& health = MakeHealth(10.f);
    GaugeHP& gauge = MakeHealthGauge(health, false);
    gauge.SetHealthObject(nullptr);  // nothing overrides the value set here
    struct Case {
        float set, width;
    };
    // The value is clamped before it is stored, not just when drawn: 1.5 reads back as 1 and gives
    // the width 2, and -1 reads back as 0.
    for (const Case& c : {Case{1.5f, 2.f}, Case{-1.f, 0.f}, Case{0.25f, 0.5f}, Case{1.f, 2.f}}) {
        gauge.SetValue(c.set);
        EXPECT_NEAR(gauge.CurrentWidth(), c.width, 1e-6f) << c.set;
        EXPECT_NEAR(gauge.Value(), c.width / 2.f, 1e-6f) << c.set;
    }
}

TEST_F(WorldGaugesTest, HealthGaugeVanishesAtOnceAtZeroAndStaysHidden) {
    TestHealth& health = MakeHealth(5.f);
    GaugeHP& gauge = MakeHealthGauge(health);
    StepSeconds(1.f);
    // The bar has to be fully opaque first, or its alpha of 0 one frame later would not prove that
    // the usual one-second fade was skipped.
    ASSERT_EQ(FrontAlpha(gauge), 1.f);
    health.current = 0.f;
    Step();
    EXPECT_FALSE(gauge.IsDisplayed());
    EXPECT_EQ(FrontAlpha(gauge), 0.f);
    StepSeconds(0.5f);
    // Health of 0 is not full, so the rule that shows a damaged gauge would bring it back if zero
    // were not treated separately.
    EXPECT_FALSE(gauge.IsDisplayed());
    EXPECT_EQ(FrontAlpha(gauge), 0.f);
}

TEST_F(WorldGaugesTest, NumbersReadTheNearestWholeHealthAndFadeWithTheBar) {
    TestHealth& health = MakeHealth(100.f, 100.f);  // hidden while full, so the first damage fades it in
    // Builds a text and a gauge driving it, both on the shared health, and returns just the text
    // since the checks concern nothing else. The text starts blue so that a recolouring to white
    // can be told from no change.
    auto makeNumbers = [&](bool showNumbers) -> Engine::TextMesh& {
        auto& text = Make("Numbers").AddComponent<Engine::TextMesh>();
        text.color = {0.f, 0.f, 1.f, 1.f};
        MakeGauge<GaugeHP>([&](GaugeHP& gauge) {
            gauge.healthObject = &health;
            gauge.showNumbers = showNumbers;
            gauge.numbers = &text;
        });
        return text;
    };
    Engine::TextMesh& shown = makeNumbers(true);
    Engine::TextMesh& hidden = makeNumbers(false);
    Step();
    // Health is full after this first frame, so the bar is hidden and the numbers have gone with
    // it.
    EXPECT_EQ(shown.color.a, 0.f);
    struct Case {
        float health;
        const char* text;
    };
    // Halves round up: 12.5 reads 13 and 0.5 reads 1, where rounding to the nearest even number
    // would give 12 and 0. The case of 12.4 rules out rounding everything up.
    for (const Case& c : {Case{12.5f, "13"}, Case{12.4f, "12"}, Case{0.5f, "1"}, Case{99.5f, "100"}}) {
        health.current = c.health;
        Step();
        EXPECT_EQ(shown.text, c.text) << c.health;
    }
    StepSeconds(1.f);
    EXPECT_EQ(shown.color.a, 1.f);
    EXPECT_EQ(shown.color.b, 1.f);  // the numbers colour, white
    // Red tells the colours apart, since blue is 1 in both: it went from 0 to 1 here and stays 0
    // on the hidden text below.
    EXPECT_EQ(shown.color.r, 1.f);
    // Without numbers the text object is hidden and never recoloured.
    EXPECT_FALSE(hidden.gameObject().activeSelf());
    EXPECT_EQ(hidden.color.b, 1.f);
    EXPECT_EQ(hidden.color.r, 0.f);
}

TEST_F(WorldGaugesTest, EditingTheSizeLaysBothRectanglesOutCentred) {
    TestHealth& health = MakeHealth(10.f);
    GaugeHP& gauge = MakeHealthGauge(health, false);
    gauge.gaugeWidth = 3.f;
    gauge.gaugeHeight = 0.5f;
    gauge.gaugeBackgroundColor = {0.f, 0.f, 0.f, 1.f};
    // Changing the fields does not move the rectangles by itself; this call lays them out again.
    gauge.OnValidate();
    for (const Engine::Rectangle* rectangle : {gauge.gauge.get(), gauge.gaugeBackground.get()}) {
        EXPECT_EQ(rectangle->pivot, Engine::RectanglePivot::Corner);
        EXPECT_EQ(rectangle->width, 3.f);
        EXPECT_EQ(rectangle->height, 0.5f);
        // A corner pivot puts the rectangle's edge at its origin, so centring takes a shift of
        // half the width: -3 / 2 = -1.5.
        EXPECT_NEAR(rectangle->transform().localPosition().x, -1.5f, 1e-6f);
    }
    // The front keeps the red given by the fixture, while the background takes the new colour from
    // the gauge's field.
    EXPECT_EQ(gauge.gauge->color.r, 1.f);
    EXPECT_EQ(gauge.gaugeBackground->color.r, 0.f);
}

TEST_F(WorldGaugesTest, WeaponGaugeFollowsTheCooldownAndComesBackWithTheRespawnedHero) {
    PlayerCharacter& hero = MakeHero();
    GaugeWeapon& gauge = MakeGauge<GaugeWeapon>([&](GaugeWeapon& g) { g.character = &hero; });
    Step();
    StepSeconds(0.1f);
    EXPECT_FALSE(gauge.IsDisplayed());  // no weapon in hand

    MeleeWeapon& sword = GiveSword(hero, 0.5f, 1.f);
    StepSeconds(0.6f);
    EXPECT_TRUE(gauge.IsDisplayed());
    // The expected value comes from the sword's own cooldown, so the test holds whatever phase the
    // cooldown is in.
    EXPECT_NEAR(gauge.Value(), sword.AttackCooldown().NormalizedElapsed(), 1e-5f);

    // The damage is far more than the hero can survive, and the assertion stops the test if he did
    // anyway.
    hero.TakeDamage(Damage(1.e6f, nullptr));
    ASSERT_TRUE(hero.IsDead());
    Step(2);
    EXPECT_FALSE(gauge.gameObject().activeSelf());
    hero.Respawn();
    // No frame runs between the respawn and this check, so the gauge's object is switched on again
    // during Respawn. The step that follows makes sure the next update does not hide it once more.
    EXPECT_TRUE(gauge.gameObject().activeSelf());
    Step();
    EXPECT_TRUE(gauge.gameObject().activeSelf());
    EXPECT_TRUE(gauge.IsDisplayed());
}

TEST_F(WorldGaugesTest, WeaponGaugeOverAnyOtherCharacterFadesOut) {
    Game::Character& bandit = MakeCharacter("Bandit", {});
    GaugeWeapon& gauge = MakeGauge<GaugeWeapon>([&](GaugeWeapon& g) { g.character = &bandit; });
    Step();
    EXPECT_FALSE(gauge.IsDisplayed());
    // Slightly more than the one-second fade. The character is alive and the gauge starts opaque,
    // so it is the kind of character that makes it go.
    StepSeconds(1.1f);
    EXPECT_EQ(FrontAlpha(gauge), 0.f);
}

}  // namespace
