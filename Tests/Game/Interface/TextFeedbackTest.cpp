// Floating texts: what a health change reads as (the clamped whole number included), colours and critical
// size, the shared container made by the first text, the rise, fade and end of a text, the pooled texts'
// reuse (after their life, or taken off mid-rise), the level text of an upgrade and its wait for the
// timeline, and the set-up errors.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Rendering/Font.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/UIText.h"
#include "Game/City/Building.h"
#include "Game/City/BuildingUpgrade.h"
#include "Game/City/ConstructionData.h"
#include "Game/City/PlayerCity.h"
#include "Game/Interface/CanvasFeedbackContainer.h"
#include "Game/Interface/TextFeedback.h"
#include "Tests/Game/Characters/CharacterWorld.h"
#include "Z_External/QuorvelFramework/LookAtCamera.h"

namespace {

using Engine::GameObject;
using Engine::LogType;

// Three different colours, so a text that took the wrong one of them cannot pass by chance.
const Engine::Color kHeal{0.f, 1.f, 0.f, 1.f};
const Engine::Color kDamage{1.f, 0.f, 0.f, 1.f};
const Engine::Color kCritical{1.f, 1.f, 0.f, 1.f};

// Tests get a feedback point from MakeFeedback, spawn texts on it directly or through the
// character's event, then step time and look at the text, its holder and the pool.
class TextFeedbackTest : public CharacterTesting::CharacterWorld {
protected:
    void SetUp() override {
        CharacterWorld::SetUp();
        // The city has to exist before a feedback point starts: without one the point logs an
        // error and switches its object off, as the last test checks.
        Make("City").AddComponent<PlayerCity>();
        textTemplate = &GameObject::CreateTemplate("Text").AddComponent<Engine::UIText>();
        // The base size that the colour and size test compares with: 10 for a plain text and 20
        // for a critical one.
        textTemplate->fontSize = 10;
    }

    // A feedback point at (1, 2, 3), set up before it wakes; it starts on the next frame.
    TextFeedback& MakeFeedback(Game::Character* character, bool forHealth = true, bool forUpgrades = false) {
        GameObject& object = Make("Feedback");
        object.transform().SetPosition({1.f, 2.f, 3.f});
        // Kept off until the fields are filled in, because the component checks its set-up when it
        // starts and would report a missing character or template field otherwise.
        object.SetActive(false);
        auto& feedback = object.AddComponent<TextFeedback>();
        feedback.prefabTextMesh = textTemplate;
        feedback.usedForHealth = forHealth;
        feedback.usedForUpgrades = forUpgrades;
        feedback.character = character;
        feedback.healColor = kHeal;
        feedback.damageColor = kDamage;
        feedback.criticalColor = kCritical;
        // The curves are straight lines over one second, so values at half time are easy to
        // predict: a rise of 1 unit, a critical scale of 2 and an alpha of 0.5.
        feedback.yMovement = Engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 2.f);
        feedback.criticalSizeCurve = Engine::AnimationCurve::Linear(0.f, 1.f, 1.f, 3.f);
        feedback.normalizedAlphaCurve = Engine::AnimationCurve::Linear(0.f, 1.f, 1.f, 0.f);
        feedback.disappearByFading = true;
        object.SetActive(true);
        Step();
        return feedback;
    }

    // Reads the latest text of the point. It dereferences without checking, so call it only while
    // a text is up: InstancedTextFeedback is null after the text has ended or been taken off.
    static Engine::UIText& Shown(const TextFeedback& feedback) {
        return *feedback.InstancedTextFeedback()->GetComponent<Engine::UIText>();
    }

    Engine::UIText* textTemplate = nullptr;
};

TEST_F(TextFeedbackTest, HealthChangesReadAsClampedWholeNumbers) {
    struct Case {
        float value;
        const char* text;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // Damage rounds its size up and healing rounds down: -7.2 reads 8 but 7.2 reads 7, and 0.4
    // reads 0. The minus sign is dropped. Sizes too large for an int, infinities included, stop at
    // 2147483647, and a NaN reads 0, so no value reaches an out-of-range conversion to int.
    for (const Case& c : {Case{-12.5f, "13"}, Case{-7.2f, "8"}, Case{7.2f, "7"}, Case{-0.f, "0"},
                          Case{0.4f, "0"}, Case{-1.e10f, "2147483647"}, Case{3.e9f, "2147483647"},
                          Case{-std::numeric_limits<float>::max(), "2147483647"},
                          Case{-infinity, "2147483647"}, Case{infinity, "2147483647"}, Case{nan, "0"}})
        EXPECT_EQ(TextFeedback::HealthText(c.value), c.text) << c.value;
}

TEST_F(TextFeedbackTest, DamageHealAndCriticalTextsTakeTheirColourAndSize) {
    Game::Character& bandit = MakeCharacter("Bandit", {});
    // The hero is needed beside the bandit because healing reads differently on them: a heal of 4
    // shows "4" on the hero and an empty text on the bandit.
    PlayerCharacter& hero = MakeHero({5.f, 0.f, 0.f});
    TextFeedback& onBandit = MakeFeedback(&bandit);
    TextFeedback& onHero = MakeFeedback(&hero);
    struct Case {
        TextFeedback* feedback;
        float value;
        bool critical;
        const char* text;
        Engine::Color color;
        int fontSize;
    };
    // The critical colour wins over both others, as the hero's critical heal of 4 shows. A heal on
    // the bandit keeps the damage colour with its empty text. No time passes between the rows, so
    // earlier texts are still up and Shown must give the newest one.
    for (const Case& c :
         {Case{&onBandit, -12.5f, false, "13", kDamage, 10}, Case{&onBandit, -7.2f, true, "8", kCritical, 20},
          Case{&onBandit, 4.f, false, "", kDamage, 10}, Case{&onHero, 4.f, false, "4", kHeal, 10},
          Case{&onHero, 4.f, true, "4", kCritical, 20}, Case{&onHero, -3.f, false, "3", kDamage, 10}}) {
        c.feedback->SpawnHealthFeedback(c.value, c.critical);
        const Engine::UIText& text = Shown(*c.feedback);
        EXPECT_EQ(text.text, c.text) << c.value;
        EXPECT_EQ(text.color, c.color) << c.value;
        EXPECT_EQ(text.fontSize, c.fontSize) << c.value;
    }
    // The character's own changes reach it.
    bandit.OnHealthChanged.Raise(-2.f, false);
    EXPECT_EQ(Shown(onBandit).text, "2");
}

TEST_F(TextFeedbackTest, ATextRisesFadesAndGoesUnderTheOneSharedContainer) {
    Game::Character& bandit = MakeCharacter("Bandit", {});
    TextFeedback& feedback = MakeFeedback(&bandit);
    // Setting up a feedback point must not make the container; the first text does.
    EXPECT_EQ(Engine::FindObjectOfType<CanvasFeedbackContainer>(), nullptr);
    feedback.SpawnHealthFeedback(-5.f, true);
    GameObject* text = feedback.InstancedTextFeedback();
    ASSERT_NE(text, nullptr);
    auto containers = Engine::FindObjectsOfType<CanvasFeedbackContainer>();
    ASSERT_EQ(containers.size(), 1u);
    GameObject& shared = containers.front()->gameObject();
    EXPECT_EQ(shared.name(), CanvasFeedbackContainer::kGeneratedName);
    EXPECT_EQ(shared.GetComponent<Engine::Canvas>()->renderMode, Engine::RenderMode::WorldSpace);
    // Three levels are expected: the shared canvas, a holder for each text, and the text itself.
    // The holder carries the canvas group, so a text can fade without dimming the others under the
    // same canvas.
    Engine::Transform* holder = text->transform().parent();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->gameObject().name(), "Text feedback container");
    EXPECT_EQ(holder->parent(), &shared.transform());
    EXPECT_NE(text->GetComponent<LookAtCamera>(), nullptr);
    auto* group = holder->gameObject().GetComponent<Engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);

    StepSeconds(0.5f);
    // The point stands at (1, 2, 3) and the rise at half time is 1, so y should be 3 while x and z
    // stay as they were.
    const Engine::Vector3 at = text->transform().position();
    EXPECT_NEAR(at.x, 1.f, 1e-4f);
    EXPECT_NEAR(at.y, 3.f, 0.05f);  // half its life: a curve's 1 unit over the start
    EXPECT_NEAR(at.z, 3.f, 1e-4f);
    // The text was spawned as critical, so its scale follows the size curve from 1 to 3 and stands
    // at 2 halfway.
    EXPECT_NEAR(text->transform().localScale().x, 2.f, 0.05f);
    EXPECT_NEAR(group->alpha, 0.5f, 0.05f);

    // A second text reuses the container.
    feedback.SpawnHealthFeedback(-1.f, false);
    EXPECT_EQ(Engine::FindObjectsOfType<CanvasFeedbackContainer>().size(), 1u);
    // Held as references so that both objects can still be looked at after the text has ended.
    Engine::Ref<GameObject> first = text;
    Engine::Ref<GameObject> firstHolder = &holder->gameObject();
    // The first text is now 1.05 s old and past its one second, while the second is only 0.55 s
    // old. That is why one child is left under the shared container: a parked holder no longer
    // counts there.
    StepSeconds(0.55f);
    EXPECT_FALSE(first->activeSelf());  // parked for the next hit
    EXPECT_FALSE(firstHolder->activeSelf());
    EXPECT_EQ(shared.transform().childCount(), 1);
    StepSeconds(0.5f);
    EXPECT_EQ(shared.transform().childCount(), 0);
}

TEST_F(TextFeedbackTest, TextsGoWhenTheirPointIsSwitchedOff) {
    Game::Character& bandit = MakeCharacter("Bandit", {});
    TextFeedback& feedback = MakeFeedback(&bandit);
    feedback.SpawnHealthFeedback(-5.f, false);
    // The point now refers to the second text alone, though the first is still rising. The two
    // ways of switching off below treat them differently.
    feedback.SpawnHealthFeedback(-6.f, false);
    Step();
    GameObject& shared = Engine::FindObjectOfType<CanvasFeedbackContainer>()->gameObject();
    ASSERT_EQ(shared.transform().childCount(), 2);
    // Disabling the component takes the last text only (back to the pool, its container with it); the other
    // goes on rising.
    Engine::Ref<GameObject> last = feedback.InstancedTextFeedback();
    feedback.SetEnabled(false);
    Step(2);
    EXPECT_FALSE(last->activeSelf());
    EXPECT_EQ(feedback.InstancedTextFeedback(), nullptr);
    EXPECT_EQ(shared.transform().childCount(), 1);
    feedback.SetEnabled(true);
    feedback.SpawnHealthFeedback(-7.f, false);
    Step();
    // The first text never stopped rising, and the hit of -7 adds its own holder beside it.
    EXPECT_EQ(shared.transform().childCount(), 2);
    // Switching its object off stops the rises: no container is left behind.
    feedback.gameObject().SetActive(false);
    Step();
    EXPECT_EQ(shared.transform().childCount(), 0);
}

TEST_F(TextFeedbackTest, AnEndedTextIsTheNextHitsTextAsNew) {
    Game::Character& bandit = MakeCharacter("Bandit", {});
    TextFeedback& feedback = MakeFeedback(&bandit);
    // A font of its own for critical hits, so that the plain hit further down shows whether the
    // template's font was put back.
    Engine::Font bold("Bold");
    feedback.criticalFont = &bold;
    feedback.SpawnHealthFeedback(-5.f, true);
    ASSERT_EQ(Shown(feedback).font.get(), &bold);
    Engine::Ref<GameObject> first = feedback.InstancedTextFeedback();
    Engine::Ref<Engine::Transform> firstHolder = first->transform().parent();
    // A little over the one-second life, so the end has certainly been handled.
    StepSeconds(1.1f);
    // The object must still exist: an ended text is parked, not destroyed.
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(feedback.InstancedTextFeedback(), nullptr);
    EXPECT_EQ(feedback.PooledTextCount(), 1);

    // The same text and container, shown as a fresh copy of the template would be.
    feedback.SpawnHealthFeedback(-3.f, false);
    // Compared by address, since an equal-looking new copy would not prove reuse. The pool count
    // falling from 1 to 0 on the next check says the same from the other side.
    ASSERT_EQ(feedback.InstancedTextFeedback(), first.get());
    EXPECT_EQ(feedback.PooledTextCount(), 0);
    EXPECT_TRUE(first->activeInHierarchy());
    EXPECT_EQ(first->transform().parent(), firstHolder.get());
    const Engine::UIText& text = Shown(feedback);
    EXPECT_EQ(text.text, "3");
    EXPECT_EQ(text.color, kDamage);
    EXPECT_EQ(text.fontSize, 10);
    EXPECT_EQ(text.font.get(), textTemplate->font.get());
    // The critical hit had grown this same object towards a scale of 3, raised it and faded it
    // out. Scale, height and alpha must all be back at their starting values before any time
    // passes.
    EXPECT_NEAR(first->transform().localScale().x, 1.f, 1e-6f);
    EXPECT_NEAR(first->transform().position().y, 2.f, 1e-4f);
    EXPECT_NEAR(firstHolder->gameObject().GetComponent<Engine::CanvasGroup>()->alpha, 1.f, 1e-6f);
    // Its life and rise run again in full.
    StepSeconds(0.5f);
    EXPECT_NEAR(first->transform().position().y, 3.f, 0.05f);
    EXPECT_NEAR(firstHolder->gameObject().GetComponent<Engine::CanvasGroup>()->alpha, 0.5f, 0.05f);
    // This makes 0.95 s since the reuse, so the text is still up; the 0.1 s after it goes past the
    // end. Time left over from the first life would end it too early.
    StepSeconds(0.45f);
    EXPECT_TRUE(first->activeSelf());
    StepSeconds(0.1f);
    EXPECT_FALSE(first->activeSelf());

    // A steady flow of hits keeps to the texts already made.
    for (int frame = 0; frame < 120; ++frame) {
        feedback.SpawnHealthFeedback(-1.f, frame % 2 == 0);
        Step();
    }
    GameObject& shared = Engine::FindObjectOfType<CanvasFeedbackContainer>()->gameObject();
    const int rising = shared.transform().childCount();
    // One hit per frame and a life of about sixty frames keep about sixty texts up at once. The
    // small range allows for how the frame times add up.
    EXPECT_GE(rising, 59);
    EXPECT_LE(rising, 62);
    // With no new hits every text ends, so the pool then holds all the texts ever made and its
    // size can be compared with the number that were rising.
    StepSeconds(1.1f);
    EXPECT_EQ(shared.transform().childCount(), 0);
    // Each hit lands before the frame that ends the oldest text: at most one more than rise at once.
    EXPECT_GE(feedback.PooledTextCount(), rising);
    EXPECT_LE(feedback.PooledTextCount(), rising + 1);
}

TEST_F(TextFeedbackTest, ATextTakenOffMidRiseGoesBackOnceOrIsClearedAway) {
    struct Case {
        const char* name;
        std::function<void(TextFeedback&, GameObject& text)> takeOff;
        // Tells which outcome to expect: a text taken off by its point returns to the pool with
        // its holder, while one destroyed from outside must not be pooled.
        bool reused;  // whole again for the next hit; otherwise what is left of it is gone
    };
    // The last two rows destroy an object while its rise is still running, so the rise has to cope
    // with a text or a holder that has gone.
    const Case cases[] = {
        {"component disabled", [](TextFeedback& f, GameObject&) { f.SetEnabled(false); }, true},
        {"object switched off", [](TextFeedback& f, GameObject&) { f.gameObject().SetActive(false); }, true},
        {"text destroyed", [](TextFeedback&, GameObject& text) { Engine::Destroy(&text); }, false},
        {"container destroyed",
         [](TextFeedback&, GameObject& text) { Engine::Destroy(&text.transform().parent()->gameObject()); },
         false},
    };
    Game::Character& bandit = MakeCharacter("Bandit", {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextFeedback& feedback = MakeFeedback(&bandit);
        feedback.SpawnHealthFeedback(-5.f, false);
        // Far enough into the life that the text is moving, with 0.7 s still to run.
        StepSeconds(0.3f);
        Engine::Ref<GameObject> text = feedback.InstancedTextFeedback();
        Engine::Ref<GameObject> holder = &text->transform().parent()->gameObject();
        GameObject& shared = Engine::FindObjectOfType<CanvasFeedbackContainer>()->gameObject();
        c.takeOff(feedback, *text);
        Step();
        // Both switches are turned on whatever the case did. Rows that turned neither off are
        // unaffected, so a single path serves all four.
        feedback.SetEnabled(true);
        feedback.gameObject().SetActive(true);
        Step();
        EXPECT_EQ(shared.transform().childCount(), 0);
        EXPECT_EQ(feedback.PooledTextCount(), c.reused ? 1 : 0);
        // Past the life the text would have had: nothing comes back a second time.
        StepSeconds(1.f);
        EXPECT_EQ(feedback.PooledTextCount(), c.reused ? 1 : 0);
        if (c.reused) {
            EXPECT_FALSE(text->activeSelf());
            EXPECT_FALSE(holder->activeSelf());
        } else {
            EXPECT_FALSE(text);
            EXPECT_FALSE(holder);
        }
        // The next two hits: the first takes the parked text when there is one, the second a new one.
        feedback.SpawnHealthFeedback(-1.f, false);
        // True when the parked object was handed out again. In the destroyed rows the hit shows a
        // newly made text, so the comparison must be false.
        EXPECT_EQ(feedback.InstancedTextFeedback() == text.get(), c.reused);
        feedback.SpawnHealthFeedback(-2.f, false);
        EXPECT_NE(feedback.InstancedTextFeedback(), text.get());
        Step();
        EXPECT_EQ(shared.transform().childCount(), 2);
        StepSeconds(1.1f);
        // Two in every case: the parked text plus one new one, or two new ones where the old text
        // was destroyed.
        EXPECT_EQ(feedback.PooledTextCount(), 2);
        // Covers the whole case, so a destroyed text or holder must also be dealt with without an
        // error in the console.
        EXPECT_EQ(console().Messages(LogType::Error), std::vector<std::string>{});
        // Removes this case's point from the shared bandit, so the next case starts with a new
        // point and an empty pool.
        Engine::Destroy(&feedback.gameObject());
        Step();
    }
}

TEST_F(TextFeedbackTest, UpgradeTextReadsTheNextLevelAndWaitsForTheTimeline) {
    TextFeedback& feedback = MakeFeedback(nullptr, false, true);
    // Set after the point has started but before any text is spawned, so it holds for the upgrade
    // texts below.
    feedback.waitForTimeLineSignalToPlay = true;
    GameObject& farm = GameObject::CreateTemplate("Farm");
    // Two kinds of upgrade are compared: the health upgrade has a level to show, the equipment
    // technology has none.
    farm.AddComponent<Building>().upgrade = std::make_unique<HealthUpgrade>();
    GameObject& forge = GameObject::CreateTemplate("Forge");
    forge.AddComponent<Building>().upgrade = std::make_unique<EquipmentTechnology>();
    ConstructionData data;
    data.prefabBuilding = &forge;
    feedback.SpawnUpgradeFeedback(data);
    EXPECT_EQ(feedback.InstancedTextFeedback(), nullptr);  // a technology shows no level

    data.prefabBuilding = &farm;
    data.constructionEffectColor = kCritical;
    feedback.SpawnUpgradeFeedback(data);
    GameObject* text = feedback.InstancedTextFeedback();
    ASSERT_NE(text, nullptr);
    // The farm is a template at its starting level, so the text names the level this upgrade leads
    // to. Its colour comes from the construction data, not from the point.
    EXPECT_EQ(Shown(feedback).text, "Lv.1");
    EXPECT_EQ(Shown(feedback).color, kCritical);
    EXPECT_TRUE(feedback.WaitingForTimeLineSignal());
    StepSeconds(0.5f);
    // While it waits the text stays under the point itself and does not rise: after half a second
    // it is still at y = 2.
    EXPECT_EQ(text->transform().parent(), &feedback.transform());
    EXPECT_NEAR(text->transform().position().y, 2.f, 1e-4f);
    feedback.ReceiveSignalFromTimeline();
    StepSeconds(0.5f);
    EXPECT_NE(text->transform().parent(), &feedback.transform());
    // The life counts from the signal, not from the spawn. Half a second after the signal the
    // height is 3; counted from the spawn, the text would be at the end of its life by now.
    EXPECT_NEAR(text->transform().position().y, 3.f, 0.05f);
}

TEST_F(TextFeedbackTest, SetUpErrorsAreReported) {
    // Removed at once, because MakeFeedback starts the next point on the very next step and that
    // point must find no city.
    Engine::DestroyImmediate(&Engine::FindObjectOfType<PlayerCity>()->gameObject());
    TextFeedback& cityless = MakeFeedback(nullptr);
    EXPECT_TRUE(console().Contains(LogType::Error, "No player city found by textfeedback"));
    EXPECT_FALSE(cityless.gameObject().activeSelf());

    // The city check comes first and switches the point off, so a city is put back to let the next
    // points get as far as their own errors.
    Make("City").AddComponent<PlayerCity>();
    MakeFeedback(nullptr);
    EXPECT_TRUE(
        console().Contains(LogType::Error, "Needed character not provided to display health text feedback"));
    Game::Character& bandit = MakeCharacter("Bandit", {});
    // Using one point for both jobs is reported as a warning, not as an error.
    MakeFeedback(&bandit, true, true);
    EXPECT_TRUE(
        console().Contains(LogType::Warning,
                           "The same text feedback component shouldn't be used to display both health and "
                           "upgrades."));
    TextFeedback& noTemplate = MakeFeedback(&bandit);
    // Cleared after the point has started, so the error can only come from the spawn itself.
    noTemplate.prefabTextMesh = nullptr;
    noTemplate.SpawnHealthFeedback(-1.f, false);
    EXPECT_TRUE(console().Contains(LogType::Error, "No prefab textMesh found"));
}

}  // namespace
