/*
 * Checks two small components frame by frame: one puts a game object away, or destroys it, once
 * its particle systems have stopped, and the other turns an object to share the main camera's
 * orientation. Each test builds its objects, advances the world with Step or StepSeconds, then
 * reads the outcome from the active flag, a weak handle or the forward vector. The burst objects
 * are built inactive, so play starts only when a test activates them.
 */
#include "Z_External/QuorvelFramework/BurstParticleDisable.h"
#include "Z_External/QuorvelFramework/LookAtCamera.h"

#include <gtest/gtest.h>

#include "Engine/Core/Lifecycle.h"
#include "Engine/Particles/ParticleSystem.h"
#include "Engine/Rendering/Camera.h"
#include "Tests/Testing/World.h"

namespace Engine::Testing {
namespace {

class BurstAndBillboardTest : public World {
protected:
    // A burst of `systems` non-looping particle systems of `duration` seconds, on the object and a child.
    GameObject& MakeBurst(BurstParticleDisable::DisableType type, int systems, float duration) {
        GameObject& object = Make("Burst");
        // Inactive while it is assembled, so the component added last is not enabled before its
        // type is set and its systems exist.
        object.SetActive(false);
        for (int i = 0; i < systems; ++i) {
            // The first system sits on the object itself and later ones on children, so 2 gives
            // one of each and 0 leaves the burst with none.
            GameObject& host = i == 0 ? object : Make("Part", &object.transform());
            auto& system = host.AddComponent<ParticleSystem>();
            system.loop = false;
            system.duration = duration;
            system.startLifetime = 0.f;
            system.emissionRate = 0.f;
        }
        object.AddComponent<BurstParticleDisable>().disableType = type;
        return object;
    }
};

TEST_F(BurstAndBillboardTest, ABurstIsPutAwayOnceItsSystemsStopAndAgainWhenReplayed) {
    GameObject& burst = MakeBurst(BurstParticleDisable::DisableType::Disable, 2, 0.5f);
    burst.SetActive(true);
    int frames = 0;
    while (burst.activeSelf() && frames < 120) {
        Step();
        ++frames;
    }
    // At 60 frames a second, 0.5 s is 30 frames; the tolerance of 2 covers the frames spent
    // noticing the stop.
    EXPECT_NEAR(frames, 30, 2) << "half a second of play";
    burst.SetActive(true);
    Step(40);
    EXPECT_FALSE(burst.activeSelf()) << "re-enabled, it plays and is put away again";
}

TEST_F(BurstAndBillboardTest, ABurstWithoutSystemsGoesAfterOneFrameAndADestroyKindIsDestroyed) {
    GameObject& empty = MakeBurst(BurstParticleDisable::DisableType::Disable, 0, 1.f);
    empty.SetActive(true);
    EXPECT_TRUE(empty.activeSelf());
    Step();
    EXPECT_FALSE(empty.activeSelf()) << "one frame after it was enabled";

    GameObject& doomed = MakeBurst(BurstParticleDisable::DisableType::Destroy, 1, 0.1f);
    // The handle turns false once the object is destroyed, so it can be tested where the plain
    // reference could not.
    Ref<GameObject> handle = &doomed;
    doomed.SetActive(true);
    StepSeconds(0.5f);
    EXPECT_FALSE(handle) << "destroyed a tenth of a second after it stopped";
}

TEST_F(BurstAndBillboardTest, BillboardsShareTheCamerasOrientation) {
    GameObject& cameraObject = Make("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<Camera>();
    cameraObject.transform().SetEulerAngles({30.f, 45.f, 0.f});
    GameObject& left = Make("Left");
    left.transform().SetPosition({-5.f, 0.f, 10.f});
    left.AddComponent<LookAtCamera>();
    GameObject& right = Make("Right");
    right.transform().SetPosition({5.f, 2.f, 20.f});
    right.AddComponent<LookAtCamera>();
    Step();
    // The boards stand at different places, so turning each towards the camera's position would
    // give two different directions. A dot product of 1 with the camera's forward shows that they
    // copy its orientation instead.
    const Vector3 view = cameraObject.transform().forward();
    for (GameObject* board : {&left, &right}) {
        const Vector3 facing = board->transform().forward();
        EXPECT_NEAR(Vector3::Dot(facing, view), 1.f, 1e-5f) << board->name();
    }
    GameObject& lonely = Make("Lonely");
    DestroyImmediate(&cameraObject);
    lonely.AddComponent<LookAtCamera>();
    Step();  // no camera: nothing to follow, nothing fails
}

}  // namespace
}  // namespace Engine::Testing
