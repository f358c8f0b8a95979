/*
 * Drives the sound sample with scripted key presses and counts the playing sources under the
 * manager's object and under the moving object. SetUp builds the sound data, then the manager that
 * uses it, then the sample, and steps once before a key is pressed. The counts are read after a
 * press has finished, so starts and stops show up as differences between them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Input/InputScript.h"
#include "Tests/Framework/Audio/AudioTestSupport.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Audio/AudioManager.h"
#include "Z_External/QuorvelFramework/Sample/SampleAudio.h"

namespace Engine::Testing {
namespace {

using namespace Quorvel::Audio;
using Quorvel::Sample::SampleAudio;

// The sound scene with a manager that knows "Music" and "SFX_Ambient".
class SampleAudioTest : public World {
protected:
    void SetUp() override {
        World::SetUp();
        AudioData& data = Resources::CreateInstance<AudioData>();
        std::vector<AudioObject> definitions;
        for (const char* id : {"Music", "SFX_Ambient"}) {
            AudioObject d;
            d.id = id;
            // Thirty seconds is far longer than the few frames of the test, so a falling count
            // means a stop and not a clip that ran out.
            d.clips = {&MakeClip(id, 30.f)};
            d.spatialized = false;
            // Only limited events keep track of their instances, so only they can be stopped by id.
            d.instanceLimitiation = AudioObject::InstanceLimitation::RemoveFirst;
            // Ten is above the number of sounds the test starts, so the limit itself removes none.
            d.instanceMaxCount = 10;
            definitions.push_back(d);
        }
        data.audioObjects.containers.push_back({"Sample", definitions});
        {
            // Holds back the manager's wake until the end of the scope, when its audio data is
            // set.
            Lifecycle::DeferWake wait;
            holder = &Make("Audio");
            holder->AddComponent<AudioManager>().audioData = &data;
        }
        moving = &Make("Moving");
        sample = &Make("Sample").AddComponent<SampleAudio>();
        sample->movingObject = moving;
        Step();
    }
    // Takes two frames, one down and one up, so pressing the same key twice in a row counts as two
    // presses.
    void Press(KeyCode key) {
        InputScript::KeyDown(key);
        Step();
        InputScript::KeyUp(key);
        Step();
    }
    // The sources playing around the origin, and those playing on the moving object.
    int PlayingAround() const { return Playing(*holder); }
    int PlayingOnObject() const { return Playing(*moving); }
    static int Playing(const GameObject& root) {
        int count = 0;
        // Sources on objects marked for destruction are left out, so a stopped sound does not
        // count while its object awaits removal.
        for (const AudioSource* s : root.GetComponentsInChildren<AudioSource>())
            if (s->isPlaying() && !s->gameObject().isMarkedForDestroy()) ++count;
        return count;
    }

    GameObject* holder = nullptr;
    GameObject* moving = nullptr;
    SampleAudio* sample = nullptr;
};

TEST_F(SampleAudioTest, KeysPlayAndStopTheMusicTheAmbienceAndTheSoundOnTheObject) {
    Press(KeyCode::M);
    EXPECT_EQ(PlayingAround(), 1);
    Press(KeyCode::P);
    Press(KeyCode::P);
    // One music source plus two ambience sources.
    EXPECT_EQ(PlayingAround(), 3);
    Press(KeyCode::I);
    ASSERT_EQ(PlayingOnObject(), 1);
    const AudioSource* attached = moving->GetComponentInChildren<AudioSource>();
    EXPECT_FLOAT_EQ(attached->volume, 0.8f);
    // The pitch is checked against a range, the volume against an exact value.
    EXPECT_GE(attached->pitch, -3.f);
    EXPECT_LE(attached->pitch, 3.f);

    Press(KeyCode::J);
    EXPECT_EQ(PlayingOnObject(), 0);
    EXPECT_EQ(PlayingAround(), 3) << "the stop on the object leaves the others";
    Press(KeyCode::O);
    // One press ends both ambience sources, 3 - 2 = 1, and leaves the music for the next key.
    EXPECT_EQ(PlayingAround(), 1);
    Press(KeyCode::L);
    EXPECT_EQ(PlayingAround(), 0);

    // Without the moving object its keys do nothing.
    sample->movingObject = nullptr;
    Press(KeyCode::I);
    EXPECT_EQ(PlayingOnObject(), 0);
    EXPECT_EQ(PlayingAround(), 0);
}

}  // namespace
}  // namespace Engine::Testing
