/*
 * Checks the save indicator by starting saves and reading its visibility, turn and colour frame by
 * frame. The fixture puts an Image and a SaveStatusAnimation on one object; Begin lets the
 * indicator start and hide, then holds the save tasks. A save shows it in the running colour, and
 * releasing the tasks leads to the result colour, a fade of 1.5 seconds and hiding. Saves must
 * therefore be started after Begin, or they would not be held.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Time.h"
#include "Engine/Tasks/TaskScheduler.h"
#include "Engine/UI/Image.h"
#include "Tests/Framework/Save/SaveTestRecords.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Save/Component/SaveStatusAnimation.h"
#include "Z_External/QuorvelFramework/Save/SaveSystem.h"

namespace Engine::Testing {
namespace {

using Quorvel::Save::SaveSystem;
using Quorvel::Save::Component::SaveStatusAnimation;
using SaveTests::Keeper;
using SaveTests::LevelData;
using SaveTests::SlotData;

class SaveStatusAnimationTest : public World {
protected:
    void SetUp() override {
        World::SetUp();
        Application::Start();
        // Gives the scene-wide saves a participant to collect from.
        Make("Keeper").AddComponent<Keeper>();
        GameObject& icon = Make("SaveIcon");
        // Added before the indicator, which takes the graphic on its own object as its display.
        image = &icon.AddComponent<Image>();
        indicator = &icon.AddComponent<SaveStatusAnimation>();
    }
    void TearDown() override {
        TaskScheduler::ReleaseAll();
        World::TearDown();
    }
    // Starts the indicator (it hides itself) and holds the save tasks that follow.
    void Begin() {
        Step();
        TaskScheduler::SetMode(TaskMode::Held);
    }
    // The indicator hides by switching off its whole object, so the active flag tells whether it
    // is up.
    bool shown() const { return indicator->gameObject().activeSelf(); }
    float angle() const { return indicator->transform().localEulerAngles().z; }
    Color color() const { return image->color; }
    // Counts as SaveType::Persistent for the indicator, while PlainSave counts as
    // SaveType::SimpleData.
    SaveSystem::SaveOperationPtr ScenewideSave() {
        return SaveSystem::SavePersistentAsync<LevelData>("Level", 2, false);
    }
    SaveSystem::SaveOperationPtr PlainSave(const SlotData* record) {
        return SaveSystem::SaveDataAsync(record, "Slot", false);
    }

    Image* image = nullptr;
    SaveStatusAnimation* indicator = nullptr;
};

// Alpha is passed apart from the colour because the fade changes it alone. It gets a tolerance,
// since it is built up from many frame steps.
void ExpectColor(Color actual, Color expected, float alpha) {
    EXPECT_FLOAT_EQ(actual.r, expected.r);
    EXPECT_FLOAT_EQ(actual.g, expected.g);
    EXPECT_FLOAT_EQ(actual.b, expected.b);
    EXPECT_NEAR(actual.a, alpha, 1e-4f);
}

TEST_F(SaveStatusAnimationTest, SpinsBlueWhileTheSaveRunsThenFadesGreenAndHides) {
    Begin();
    EXPECT_FALSE(shown());
    EXPECT_EQ(indicator->display.get(), image) << "the graphic on the same object";

    ASSERT_TRUE(ScenewideSave());
    EXPECT_TRUE(shown());
    ExpectColor(color(), SaveStatusAnimation::kRunningColor, 1.f);
    Step(23);
    // That makes 24 turns of 3 degrees, 72 in all.
    EXPECT_NEAR(angle(), 180.f * 24 * kFrameTime, 1e-2f) << "turned once at the start and once a frame";
    ExpectColor(color(), SaveStatusAnimation::kRunningColor, 1.f);

    TaskScheduler::ReleaseAll();
    Step();
    ExpectColor(color(), SaveStatusAnimation::kSuccessColor, 1.f);
    Step(44);  // 0.75 s into the fade
    // The fade has run for 44 frames since the first green one: 1 - (44 / 60) / 1.5 is about
    // 0.511, one frame's share above one half.
    ExpectColor(color(), SaveStatusAnimation::kSuccessColor, 0.5f + kFrameTime / 1.5f);
    EXPECT_TRUE(shown());
    // Brings the fade to 92 frames, two more than the 90 that make up 1.5 s.
    Step(48);  // 1.5 s after the save ended, give or take the rounding of the frame steps
    EXPECT_FALSE(shown());
}

TEST_F(SaveStatusAnimationTest, FailedSaveShowsRed) {
    Begin();
    ASSERT_TRUE(PlainSave(nullptr));  // nothing to write: InvalidData
    TaskScheduler::ReleaseAll();
    Step();
    ExpectColor(color(), SaveStatusAnimation::kFailureColor, 1.f);
}

TEST_F(SaveStatusAnimationTest, ShowsTheChosenSaveKindsOnly) {
    const SlotData record;
    struct Case {
        SaveStatusAnimation::SaveType type;
        bool showsPlain;
        bool showsScenewide;
    };
    const Case cases[] = {
        {SaveStatusAnimation::SaveType::All, true, true},
        {SaveStatusAnimation::SaveType::Persistent, false, true},
        {SaveStatusAnimation::SaveType::SimpleData, true, false},
        {SaveStatusAnimation::SaveType::None, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Each case gets a new indicator, so its save kinds are set before it starts.
        DestroyImmediate(indicator->gameObject());
        GameObject& icon = Make("SaveIcon");
        icon.AddComponent<Image>();
        indicator = &icon.AddComponent<SaveStatusAnimation>();
        indicator->notifySaveType = c.type;
        Begin();
        ASSERT_TRUE(PlainSave(&record));
        EXPECT_EQ(shown(), c.showsPlain);
        // Hidden by hand, so the next check answers for the scene-wide save alone and not for the
        // plain one before it.
        icon.SetActive(false);
        ASSERT_TRUE(ScenewideSave());
        EXPECT_EQ(shown(), c.showsScenewide);
        TaskScheduler::ReleaseAll();
        Step();
    }
}

TEST_F(SaveStatusAnimationTest, SecondSaveRestartsTheDisplayInBlue) {
    const SlotData record;
    Begin();
    ASSERT_TRUE(ScenewideSave());
    TaskScheduler::ReleaseAll();
    Step(10);
    // The first of the ten frames sets full green and nine fade it: 1 - 9 / 60 / 1.5 = 0.9.
    ExpectColor(color(), SaveStatusAnimation::kSuccessColor, 1.f - 9 * kFrameTime / 1.5f);

    ASSERT_TRUE(PlainSave(&record));
    ExpectColor(color(), SaveStatusAnimation::kRunningColor, 1.f);
    // Twice the length of the fade, so a first display still running would have hidden the icon by
    // now.
    StepSeconds(3.f);
    EXPECT_TRUE(shown()) << "the first display was stopped, the second is still waiting for its save";
    ExpectColor(color(), SaveStatusAnimation::kRunningColor, 1.f);
    TaskScheduler::ReleaseAll();
    StepSeconds(2.f);
    EXPECT_FALSE(shown());
}

TEST_F(SaveStatusAnimationTest, WithoutColoursItOnlyTurnsAndHides) {
    indicator->applyColors = false;
    image->color = Color::white();
    Begin();
    ASSERT_TRUE(ScenewideSave());
    TaskScheduler::ReleaseAll();
    Step(30);
    // Thirty frames after the release the alpha is still 1, so the fade is left out along with the
    // colours.
    ExpectColor(color(), Color::white(), 1.f);
    EXPECT_GT(angle(), 0.f);
    StepSeconds(2.f);
    EXPECT_FALSE(shown());
}

TEST_F(SaveStatusAnimationTest, WithoutAGraphicItHidesAtOnce) {
    DestroyImmediate(indicator->gameObject());
    indicator = &Make("BareIcon").AddComponent<SaveStatusAnimation>();
    Begin();
    ASSERT_TRUE(ScenewideSave());
    EXPECT_FALSE(shown()) << "nothing to show, so it does not stay up";
    TaskScheduler::ReleaseAll();
    Step(3);
    EXPECT_FALSE(shown());
}

TEST_F(SaveStatusAnimationTest, FrozenWhileTheGameIsPausedByTimeScale) {
    Begin();
    ASSERT_TRUE(ScenewideSave());
    TaskScheduler::ReleaseAll();
    Step(10);
    Time::SetTimeScale(0.f);
    // One frame at time scale 0 passes before the values are taken, so they are those of the
    // frozen state.
    Step();
    const float before = angle();
    const float alpha = color().a;
    // Five seconds' worth of frames, far more than the fade would need if it ran on unscaled time.
    Step(300);
    EXPECT_TRUE(shown());
    EXPECT_FLOAT_EQ(angle(), before);
    EXPECT_FLOAT_EQ(color().a, alpha);
    Time::SetTimeScale(1.f);
    StepSeconds(2.f);
    EXPECT_FALSE(shown());
}

}  // namespace
}  // namespace Engine::Testing
