/*
 * Checks how decibel parameters exposed by a mixer become the linear gain of its groups and then
 * the volume of a playing source. Each group names one parameter, and its gain is multiplied by
 * its parent's. The fixture links music under master, and the tests change the parameters through
 * the mixer.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Engine/Audio/AudioMixer.h"
#include "Engine/Audio/AudioSource.h"
#include "Tests/Testing/World.h"

namespace Engine::Testing {
namespace {

class AudioMixerTest : public World {
protected:
    void SetUp() override {
        // This override replaces the base's SetUp, so the base's must be called explicitly.
        World::SetUp();
        mixer.SetName("MainMixer");
        mixer.exposedParameters = {
            {"MasterVolume", 0.f}, {"MusicVolume", -6.0206f}, {"Music_PitchValue", 1.f}};
        master.audioMixer = &mixer;
        master.volumeParameter = "MasterVolume";
        music.audioMixer = &mixer;
        music.parent = &master;
        music.volumeParameter = "MusicVolume";
    }

    AudioMixer mixer;
    AudioMixerGroup master;
    AudioMixerGroup music;
};

TEST_F(AudioMixerTest, ExposedParametersHoldDecibels) {
    float value = 0.f;
    ASSERT_TRUE(mixer.GetFloat("MusicVolume", value));
    EXPECT_FLOAT_EQ(value, -6.0206f);
    EXPECT_TRUE(mixer.SetFloat("MusicVolume", AudioMixer::kSilenceDecibels));
    ASSERT_TRUE(mixer.GetFloat("MusicVolume", value));
    EXPECT_FLOAT_EQ(value, -80.f);
    EXPECT_EQ(console().Count(LogType::Error), 0);
}

TEST_F(AudioMixerTest, UnknownParameterIsRefusedAndNamed) {
    float value = 42.f;
    EXPECT_FALSE(mixer.SetFloat("SfxVolume", -10.f));
    EXPECT_FALSE(mixer.GetFloat("SfxVolume", value));
    // The odd starting value shows that a failed read leaves the output argument untouched.
    EXPECT_FLOAT_EQ(value, 42.f);
    EXPECT_TRUE(
        console().Contains(LogType::Error, "AudioMixer 'MainMixer' has no exposed parameter 'SfxVolume'"));
}

TEST_F(AudioMixerTest, DecibelsBecomeGainWithSilenceAtMinusEighty) {
    // Gain is 10^(dB / 20), so -20 dB gives 0.1. At -80 the formula would give 1e-4, but the
    // result is cut to exactly 0; the 1e-5 tolerance is fine enough to tell the two apart.
    const struct {
        float decibels, gain;
    } cases[] = {{0.f, 1.f},           {-6.0206f, 0.5f}, {-20.f, 0.1f}, {6.0206f, 2.f},
                 {-79.9f, 1.0116e-4f}, {-80.f, 0.f},     {-100.f, 0.f}};
    for (const auto& c : cases)
        EXPECT_NEAR(AudioMixer::DecibelsToGain(c.decibels), c.gain, 1e-5f) << c.decibels;
}

TEST_F(AudioMixerTest, GroupGainMultipliesDownTheChainIntoTheSource) {
    EXPECT_NEAR(music.gain(), 0.5f, 1e-5f);
    // Gain follows the parameter's current value without touching the groups: master drops to 0.5,
    // and music to 0.5 * 0.5 = 0.25.
    mixer.SetFloat("MasterVolume", -6.0206f);
    EXPECT_NEAR(music.gain(), 0.25f, 1e-5f);
    EXPECT_NEAR(master.gain(), 0.5f, 1e-5f);

    auto clip = AudioClip::Create("Loop", 100, 1, 100);
    auto& source = Make("Music").AddComponent<AudioSource>();
    source.clip = clip.get();
    source.outputAudioMixerGroup = &music;
    source.Play();
    EXPECT_NEAR(source.outputVolume(), 0.25f, 1e-5f);
    // The parameter changes during playback, and the source's volume must follow without another
    // Play.
    mixer.SetFloat("MusicVolume", -80.f);
    EXPECT_FLOAT_EQ(source.outputVolume(), 0.f) << "-80 dB is silence";
    EXPECT_TRUE(source.isPlaying()) << "a silenced group keeps its sources playing";
}

}  // namespace
}  // namespace Engine::Testing
