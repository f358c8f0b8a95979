/*
 * Checks how loud a source is over distance: first the rolloff gain alone, through
 * DistanceAttenuation with plain distances, then that gain mixed into outputVolume by spatialBlend
 * and a listener's position. No test steps a frame, so results come from the settings and
 * positions as they stand at the call.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Engine/Audio/AudioListener.h"
#include "Engine/Audio/AudioSource.h"
#include "Tests/Testing/World.h"

namespace Engine::Testing {
namespace {

class SpatialAudioTest : public World {
protected:
    void SetUp() override {
        World::SetUp();
        clip = AudioClip::Create("Ambience_City", 441000, 1, 44100);  // ten seconds
    }
    AudioSource& MakeSource(Vector3 at) {
        GameObject& o = Make("AmbienceCityAudioSource");
        o.transform().SetPosition(at);
        AudioSource& source = o.AddComponent<AudioSource>();
        source.clip = clip.get();
        source.loop = true;
        return source;
    }
    std::unique_ptr<AudioClip> clip;
};

TEST_F(SpatialAudioTest, RolloffGivesTheGainOverDistance) {
    AudioSource& source = MakeSource({});
    source.minDistance = 2.f;
    source.maxDistance = 10.f;
    // The custom curve is read at distance / maxDistance, not at the distance itself: 5 of 10 is
    // 0.5 on the curve, which gives 0.75.
    source.customRolloffCurve = AnimationCurve::Linear(0.f, 1.f, 1.f, 0.5f);
    struct Case {
        AudioRolloffMode mode;
        float distance, gain;
    };
    // Logarithmic gain is minDistance / distance, held at 1 inside the minimum: 2 / 4 = 0.5.
    // Linear gain falls from 1 at the minimum to 0 at the maximum: at 6 it is (10 - 6) / (10 - 2)
    // = 0.5.
    const Case cases[] = {
        {AudioRolloffMode::Logarithmic, 0.f, 1.f},   {AudioRolloffMode::Logarithmic, 2.f, 1.f},
        {AudioRolloffMode::Logarithmic, 4.f, 0.5f},  {AudioRolloffMode::Logarithmic, 10.f, 0.2f},
        {AudioRolloffMode::Logarithmic, 50.f, 0.2f},  // held at its value at the maximum distance
        {AudioRolloffMode::Linear, 1.f, 1.f},        {AudioRolloffMode::Linear, 6.f, 0.5f},
        {AudioRolloffMode::Linear, 10.f, 0.f},       {AudioRolloffMode::Linear, 20.f, 0.f},
        {AudioRolloffMode::Custom, 0.f, 1.f},        {AudioRolloffMode::Custom, 5.f, 0.75f},
        {AudioRolloffMode::Custom, 30.f, 0.5f},
    };
    for (const Case& c : cases) {
        source.rolloffMode = c.mode;
        EXPECT_NEAR(source.DistanceAttenuation(c.distance), c.gain, 1e-5f)
            << int(c.mode) << " at " << c.distance;
    }
    source.rolloffMode = AudioRolloffMode::Linear;
    source.maxDistance = 1.f;  // authored below the minimum: full inside, silent beyond
    EXPECT_EQ(source.DistanceAttenuation(1.5f), 1.f);
    EXPECT_EQ(source.DistanceAttenuation(2.5f), 0.f);
}

TEST_F(SpatialAudioTest, TheSpatialBlendMixesTheDistanceGainFromTheFirstEnabledListener) {
    AudioSource& source = MakeSource({0, 0, 0});
    source.rolloffMode = AudioRolloffMode::Linear;
    source.minDistance = 1.f;
    source.maxDistance = 9.f;
    source.volume = 0.8f;
    source.Play();
    EXPECT_FLOAT_EQ(source.outputVolume(), 0.8f) << "no listener: nothing to measure from";

    GameObject& ears = Make("Hero");
    ears.transform().SetPosition({5, 0, 0});  // linear gain 0.5 there
    AudioListener& listener = ears.AddComponent<AudioListener>();
    struct Case {
        float blend, volume;
    };
    // The gain used is 1 - blend + blend * 0.5, so a blend of 0.5 gives 0.75 and 0.8 * 0.75 = 0.6.
    // A blend of 3 counts as 1.
    for (const Case& c : {Case{0.f, 0.8f}, Case{1.f, 0.4f}, Case{0.5f, 0.6f}, Case{3.f, 0.4f}}) {
        source.spatialBlend = c.blend;
        EXPECT_FLOAT_EQ(source.outputVolume(), c.volume) << "blend " << c.blend;
    }

    source.spatialBlend = 1.f;
    GameObject& far = Make("Far");
    far.transform().SetPosition({20, 0, 0});
    AudioListener& second = far.AddComponent<AudioListener>();
    EXPECT_FLOAT_EQ(source.outputVolume(), 0.4f) << "the first listener is the one heard from";
    listener.SetEnabled(false);
    EXPECT_FLOAT_EQ(source.outputVolume(), 0.f) << "the second, beyond the maximum distance";
    second.SetEnabled(false);
    // With both listeners disabled the distance gain drops out, even at full spatial blend.
    EXPECT_FLOAT_EQ(source.outputVolume(), 0.8f);
    listener.SetEnabled(true);
    // Distance 3 gives (9 - 3) / (9 - 1) = 0.75.
    ears.transform().SetPosition({0, 3, 0});
    EXPECT_FLOAT_EQ(source.outputVolume(), 0.8f * 0.75f) << "the distance is taken as it is now";
}

}  // namespace
}  // namespace Engine::Testing
