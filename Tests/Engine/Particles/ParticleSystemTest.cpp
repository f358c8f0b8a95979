/*
 * Drives particle systems with fixed frames of 0.1 s and checks particle counts and play states
 * against hand-worked timings. Most tests start from one small burst effect that is stopped and
 * configured before it is played. Emission and particle life end separately: a system can have
 * finished emitting and still be alive until its last particle dies, and several checks sit in
 * that interval.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Instantiate.h"
#include "Engine/Particles/ParticleSystem.h"
#include "Tests/Testing/World.h"

namespace Engine {
namespace {

class ParticleSystemTest : public Testing::World {
protected:
    static constexpr float kDt = 0.1f;

    ParticleSystem& MakeBurst(const char* name = "Hit Burst", Transform* parent = nullptr) {
        GameObject& go = Make(name, parent);
        auto& particles = go.AddComponent<ParticleSystem>();
        // A system added to an active object starts playing by default. Stopping and clearing it
        // first means the settings below apply from a clean start and no stray particles upset the
        // counts.
        particles.Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
        particles.duration = 1.f;
        particles.loop = false;
        particles.startLifetime = 0.5f;
        particles.emissionRate = 10.f;
        particles.burstCount = 5;
        return particles;
    }
};

TEST_F(ParticleSystemTest, OneShotSystemFinishesAfterItsDurationAndLastParticle) {
    ParticleSystem& burst = MakeBurst();
    burst.Play();
    EXPECT_TRUE(burst.isPlaying());
    EXPECT_EQ(burst.particleCount(), 5) << "the burst comes at the start";

    Step(4, kDt);
    // Five from the burst plus 10 per second over 0.4 s makes 9.
    EXPECT_EQ(burst.particleCount(), 9) << "the burst lives 0.5 s; four emitted since";
    Step(6, kDt);  // 1 s: emission ends
    EXPECT_FALSE(burst.isEmitting());
    EXPECT_TRUE(burst.isPlaying()) << "still playing while particles live";
    // At 1 s the burst is long gone, and only what was emitted in the last 0.5 s is left: 5
    // particles.
    EXPECT_EQ(burst.particleCount(), 5);
    // This reaches 1.4 s. The last particle, emitted at about 1 s, lives until 1.5 s, so one more
    // step ends the effect.
    Step(4, kDt);
    EXPECT_TRUE(burst.IsAlive());
    Step(1, kDt);
    EXPECT_EQ(burst.particleCount(), 0);
    EXPECT_FALSE(burst.isPlaying());
    EXPECT_TRUE(burst.isStopped());
    EXPECT_FALSE(burst.IsAlive());
}

TEST_F(ParticleSystemTest, LoopingSystemPlaysOnUntilStopped) {
    ParticleSystem& smoke = MakeBurst("Chimney Smoke");
    smoke.loop = true;
    smoke.Play();
    Step(35, kDt);
    EXPECT_TRUE(smoke.isPlaying());
    EXPECT_TRUE(smoke.isEmitting());
    // After 3.5 s with a duration of 1 s, time has wrapped three times and stands at 0.5.
    EXPECT_NEAR(smoke.time(), 0.5f, 1e-4f);

    smoke.Stop();
    // Between Stop and the death of the last particle the system is neither playing nor stopped.
    EXPECT_FALSE(smoke.isPlaying());
    EXPECT_FALSE(smoke.isStopped()) << "its particles still live";
    EXPECT_TRUE(smoke.IsAlive());
    Step(6, kDt);  // past the lifetime of the youngest particle
    EXPECT_TRUE(smoke.isStopped());
    EXPECT_FALSE(smoke.IsAlive());

    smoke.Play();
    // Clearing removes the new burst at once, so the system is stopped without waiting for any
    // particle.
    smoke.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(smoke.isStopped());
}

TEST_F(ParticleSystemTest, EmitAndClearWorkWhateverTheStateAndRespectTheCap) {
    ParticleSystem& sparks = MakeBurst("Sparks");
    sparks.maxParticles = 8;
    sparks.Emit(3);
    EXPECT_EQ(sparks.particleCount(), 3);
    EXPECT_FALSE(sparks.isPlaying());
    // Three are alive and the cap is 8, so only five of the twenty are added.
    sparks.Emit(20);
    EXPECT_EQ(sparks.particleCount(), 8);
    sparks.Clear();
    EXPECT_EQ(sparks.particleCount(), 0);
}

TEST_F(ParticleSystemTest, PlayOnAwakeAndChildSystems) {
    GameObject& effect = Make("Level Up");
    // Inactive while being set up, so that play on awake fires at SetActive(true) with the final
    // settings.
    effect.SetActive(false);
    auto& root = effect.AddComponent<ParticleSystem>();
    root.loop = false;
    root.duration = 0.5f;
    root.startLifetime = 0.2f;
    ParticleSystem& child = MakeBurst("Stars", &effect.transform());
    child.playOnAwake = false;
    effect.SetActive(true);
    EXPECT_TRUE(root.isPlaying());
    EXPECT_FALSE(child.isPlaying());

    // An explicit Play also starts children whose own play on awake is off; waking the object did
    // not.
    root.Play();  // with children
    EXPECT_TRUE(child.isPlaying());
    Step(8, kDt);
    // At 0.8 s the root is over, 0.5 s of emission plus 0.2 s of life, while the child needs 1 +
    // 0.5 s. Passing false leaves the children out of the answer.
    EXPECT_FALSE(root.IsAlive(false));
    EXPECT_TRUE(root.IsAlive()) << "the child runs for 1.5 s";
    Step(8, kDt);
    EXPECT_FALSE(root.IsAlive());

    root.Play();
    root.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(child.isStopped());
}

TEST_F(ParticleSystemTest, InactiveObjectHoldsItsParticles) {
    ParticleSystem& burst = MakeBurst();
    burst.Play();
    burst.gameObject().SetActive(false);
    Step(20, kDt);
    // Two seconds exceed both the duration and the lifetime, so an unchanged burst shows that no
    // time passed for the inactive system.
    EXPECT_EQ(burst.particleCount(), 5);
    EXPECT_TRUE(burst.isPlaying());
}

TEST_F(ParticleSystemTest, TheStartColourIsAuthoredAndTravelsWithCopiesOfTheEffect) {
    GameObject& effect = GameObject::CreateTemplate("ConstructionFx");
    ParticleSystem& smoke = GameObject::Create("Smoke", &effect.transform()).AddComponent<ParticleSystem>();
    EXPECT_EQ(smoke.startColor, Color::white());
    smoke.startColor = {0.2f, 0.4f, 0.6f, 0.5f};

    GameObject& copy = Instantiate(effect);
    std::vector<ParticleSystem*> systems = copy.GetComponentsInChildren<ParticleSystem>();
    ASSERT_EQ(systems.size(), 1u);
    // A copy that fell back to the default would be white here.
    EXPECT_EQ(systems[0]->startColor, (Color{0.2f, 0.4f, 0.6f, 0.5f}));
}

}  // namespace
}  // namespace Engine
