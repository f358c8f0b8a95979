/*
 * Runs a CameraBrain over VirtualCameras and reads the view from the brain's own transform. Tests
 * change priorities, enabled states or a timeline and then step, because the brain picks the live
 * camera and moves the view during a frame. When the live camera changes, the blend for that pair
 * of names is looked up, with the brain's default as fallback, and the view then travels over the
 * following frames. The fixture owns the blend settings, and the brain gets a raw pointer to them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Engine/Cameras/CameraBrain.h"
#include "Engine/Cameras/VirtualCamera.h"
#include "Engine/Core/Time.h"
#include "Engine/Timeline/PlayableDirector.h"
#include "Tests/Testing/World.h"

namespace Engine {
namespace {

class CameraBrainTest : public Testing::World {
protected:
    // Passed to Step explicitly, so ten frames make one second here.
    static constexpr float kDt = 0.1f;

    void SetUp() override {
        World::SetUp();
        blends = std::make_unique<CameraBlenderSettings>("Blends");
        // Entries are directed: this one covers only the way to RespawnCamera, and the way back
        // has its own below.
        blends->customBlends.push_back({"GameplayCamera", "RespawnCamera", {CameraBlendStyle::Linear, 2.f}});
        blends->customBlends.push_back({"RespawnCamera", "GameplayCamera", {CameraBlendStyle::Cut, 5.f}});
        brain = &Make("Main Camera").AddComponent<CameraBrain>();
        brain->customBlends = blends.get();
        brain->defaultBlend = {CameraBlendStyle::EaseInOut, 1.f};
        gameplay = &MakeCamera("GameplayCamera", 10, Vector3{0.f, 10.f, -10.f});
        respawn = &MakeCamera("RespawnCamera", 0, Vector3{20.f, 10.f, -10.f});
    }

    VirtualCamera& MakeCamera(const char* name, int priority, Vector3 position) {
        GameObject& go = Make(name);
        go.transform().SetPosition(position);
        auto& camera = go.AddComponent<VirtualCamera>();
        camera.priority = priority;
        return camera;
    }

    Vector3 view() const { return brain->transform().position(); }

    std::unique_ptr<CameraBlenderSettings> blends;
    CameraBrain* brain = nullptr;
    VirtualCamera* gameplay = nullptr;
    VirtualCamera* respawn = nullptr;
};

TEST_F(CameraBrainTest, HighestPriorityIsLiveAndTiesGoToTheLatestEnabled) {
    Step(1, kDt);
    EXPECT_EQ(brain->activeVirtualCamera(), gameplay);
    EXPECT_FALSE(brain->isBlending()) << "the first live camera is cut to";
    EXPECT_EQ(view(), (Vector3{0.f, 10.f, -10.f}));

    // Equal in priority to gameplay but enabled later, so it wins the tie.
    VirtualCamera& rival = MakeCamera("Rival", 10, Vector3::zero());
    Step(1, kDt);
    EXPECT_EQ(brain->activeVirtualCamera(), &rival);

    gameplay->SetEnabled(false);
    gameplay->SetEnabled(true);  // enabled again: now the latest of the tie
    Step(1, kDt);
    EXPECT_EQ(brain->activeVirtualCamera(), gameplay);

    // Takes out one camera through its object and the other through its component, which leaves
    // respawn despite its priority of 0.
    gameplay->gameObject().SetActive(false);
    rival.SetEnabled(false);
    Step(1, kDt);
    EXPECT_EQ(brain->activeVirtualCamera(), respawn) << "only enabled cameras on active objects count";
}

TEST_F(CameraBrainTest, BlendsOverTheNamedBlendTime) {
    Step(1, kDt);
    respawn->priority = 15;
    // The frame that notices the change only starts the blend, at progress 0. The 2 s are counted
    // from the next frame, so the steps below add up to 1.0, 1.9 and 2.0 s.
    Step(1, kDt);
    EXPECT_EQ(brain->activeVirtualCamera(), respawn);
    EXPECT_TRUE(brain->isBlending());
    EXPECT_EQ(brain->activeBlend().style, CameraBlendStyle::Linear);
    EXPECT_FLOAT_EQ(brain->activeBlend().time, 2.f);
    EXPECT_EQ(view(), (Vector3{0.f, 10.f, -10.f})) << "the blend starts from the outgoing view";

    Step(10, kDt);  // 1 s of 2
    EXPECT_TRUE(brain->isBlending());
    EXPECT_NEAR(view().x, 10.f, 1e-3f);
    Step(9, kDt);
    EXPECT_TRUE(brain->isBlending());
    Step(1, kDt);
    EXPECT_FALSE(brain->isBlending());
    EXPECT_EQ(view(), (Vector3{20.f, 10.f, -10.f}));

    // Back again: the authored pair is a cut, whatever its time says.
    respawn->priority = 0;
    Step(1, kDt);
    EXPECT_FALSE(brain->isBlending());
    EXPECT_EQ(view(), (Vector3{0.f, 10.f, -10.f}));
}

TEST_F(CameraBrainTest, UnnamedPairsUseTheDefaultBlend) {
    VirtualCamera& build = MakeCamera("BuildCamera", 0, Vector3{10.f, 0.f, 0.f});
    // With gameplay at the origin and build at x = 10, the view's x is ten times the eased
    // progress.
    gameplay->transform().SetPosition(Vector3::zero());
    Step(1, kDt);
    build.priority = 20;
    Step(1, kDt);
    EXPECT_EQ(brain->activeBlend().style, CameraBlendStyle::EaseInOut);
    Step(5, kDt);  // half of the 1 s default blend: the ease is at its midpoint
    EXPECT_NEAR(view().x, 5.f, 1e-3f);
    Step(2, kDt);  // 0.7 of the way: 0.49 * (3 - 1.4) = 0.784
    EXPECT_NEAR(view().x, 7.84f, 1e-3f);
    Step(3, kDt);
    EXPECT_FALSE(brain->isBlending());

    // Without a settings object each pair uses the default, and a cut ignores its 3 s just as a
    // named one does.
    brain->customBlends = nullptr;
    brain->defaultBlend = {CameraBlendStyle::Cut, 3.f};
    build.priority = 0;
    Step(1, kDt);
    EXPECT_FALSE(brain->isBlending());
    EXPECT_EQ(view(), Vector3::zero());
}

TEST_F(CameraBrainTest, BlendTimeRunsOnTheScaledClockUnlessTold) {
    Step(1, kDt);
    respawn->priority = 15;
    Step(1, kDt);
    Time::SetTimeScale(0.f);
    // 3 s of frames would outlast the 2 s blend, but at time scale 0 none of it counts.
    Step(30, kDt);
    EXPECT_TRUE(brain->isBlending());
    brain->ignoreTimeScale = true;
    // The blend has not moved yet, so it needs the full 2 s of unscaled time.
    Step(20, kDt);
    EXPECT_FALSE(brain->isBlending());
}

TEST_F(CameraBrainTest, InterruptedBlendStartsFromTheCurrentView) {
    Step(1, kDt);
    respawn->priority = 15;
    // The first of these frames starts the blend, and the other ten are 1 s of its 2 s.
    Step(11, kDt);  // half way: x = 10
    // Shares x and y with the half-way view (10, 10, -10), so only z changes in the new blend. Had
    // the blend started from respawn's own position, x would begin at 20.
    VirtualCamera& third = MakeCamera("Third", 30, Vector3{10.f, 10.f, 10.f});
    Step(1, kDt);
    EXPECT_EQ(brain->activeVirtualCamera(), &third);
    EXPECT_NEAR(view().x, 10.f, 1e-3f);
    EXPECT_NEAR(view().z, -10.f, 1e-3f);
    Step(5, kDt);  // default ease-in-out, 1 s: at its midpoint
    EXPECT_NEAR(view().z, 0.f, 1e-3f);
}

TEST_F(CameraBrainTest, VirtualCameraFollowsAndLooksAtItsTargets) {
    GameObject& hero = Make("Hero");
    hero.transform().SetPosition(Vector3{3.f, 0.f, 4.f});
    gameplay->follow = &hero.transform();
    gameplay->lookAt = &hero.transform();
    // The camera goes to target plus offset: (3, 0, 4) + (0, 10, -10) = (3, 10, -6). From there
    // the hero lies along (0, -10, 10), which normalizes to the forward vector checked below.
    gameplay->followOffset = Vector3{0.f, 10.f, -10.f};
    gameplay->fieldOfView = 40.f;
    Step(1, kDt);
    EXPECT_EQ(gameplay->transform().position(), (Vector3{3.f, 10.f, -6.f}));
    EXPECT_EQ(view(), (Vector3{3.f, 10.f, -6.f}));
    const Vector3 forward = brain->transform().forward();
    EXPECT_NEAR(forward.y, -0.70710677f, 1e-4f);
    EXPECT_NEAR(forward.z, 0.70710677f, 1e-4f);
    EXPECT_FLOAT_EQ(brain->fieldOfView(), 40.f);

    DestroyImmediate(hero);
    Step(1, kDt);
    EXPECT_EQ(gameplay->transform().position(), (Vector3{3.f, 10.f, -6.f}))
        << "a lost target leaves the camera put";
}

TEST_F(CameraBrainTest, TimelineCameraClipMakesItsCameraLiveAboveEveryPriority) {
    TimelineAsset sequence("DoorOpening");
    sequence.duration = 2.0;
    sequence.AddTrack("Door Camera", TimelineTrackKind::Camera).clips.push_back({0.5, 1.0, "", -1});
    // Priority 0 loses to gameplay's 10, so only the timeline can make this camera live.
    VirtualCamera& doorCamera = MakeCamera("DoorCamera", 0, Vector3{5.f, 5.f, 5.f});
    auto& director = Make("Door Director").AddComponent<PlayableDirector>();
    director.playableAsset = &sequence;
    director.SetGenericBinding("Door Camera", &doorCamera);
    director.Play();
    // The clip begins at 0.5 s: it has not started at 0.4 s, is running at 0.6 s after two more
    // steps, and is over at 1.6 s.
    Step(4, kDt);
    EXPECT_EQ(brain->activeVirtualCamera(), gameplay);
    Step(2, kDt);
    EXPECT_EQ(brain->activeVirtualCamera(), &doorCamera);
    EXPECT_TRUE(doorCamera.hasTimelineOverride());
    Step(10, kDt);
    EXPECT_EQ(brain->activeVirtualCamera(), gameplay);
    EXPECT_FALSE(doorCamera.hasTimelineOverride());

    // Stop also rewinds, so six steps reach 0.6 s again. Continuing from 1.6 s would run past the
    // clip and the 2 s timeline.
    director.Stop();
    director.Play();
    Step(6, kDt);
    ASSERT_TRUE(doorCamera.hasTimelineOverride());
    // No step follows, so the override has to be released inside Stop itself.
    director.Stop();
    EXPECT_FALSE(doorCamera.hasTimelineOverride()) << "stopping releases the camera";
}

TEST(CameraBlenderSettings, LooksUpTheExactPairElseTheFallback) {
    CameraBlenderSettings settings;
    settings.customBlends.push_back({"A", "B", {CameraBlendStyle::EaseIn, 1.5f}});
    const CameraBlendDefinition cut{CameraBlendStyle::Cut, 0.f};
    EXPECT_FLOAT_EQ(settings.GetBlendForVirtualCameras("A", "B", cut).duration(), 1.5f);
    // The reversed pair has no entry, so the fallback passed in is returned.
    EXPECT_FLOAT_EQ(settings.GetBlendForVirtualCameras("B", "A", cut).duration(), 0.f);
    // Half way through, EaseIn has covered a quarter of the way and EaseOut three quarters: the
    // one starts slowly, the other ends slowly.
    EXPECT_FLOAT_EQ(CameraBlendDefinition(CameraBlendStyle::EaseIn, 1.f).Ease(0.5f), 0.25f);
    EXPECT_FLOAT_EQ(CameraBlendDefinition(CameraBlendStyle::EaseOut, 1.f).Ease(0.5f), 0.75f);
}

}  // namespace
}  // namespace Engine
