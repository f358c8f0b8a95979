// The respawn camera's timing after the hero's death, the sequence cameras' pivots and the gameplay camera
// cloner.
#include <memory>

#include "Engine/Cameras/CameraBlend.h"
#include "Engine/Cameras/VirtualCamera.h"
#include "Engine/Core/Time.h"
#include "Engine/Rendering/Camera.h"
#include "Game/Interface/RespawnCamera.h"
#include "Game/Interface/VirtualCameraHelper.h"
#include "Game/World/Director.h"
#include "Tests/Game/Interface/CameraWorld.h"

namespace InterfaceTesting {
namespace {

// The tests set up their objects in the world CameraWorld provides, step or toggle them, then read
// back priorities and transforms. Respawner and Watch serve the death timing test, and the other
// two tests build their cameras themselves.
class SequenceCameraTest : public CameraWorld {
protected:
    // Gives a respawn camera whose blend from the gameplay camera lasts blendSeconds. At zero no
    // custom blend is listed, which the timing test uses as its cut. The settings are replaced on
    // every call, so destroy the camera of an earlier call first: its settings object goes away
    // here.
    RespawnCamera& Respawner(float blendSeconds) {
        blends = std::make_unique<Engine::CameraBlenderSettings>("Blends");
        if (blendSeconds > 0.f)
            blends->customBlends.push_back(
                {"GameplayCamera", "RespawnCamera", {Engine::CameraBlendStyle::EaseInOut, blendSeconds}});
        GameObject& go = Make("RespawnCamera");
        // Switched off while it is put together, so that the camera's priority and the blend
        // settings are in place before the object becomes active.
        go.SetActive(false);
        go.AddComponent<Engine::VirtualCamera>().priority = 0;
        auto& respawn = go.AddComponent<RespawnCamera>();
        respawn.blendSettings = blends.get();
        go.SetActive(true);
        return respawn;
    }

    struct Timeline {
        // Stays at -1 when no frame ends with the camera live, as with a cut.
        int liveFrom = -1;  // first frame the respawn camera was seen live, counted from the death
        int liveFrames = 0;
        // Written by the OnRespawn handler, and -1 until then, which is also what keeps Watch
        // stepping.
        int respawnedAt = -1;
    };

    // Kills the hero and steps until he is back, watching the respawn camera between frames.
    Timeline Watch(PlayerCharacter& hero, RespawnCamera& respawn, float dt, int maxFrames) {
        Timeline seen;
        // Declared outside the loop because the handler below reads it by reference to learn which
        // frame the respawn fell in.
        int frame = 0;
        // The handler refers to locals of this call, so the hero must not respawn again once Watch
        // has returned. The timing test destroys him at the end of each case.
        hero.OnRespawn.Add(&hero, [&] { seen.respawnedAt = frame; });
        hero.TakeDamage(Damage(1000.f, nullptr));
        // Frame 1 is the first step after the death. If maxFrames runs out first, respawnedAt is
        // still -1 and the caller's comparison fails instead of the loop hanging.
        for (frame = 1; frame <= maxFrames && seen.respawnedAt < 0; ++frame) {
            Step(1, dt);
            if (respawn.Camera()->priority == RespawnCamera::kLivePriority) {
                if (seen.liveFrom < 0) seen.liveFrom = frame;
                ++seen.liveFrames;
            }
        }
        return seen;
    }

    std::unique_ptr<Engine::CameraBlenderSettings> blends;
};

TEST_F(SequenceCameraTest, TheHeroRespawnsAfterTheFadeOutDelayPlusTheBlendWithTheCameraLiveDuringTheBlend) {
    // With a 2 s blend at 1/60 s the camera goes live on frame 60, one second after the death, and
    // the hero is back on frame 180. The camera is seen live after frames 60 to 179, which makes
    // 120, because by the end of frame 180 it is at rest again.
    struct Case {
        float blend;
        float dt;
        int liveFrom, liveFrames, respawnedAt;
    } cases[] = {
        {2.f, 1.f / 60.f, 60, 120, 180},
        {2.f, 0.02f, 50, 100, 150},    // frame times that do not add up to whole seconds in floats
        {0.f, 1.f / 60.f, -1, 0, 60},  // a cut: the respawn comes in the frame of the priority change
    };
    for (const Case& c : cases) {
        PlayerCharacter& hero = Hero();
        RespawnCamera& respawn = Respawner(c.blend);
        const Timeline seen = Watch(hero, respawn, c.dt, 400);
        EXPECT_EQ(seen.respawnedAt, c.respawnedAt) << c.blend << " " << c.dt;
        EXPECT_EQ(seen.liveFrom, c.liveFrom) << c.blend << " " << c.dt;
        EXPECT_EQ(seen.liveFrames, c.liveFrames) << c.blend << " " << c.dt;
        EXPECT_FALSE(hero.IsDead());
        EXPECT_EQ(respawn.Camera()->priority, RespawnCamera::kRestPriority);
        // Both go at once rather than at the end of a frame, so the next case starts with no
        // second hero or respawn camera in the world.
        Engine::DestroyImmediate(respawn.gameObject());
        Engine::DestroyImmediate(hero.gameObject());
    }
}

TEST_F(SequenceCameraTest, ASequenceCameraPivotTakesTheLastPlaceItWasAimedAt) {
    GameObject& pivotObject = Make("Pivot");
    pivotObject.AddComponent<VirtualCameraPivot>();
    GameObject& cameraObject = Make("BuildCamera", &pivotObject.transform());
    cameraObject.transform().SetLocalPosition({0.f, 5.f, -5.f});
    cameraObject.AddComponent<Engine::VirtualCamera>();
    auto& helper = cameraObject.AddComponent<VirtualCameraHelper>();
    ASSERT_NE(helper.Pivot(), nullptr);
    Director& director = Make("Director").AddComponent<Director>();
    director.buildCameraHelper.emplace_back(helper);
    // Two aims in a row show that a place is taken as absolute. Were the moves added up, the pivot
    // would end at (-4, 0, 6).
    Director::AimCameras(director.BuildCameraHelper(), {3.f, 0.f, 4.f});
    Director::AimCameras(director.BuildCameraHelper(), {-7.f, 0.f, 2.f});
    ExpectNear(pivotObject.transform().position(), {-7.f, 0.f, 2.f});
    // The camera keeps its local offset under the pivot: (-7, 0, 2) plus (0, 5, -5) gives (-7, 5,
    // -3).
    ExpectNear(cameraObject.transform().position(), {-7.f, 5.f, -3.f});

    GameObject& loose = Make("LooseCamera");  // no pivot above it: aiming moves nothing
    auto& unpivoted = loose.AddComponent<VirtualCameraHelper>();
    unpivoted.SetCameraPostion({9.f, 9.f, 9.f});
    EXPECT_EQ(loose.transform().position(), Vector3::zero());
}

TEST_F(SequenceCameraTest, TheClonerCopiesTheDirectorsGameplayCameraEachTimeItIsEnabled) {
    GameObject& director = Make("Director");
    director.AddComponent<Director>();
    GameObject& gameplay = Make("Gameplay", &director.transform());
    gameplay.AddComponent<Engine::Camera>();
    gameplay.transform().SetPositionAndRotation({1.f, 12.f, -8.f},
                                                Engine::Quaternion::Euler(50.f, 10.f, 0.f));
    GameObject& clone = Make("Clone");
    // Added to an active object, so the first copy is already made when the next line checks it.
    clone.AddComponent<GameplayCameraCloner>();
    ExpectNear(clone.transform().position(), {1.f, 12.f, -8.f});
    gameplay.transform().SetPosition({4.f, 12.f, -8.f});
    // The gameplay camera's move is picked up by switching the clone off and on, which enables the
    // cloner a second time.
    clone.SetActive(false);
    clone.SetActive(true);
    ExpectNear(clone.transform().position(), {4.f, 12.f, -8.f});
    // The angles went through a quaternion and back, hence the wider tolerance.
    ExpectNear(clone.transform().eulerAngles(), {50.f, 10.f, 0.f}, 1e-3f);
}

}  // namespace
}  // namespace InterfaceTesting
