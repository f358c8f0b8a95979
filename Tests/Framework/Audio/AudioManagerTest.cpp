/*
 * Exercises AudioManager through its static play and stop calls, using definitions and clips built
 * in code, and then inspects the AudioSource components. A test usually fills the data with
 * Define, creates the manager with Manager(), plays by id, and steps the world so that sweeps and
 * deferred destruction can run. Sources the manager makes without a parent transform hang under
 * its own object, while a source passed in by the caller stays the caller's. Derived fixtures add
 * clip choice and random draws, then mixer volumes and the audio switch, whose state outlives a
 * manager through the preference store.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Engine/Audio/AudioListener.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Random.h"
#include "Engine/Data/DataFileReader.h"
#include "Engine/Prefs/PreferenceStore.h"
#include "Tests/Framework/Audio/AudioTestSupport.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Audio/AudioManager.h"
#include "Z_External/QuorvelFramework/Audio/AudioSourceListener.h"

namespace Engine::Testing {
namespace {

using namespace Quorvel::Audio;
using Limit = AudioObject::InstanceLimitation;
using Pick = AudioObject::NoRepeatMode;
using Param = AudioManager::MixerParameterType;

// The maximum count matters only together with a limit other than None. Spatialization is switched
// off explicitly, so a test that wants it must set it, and its settings, on the result.
AudioObject Def(std::string id, std::vector<Ref<AudioClip>> clips, Limit limit = Limit::None, int max = 10,
                bool loop = false) {
    AudioObject d;
    d.id = std::move(id);
    d.clips = std::move(clips);
    d.instanceLimitiation = limit;
    d.instanceMaxCount = max;
    d.loop = loop;
    d.spatialized = false;
    return d;
}

class AudioManagerTest : public World {
protected:
    void SetUp() override {
        World::SetUp();
        // The two lengths are chosen against the stepping: 0.1 s is over within a 0.3 s step,
        // while 5 s is still running after the short waits used here.
        hit = &MakeClip("Hit", 5.f);
        blip = &MakeClip("Blip", 0.1f);
        data = &Resources::CreateInstance<AudioData>();
        mixer = &Resources::CreateInstance<AudioMixer>();
        // These are the mixer's authored values, which count as the defaults. Music starts at -5
        // rather than 0 so that a default can be told from a plain zero.
        mixer->exposedParameters = {{"MusicVolume", -5.f}, {"SoundVolume", 0.f}};
    }
    // Appends a group, so repeated calls add up. Call it before Manager(), because the manager
    // works on its own copy of the definitions.
    void Define(std::vector<AudioObject> definitions, const std::string& group = "Effects") {
        data->audioObjects.containers.push_back({group, std::move(definitions)});
    }
    AudioManager& Manager(bool withData = true) {
        // Waking is held back until this function returns, so the component wakes with its data,
        // mixer and parameters already assigned. Without it, AddComponent could wake a manager
        // that has no data yet.
        Lifecycle::DeferWake wait;
        holder = &Make("Audio");
        auto& m = holder->AddComponent<AudioManager>();
        // Passing false leaves the data unset, which is how the missing-data error is provoked.
        if (withData) m.audioData = data;
        m.audioMixer = mixer;
        m.mixerParameters = {{"MusicVolume", Param::MusicVolume, 0.f},
                             {"SoundVolume", Param::SoundVolume, 0.f}};
        return m;
    }
    // The sources the manager made and that still exist, in creation order.
    std::vector<AudioSource*> Created() const {
        std::vector<AudioSource*> out;
        // Looks only under the manager's object, so borrowed sources and plays attached to another
        // transform are not counted. A child already marked for destruction can still be in the
        // list, hence the check.
        for (Transform* child : holder->transform().children())
            if (!child->gameObject().isMarkedForDestroy())
                out.push_back(child->gameObject().GetComponent<AudioSource>());
        return out;
    }

    AudioClip* hit = nullptr;
    AudioClip* blip = nullptr;
    AudioData* data = nullptr;
    AudioMixer* mixer = nullptr;
    GameObject* holder = nullptr;
};

// Every setting of the definition is given an unusual value, so a field that is not copied to the
// source shows up as a mismatch.
TEST_F(AudioManagerTest, APlayAtAPositionGetsItsOwnConfiguredSource) {
    AudioObject d = Def("Harvest_Wood", {hit});
    d.spatialized = true;
    d.spatializedSettings = {AudioRolloffMode::Linear, 0.75f, 2.f, 40.f};
    d.mixerGroup = &Resources::CreateInstance<AudioMixerGroup>();
    d.volume = 0.6f;
    d.pitch = 1.2f;
    Define({d});
    Manager();
    ASSERT_TRUE(AudioManager::PlayAudioEvent("Harvest_Wood", Vector3{1.f, 2.f, 3.f}));
    ASSERT_EQ(Created().size(), 1u);
    AudioSource& s = *Created()[0];
    EXPECT_EQ(s.gameObject().name(), "Generated_AudioSource");
    EXPECT_EQ(s.transform().position(), (Vector3{1.f, 2.f, 3.f}));
    EXPECT_EQ(s.clip.get(), hit);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.volume, 0.6f);
    EXPECT_FLOAT_EQ(s.pitch, 1.2f);
    EXPECT_TRUE(s.spatialize);
    EXPECT_EQ(s.rolloffMode, AudioRolloffMode::Linear);
    EXPECT_FLOAT_EQ(s.spatialBlend, 0.75f);
    EXPECT_FLOAT_EQ(s.minDistance, 2.f);
    EXPECT_FLOAT_EQ(s.maxDistance, 40.f);
    EXPECT_EQ(s.outputAudioMixerGroup.get(), d.mixerGroup.get());
    EXPECT_TRUE(AudioManager::Instance()->EventExist("Harvest_Wood"));
    // Ids are matched with their case.
    EXPECT_FALSE(AudioManager::Instance()->EventExist("harvest_wood"));
}

TEST_F(AudioManagerTest, AnAttachedPlayFollowsItsTransform) {
    Define({Def("Character_Die", {hit})});
    Manager();
    GameObject& hero = Make("Hero");
    hero.transform().SetPosition({5.f, 0.f, 5.f});
    ASSERT_TRUE(AudioManager::PlayAudioEvent("Character_Die", hero.transform()));
    // The source is found below the hero, not below the manager: an attached play parents its
    // object to the given transform at local zero, so moving the hero from (5, 0, 5) to (9, 0, 1)
    // carries it along.
    AudioSource* s = hero.GetComponentInChildren<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->transform().localPosition(), Vector3::zero());
    hero.transform().SetPosition({9.f, 0.f, 1.f});
    EXPECT_EQ(s->transform().position(), (Vector3{9.f, 0.f, 1.f}));
}

TEST_F(AudioManagerTest, InstanceLimitsEvictInTheirOrderOrRefuse) {
    struct Case {
        Limit limit;
        std::vector<float> playing;  // x positions of the sources still heard after the third play
        bool thirdPlays;
    };
    // Plays are made at x = 1, 2 and 3 with a maximum of 2, so x names the play. RemoveFirst drops
    // the oldest and leaves 2 and 3; RemoveLast drops the newest recorded one and leaves 1 and 3;
    // RemoveCurrent refuses the third and leaves 1 and 2; None ignores the maximum and keeps all
    // three.
    const Case cases[] = {
        {Limit::RemoveFirst, {2.f, 3.f}, true},
        {Limit::RemoveLast, {1.f, 3.f}, true},
        {Limit::RemoveCurrent, {1.f, 2.f}, false},
        {Limit::None, {1.f, 2.f, 3.f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.limit));
        // The previous case's manager goes first, along with its sources and recorded plays, so
        // each case counts from zero.
        if (holder) DestroyImmediate(holder);
        data->audioObjects.containers.clear();
        Define({Def("PayResource", {hit}, c.limit, 2)});
        Manager();
        EXPECT_TRUE(AudioManager::PlayAudioEvent("PayResource", Vector3{1.f, 0.f, 0.f}));
        EXPECT_TRUE(AudioManager::PlayAudioEvent("PayResource", Vector3{2.f, 0.f, 0.f}));
        EXPECT_EQ(AudioManager::PlayAudioEvent("PayResource", Vector3{3.f, 0.f, 0.f}), c.thirdPlays);
        Step();
        std::vector<float> heard;
        for (AudioSource* s : Created()) {
            EXPECT_TRUE(s->isPlaying()) << "an evicted source is destroyed, not left silent";
            heard.push_back(s->transform().position().x);
        }
        EXPECT_EQ(heard, c.playing);
    }
}

TEST_F(AudioManagerTest, ALimitOfZeroStillRecordsOneAndRefusalLeavesTheCallersSourceAlone) {
    // With a maximum of 0 the first play finds nothing to evict and is recorded all the same; the
    // second evicts it and takes its place, so one source remains instead of none.
    Define({Def("Zero", {hit}, Limit::RemoveFirst, 0), Def("Solo", {hit}, Limit::RemoveCurrent, 1)});
    Manager();
    EXPECT_TRUE(AudioManager::PlayAudioEvent("Zero", Vector3::zero()));
    EXPECT_TRUE(AudioManager::PlayAudioEvent("Zero", Vector3::zero()));
    Step();
    EXPECT_EQ(Created().size(), 1u) << "each play evicts the one before it";

    ASSERT_TRUE(AudioManager::PlayAudioEvent("Solo", Vector3::zero()));
    AudioSource& own = Make("Speaker").AddComponent<AudioSource>();
    // The clip and volume differ from those of the definition, so any setting applied before the
    // refusal would be visible. The limit therefore has to be checked before the caller's source
    // is touched.
    own.clip = blip;
    own.volume = 0.3f;
    EXPECT_FALSE(AudioManager::PlayAudioEvent("Solo", &own));
    EXPECT_EQ(own.clip.get(), blip);
    EXPECT_FLOAT_EQ(own.volume, 0.3f);
    EXPECT_FALSE(own.isPlaying());
}

TEST_F(AudioManagerTest, TheSweepReleasesFinishedPlaysButNeverLoops) {
    Define({Def("Blip", {blip}), Def("Ambience_Meadow", {hit}, Limit::RemoveFirst, 10, true)});
    Manager();
    AudioManager::PlayAudioEvent("Blip", Vector3::zero());
    AudioManager::PlayAudioEvent("Ambience_Meadow", Vector3::zero());
    AudioSource& borrowed = Make("Speaker").AddComponent<AudioSource>();
    AudioManager::PlayAudioEvent("Blip", &borrowed);
    // Three plays, but two created sources: the borrowed speaker is not under the manager.
    ASSERT_EQ(Created().size(), 2u);
    // Long enough for the 0.1 s clip to end and for a sweep to follow, but far shorter than the 5
    // s clip.
    StepSeconds(0.3f);
    ASSERT_EQ(Created().size(), 1u) << "the finished play's object is gone";
    EXPECT_EQ(Created()[0]->clip.get(), hit);
    EXPECT_TRUE(Created()[0]->isPlaying());
    EXPECT_TRUE(Ref<AudioSource>(&borrowed)) << "a borrowed source is never destroyed";
    EXPECT_EQ(borrowed.clip.get(), nullptr) << "but it is cleared";

    // Passes the end of the 5 s clip twice, so a sweep that judged by clip length would have
    // released the loop.
    StepSeconds(12.f);
    ASSERT_EQ(Created().size(), 1u) << "a loop outlives any number of sweeps";
    EXPECT_TRUE(AudioManager::StopAudioEvent("Ambience_Meadow"));
    Step();
    EXPECT_TRUE(Created().empty());
}

TEST_F(AudioManagerTest, StopByIdReachesRecordedPlaysOnlyAndKeepsBorrowedSources) {
    // Both definitions loop, so nothing ends by itself here and whatever stops was stopped by a
    // call. They differ in the limit: a None-limited play is not recorded, which puts it out of
    // reach of a stop by id.
    Define({Def("Free", {hit}, Limit::None, 10, true),
            Def("Ambience_City", {hit}, Limit::RemoveFirst, 10, true)});
    Manager();
    AudioManager::PlayAudioEvent("Free", Vector3::zero());
    AudioSource& own = Make("CitySpeaker").AddComponent<AudioSource>();
    ASSERT_TRUE(AudioManager::PlayAudioEvent("Ambience_City", &own));
    EXPECT_TRUE(own.loop);
    // A paused source must stay in the manager's records; if the sweep released it, its clip would
    // be cleared and UnPause would have nothing to resume.
    own.Pause();
    Step();
    EXPECT_EQ(own.clip.get(), hit) << "a paused loop is not taken for a finished play";
    own.UnPause();

    EXPECT_TRUE(AudioManager::StopAudioEvent("Free")) << "known id, nothing recorded";
    Step();
    ASSERT_EQ(Created().size(), 1u);
    EXPECT_TRUE(Created()[0]->isPlaying()) << "a None-limited play cannot be stopped by id";

    // Stopping a borrowed source halts it and clears its clip but leaves the component alive,
    // since its owner may use it again.
    EXPECT_TRUE(AudioManager::StopAudioEvent("Ambience_City"));
    Step();
    EXPECT_TRUE(Ref<AudioSource>(&own));
    EXPECT_FALSE(own.isPlaying());
    EXPECT_EQ(own.clip.get(), nullptr);
    EXPECT_FALSE(AudioManager::StopAudioEvent("Unknown"));
}

TEST_F(AudioManagerTest, StopUnderATransformStopsOnlyItsHierarchy) {
    Define({Def("Footsteps", {hit}, Limit::RemoveFirst, 10, true)});
    Manager();
    GameObject& a = Make("A");
    GameObject& b = Make("B");
    AudioManager::PlayAudioEvent("Footsteps", a.transform());
    AudioManager::PlayAudioEvent("Footsteps", b.transform());
    // Unlike the stop by id alone, this form returns false for a known id when no play of it is
    // found under the given transform.
    EXPECT_FALSE(AudioManager::StopAudioEvent("Footsteps", Make("Nobody").transform()));
    EXPECT_TRUE(AudioManager::StopAudioEvent("Footsteps", a.transform()));
    Step();
    EXPECT_EQ(a.GetComponentInChildren<AudioSource>(), nullptr);
    ASSERT_NE(b.GetComponentInChildren<AudioSource>(), nullptr);
    EXPECT_TRUE(b.GetComponentInChildren<AudioSource>()->isPlaying());
}

TEST_F(AudioManagerTest, ASourceDestroyedByItsOwnerIsDroppedSilently) {
    // Growl allows a single instance and refuses further ones, so a dead play that was still
    // counted would make the later play fail. Cry is never played again, so stopping it has only
    // the dead play to deal with.
    Define({Def("Growl", {hit}, Limit::RemoveCurrent, 1, true), Def("Cry", {hit}, Limit::RemoveFirst, 5)});
    Manager();
    GameObject& wolf = Make("Wolf");
    ASSERT_TRUE(AudioManager::PlayAudioEvent("Growl", wolf.transform()));
    ASSERT_TRUE(AudioManager::PlayAudioEvent("Cry", wolf.transform()));
    Destroy(&wolf);
    Step(3);  // the sweep meets the dead play
    // Clearing here limits the final count of errors and warnings to the calls made after the
    // sources died.
    console().Clear();
    EXPECT_TRUE(AudioManager::PlayAudioEvent("Growl", Vector3::zero())) << "the dead play no longer counts";
    // True because the id is known, even though its only play died with the wolf.
    EXPECT_TRUE(AudioManager::StopAudioEvent("Cry"));
    EXPECT_TRUE(AudioManager::StopAudioEvent("Growl"));
    Step();
    EXPECT_TRUE(Created().empty());
    EXPECT_EQ(console().Count(LogType::Error) + console().Count(LogType::Warning), 0);
}

TEST_F(AudioManagerTest, UnknownIdsMissingManagerDataOrClips) {
    // The static calls have to cope with there being no manager at all, as before the first scene
    // creates one.
    EXPECT_FALSE(AudioManager::PlayAudioEvent("Harvest_Wood", Vector3::zero())) << "no manager";
    EXPECT_FALSE(AudioManager::StopAudioEvent("Harvest_Wood"));

    Define({Def("Empty", {})});
    Manager();
    console().Clear();
    GameObject& someone = Make("Someone");
    EXPECT_FALSE(AudioManager::PlayAudioEvent("Nope", Vector3::zero()));
    EXPECT_FALSE(AudioManager::PlayAudioEvent("Nope", someone.transform(), &someone));
    EXPECT_EQ(console().Count(LogType::Error), 0) << "the position and transform forms stay silent";
    AudioSource& own = someone.AddComponent<AudioSource>();
    EXPECT_FALSE(AudioManager::PlayAudioEvent("Nope", &own));
    // A null source with a known id ends in the same message as an unknown id, as the expected
    // list below shows.
    EXPECT_FALSE(AudioManager::PlayAudioEvent("Empty", nullptr));
    EXPECT_EQ(console().Messages(LogType::Error),
              (std::vector<std::string>{"<AudioManager>There is no object with the id : Nope",
                                        "<AudioManager>There is no object with the id : Empty"}));

    console().Clear();
    // The position form goes on without a clip: it creates a source, reports two errors and
    // returns true. That source never plays, so the sweep takes it for finished.
    EXPECT_TRUE(AudioManager::PlayAudioEvent("Empty", Vector3::zero())) << "a play without clip still counts";
    EXPECT_EQ(
        console().Messages(LogType::Error),
        (std::vector<std::string>{"<AudioObject>No clip for the object Empty",
                                  "<AudioObject>Unable to retrieve an AudioClip from AudioObject:Empty"}));
    Step();
    EXPECT_TRUE(Created().empty()) << "its silent source goes at the next sweep";

    DestroyImmediate(holder);
    // The missing data is reported when the manager wakes; later calls just return false.
    Manager(false);
    EXPECT_TRUE(console().Contains(
        LogType::Error, "<AudioManager>No Audio Data for the audio manager, will not play any sounds"));
    EXPECT_FALSE(AudioManager::PlayAudioEvent("Empty", Vector3::zero()));
    EXPECT_FALSE(AudioManager::StopAudioEvent("Empty"));
}

// --- Clip choice, overrides and draws
// -----------------------------------------------------------------------

class AudioPickTest : public AudioManagerTest {
protected:
    // Single-letter clip names let a run of picks be joined and compared as text. One borrowed
    // speaker serves for the plays, so the chosen clip can be read from it after each call.
    void SetUp() override {
        AudioManagerTest::SetUp();
        for (const char* name : {"A", "B", "C"}) clips.push_back(&MakeClip(name, 5.f));
        speaker = &Make("Speaker").AddComponent<AudioSource>();
    }
    std::string PlayAndName(const std::string& id) {
        // A non-fatal check, because GoogleTest's fatal assertions cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(AudioManager::PlayAudioEvent(id, speaker));
        return speaker->clip ? speaker->clip.get()->name() : "";
    }
    // Takes the first clipCount clips, so the count may not exceed the three made in SetUp. The
    // buffer is the number of recent picks that NoRepeat must avoid.
    AudioObject Picked(std::string id, Pick mode, int clipCount, int buffer = 1) {
        AudioObject d =
            Def(std::move(id), std::vector<Ref<AudioClip>>(clips.begin(), clips.begin() + clipCount));
        d.noRepeat = mode;
        d.noRepeatBufferCount = buffer;
        return d;
    }

    std::vector<AudioClip*> clips;
    AudioSource* speaker = nullptr;
};

TEST_F(AudioPickTest, SequenceRunsInOrderAndEachManagerCopyStartsAtTheFirstClip) {
    Define({Picked("Seq", Pick::Sequence, 3)});
    Manager();
    std::string names;
    // Five plays over three clips wrap once and stop at B. A position that survived the manager
    // would continue with C, so the A after the restart proves a fresh start.
    for (int i = 0; i < 5; ++i) names += PlayAndName("Seq");
    EXPECT_EQ(names, "ABCAB");
    DestroyImmediate(holder);
    Manager();
    EXPECT_EQ(PlayAndName("Seq"), "A") << "the sequence position belongs to the manager's copy";
}

TEST_F(AudioPickTest, RandomPicksReachEveryClipNoRepeatNeverRepeatsItsHistory) {
    Define({Picked("Any", Pick::None, 3), Picked("Fresh", Pick::NoRepeat, 3, 2)});
    Manager();
    std::set<std::string> seen;
    // If the picks are even, the chance that 40 draws miss one of three clips is about 3 in 10
    // million.
    for (int i = 0; i < 40; ++i) seen.insert(PlayAndName("Any"));
    EXPECT_EQ(seen, (std::set<std::string>{"A", "B", "C"}));
    std::vector<std::string> picks;
    for (int i = 0; i < 30; ++i) picks.push_back(PlayAndName("Fresh"));
    // Starts at the third pick, the first with two before it. Three clips with a history of two
    // leave one candidate, so the order of the first three picks then repeats: A, C, B is followed
    // by A, C, B.
    for (size_t i = 2; i < picks.size(); ++i) {
        EXPECT_NE(picks[i], picks[i - 1]);
        EXPECT_NE(picks[i], picks[i - 2]) << "with a history of two, three clips go round";
    }
}

TEST_F(AudioPickTest, TheNoRepeatHistoryIsSharedWithTheAuthoredDefinition) {
    Define({Picked("Pair", Pick::NoRepeat, 2)});
    // With two clips and a history of one, the pick after A must be B, even across managers.
    // Independent picks would differ by luck half the time, so ten rounds leave such a fault about
    // 1 chance in 1024 of passing.
    for (int round = 0; round < 10; ++round) {
        Manager();
        const std::string first = PlayAndName("Pair");
        DestroyImmediate(holder);
        Manager();  // a new copy of the definitions, as after a scene change
        EXPECT_NE(PlayAndName("Pair"), first) << "the new copy remembers the last pick";
        DestroyImmediate(holder);
    }
}

TEST_F(AudioPickTest, AHistoryAsLongAsTheClipsIsReportedAndShortened) {
    Define({Picked("Pair", Pick::NoRepeat, 2, 2)});
    Manager();
    // The first pick leaves one clip outside the history and the second takes it. From then on
    // both clips are in the two-entry history and the third pick has no candidate, so the error
    // appears there and not earlier.
    const std::string first = PlayAndName("Pair");
    EXPECT_NE(PlayAndName("Pair"), first);
    EXPECT_FALSE(console().Contains("noRepeatBufferCount"));
    PlayAndName("Pair");
    EXPECT_TRUE(console().Contains(LogType::Error,
                                   "<AudioObject>The noRepeatBufferCount is too high for the audio object : "
                                   "Pair (Containing : 2 clips)"));
    // After clearing, a second report would be noticed: shortening the history must settle the
    // matter for this copy, leaving the two clips to alternate.
    console().Clear();
    std::string last = PlayAndName("Pair");
    for (int i = 0; i < 10; ++i) {
        const std::string next = PlayAndName("Pair");
        EXPECT_NE(next, last) << "the copy now keeps a history of one";
        last = next;
    }
    EXPECT_FALSE(console().Contains("noRepeatBufferCount"));
}

TEST_F(AudioPickTest, OverridesApplyInOrderTheLastOfATypeWins) {
    AudioObject d = Def("Swing", {hit});
    d.randomVolume = true;
    Define({d});
    Manager();
    // Pitch is given twice and ends at 0.5, the later value. The overrides are applied after the
    // definition's own settings, which is why 0.9 replaces the random volume.
    ASSERT_TRUE(AudioManager::PlayAudioEvent("Swing", speaker,
                                             {AudioParameter::Pitch(1.5f), AudioParameter::Volume(0.9f),
                                              AudioParameter::Pitch(0.5f), AudioParameter::Loop(true)}));
    EXPECT_FLOAT_EQ(speaker->pitch, 0.5f);
    EXPECT_FLOAT_EQ(speaker->volume, 0.9f) << "an override replaces a random volume";
    EXPECT_TRUE(speaker->loop);

    AudioSource& later = Make("Later").AddComponent<AudioSource>();
    ASSERT_TRUE(AudioManager::PlayAudioEvent("Swing", &later, {AudioParameter::Delay(0.5f)}));
    // The Loop override of the earlier play must not leak into the definition, so a new source
    // playing the same id does not loop.
    EXPECT_FALSE(later.loop);
    Step(10);
    EXPECT_TRUE(later.isPlaying());
    // During the delay the source already reports that it is playing, so only its time shows that
    // nothing has been heard. Code that waits for a start cannot rely on isPlaying alone.
    EXPECT_FLOAT_EQ(later.time(), 0.f) << "still waiting out its delay";
    StepSeconds(0.5f);
    EXPECT_GT(later.time(), 0.f);
}

TEST_F(AudioPickTest, RandomDrawsTakeThePitchBeforeTheVolume) {
    AudioObject d = Def("Chop", {hit});
    d.randomPitch = true;
    d.randomVolume = true;
    d.minMaxPitch = {0.8f, 1.2f};
    d.minMaxVolume = {0.2f, 0.4f};
    Define({d});
    Manager();
    // The expected values are drawn by hand from this seed and the play then repeats the same
    // draws from it. This fixes the order, pitch first and volume second, and also means that
    // choosing the single clip takes no draw ahead of them. Adding a draw before either one breaks
    // recorded sequences.
    SetSeed(99);
    const float pitch = Random::Range(0.8f, 1.2f);
    const float volume = Random::Range(0.2f, 0.4f);
    SetSeed(99);
    ASSERT_TRUE(AudioManager::PlayAudioEvent("Chop", speaker));
    EXPECT_FLOAT_EQ(speaker->pitch, pitch);
    EXPECT_FLOAT_EQ(speaker->volume, volume);
    EXPECT_NE(pitch, volume);
}

// --- Mixer volumes and the audio switch
// ----------------------------------------------------------------------

class AudioSettingsTest : public AudioManagerTest {
protected:
    // A new run: the store reads its file again and the mixer starts from its authored values.
    void Restart() {
        // Needs a manager from an earlier Manager() call. It is destroyed before the store is
        // reloaded, so the next one can know the old run only through what was saved.
        DestroyImmediate(holder);
        PreferenceStore::ReloadForTests();
        // The pause state is static and the mixer asset is still holding the last run's volumes,
        // so both are put back by hand. Anything different after the restart then comes from the
        // new manager.
        AudioListener::SetPause(false);
        mixer->exposedParameters = {{"MusicVolume", -5.f}, {"SoundVolume", 0.f}};
        Manager();
        // The stored volumes are applied at the manager's start, which needs a step.
        Step();
    }
};

TEST_F(AudioSettingsTest, SwitchedOffVolumesPersistAndAreNotTheDefault) {
    AudioManager& m = Manager();
    Step();
    EXPECT_TRUE(m.IsMixerParameterDefault(Param::SoundVolume));
    EXPECT_FLOAT_EQ(m.GetMixerParameter(Param::MusicVolume), -5.f);
    m.SetMixerParamEnabled(Param::SoundVolume, false);
    float value = 0.f;
    // Read from the mixer itself, to show that the switched-off level of -80 really arrives there
    // and is not just remembered by the manager.
    mixer->GetFloat("SoundVolume", value);
    EXPECT_FLOAT_EQ(value, -80.f);
    EXPECT_FALSE(m.IsMixerParameterDefault(Param::SoundVolume));
    m.SetMixerParameter(Param::MusicVolume, -12.f);

    Restart();
    AudioManager& again = *AudioManager::Instance();
    EXPECT_FLOAT_EQ(again.GetMixerParameter(Param::SoundVolume), -80.f) << "the stored value wins at start";
    EXPECT_FALSE(again.IsMixerParameterDefault(Param::SoundVolume)) << "the default is the mixer's own value";
    EXPECT_FLOAT_EQ(again.GetMixerParameter(Param::MusicVolume), -12.f);
    // Enabling brings the volume back to the default of 0, not to the -80 that was loaded at
    // start.
    again.SetMixerParamEnabled(Param::SoundVolume, true);
    EXPECT_TRUE(again.IsMixerParameterDefault(Param::SoundVolume));
    again.ResetMixerParameter(Param::MusicVolume);

    Restart();
    // Going back to a default writes that value to the store. The -5 for music proves it, since
    // neither the earlier -12 nor a zero would match. Keys are "Audio_Mixer_" followed by the
    // parameter's name.
    EXPECT_FLOAT_EQ(PreferenceStore::GetFloat("Audio_Mixer_SoundVolume"), 0.f);
    EXPECT_FLOAT_EQ(PreferenceStore::GetFloat("Audio_Mixer_MusicVolume"), -5.f);
    EXPECT_TRUE(AudioManager::Instance()->IsMixerParameterDefault(Param::MusicVolume));
}

TEST_F(AudioSettingsTest, WithoutMixerOrParameterTheMixerOperationsDoNothing) {
    AudioManager& m = Manager();
    // Replaces the list before the first step. The mixer still exposes SoundVolume, but the
    // manager does not know it, so nothing is changed or stored.
    m.mixerParameters = {{"MusicVolume", Param::MusicVolume, 0.f}};
    Step();
    m.SetMixerParamEnabled(Param::SoundVolume, false);
    // -100 is the answer for a value that cannot be read; it is distinct from the -80 of a
    // switched-off volume. Taking the mixer away gives the same answer for a listed parameter.
    EXPECT_FLOAT_EQ(m.GetMixerParameter(Param::SoundVolume), -100.f);
    EXPECT_FALSE(m.IsMixerParameterDefault(Param::SoundVolume));
    EXPECT_FALSE(PreferenceStore::HasKey("Audio_Mixer_SoundVolume"));
    m.audioMixer = nullptr;
    m.SetMixerParameter(Param::MusicVolume, -30.f);
    EXPECT_FLOAT_EQ(m.GetMixerParameter(Param::MusicVolume), -100.f);
    EXPECT_FALSE(m.IsMixerParameterDefault(Param::MusicVolume));
}

TEST_F(AudioSettingsTest, TheAudioSwitchPausesTheListenerAndIsRemembered) {
    AudioManager& m = Manager();
    EXPECT_TRUE(m.AudioEnabled());
    m.DisableAudio();
    EXPECT_TRUE(AudioListener::pause());
    EXPECT_FALSE(m.AudioEnabled());
    // Two separate states: the saved switch and the listener's pause. Here they are set apart on
    // purpose, switch off and listener running, so that the paused start after the restart can
    // come only from the saved switch.
    m.SetAudioListenerEnabled(true);
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_FALSE(m.AudioEnabled()) << "the listener alone does not touch the switch";

    Restart();
    EXPECT_TRUE(AudioListener::pause()) << "a player who turned sound off starts silent";
    AudioManager::Instance()->EnableAudio();
    EXPECT_FALSE(AudioListener::pause());
    Restart();
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_TRUE(AudioManager::Instance()->AudioEnabled());
}

// --- Authoring and the source listener
// ----------------------------------------------------------------------

TEST_F(AudioManagerTest, AudioDataIsAuthoredInNamedGroups) {
    // The clip paths resolve because MakeClip registered Hit and Blip under Test/Clips in SetUp.
    // Enum fields are written by name, and fields left out keep their defaults, such as the
    // maximum count of 10 and the maximum distance of 500 checked below.
    const DataFileResult result = DataFileReader::Read(R"({"type": "Quorvel.Audio.AudioData", "fields": {
        "audioObjects": {"containers": [
            {"groupName": "Harvest", "values": [{"id": "Harvest_Wood", "clips": [{"asset": "Test/Clips/Hit"}],
                                                 "noRepeat": "Sequence", "instanceLimitiation": "RemoveFirst",
                                                 "minMaxPitch": {"x": 0.9, "y": 1.1},
                                                 "spatializedSettings": {"rolloffMode": "Linear"}}]},
            {"groupName": "Ui", "values": [{"id": "PayResource", "clips": [{"asset": "Test/Clips/Blip"}]}]}]},
        "soundTrackObjects": [{"clip": {"asset": "Test/Clips/Hit"},
                               "markers": [{"id": 1, "position": 44100, "name": "Drop", "soundFrequency": 44100}]}]
    }})",
                                                       "Audio/AudioData.json", "AudioData");
    ASSERT_TRUE(result.ok()) << result.error;
    auto* authored = dynamic_cast<AudioData*>(result.asset.get());
    ASSERT_NE(authored, nullptr);
    // The named groups are flattened into one list in the order of the file; the group names play
    // no part in looking up an id.
    const std::vector<AudioObject> all = authored->AudioObjects();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].Id(), "Harvest_Wood");
    EXPECT_EQ(all[0].clips[0].get(), hit);
    EXPECT_EQ(all[0].noRepeat, Pick::Sequence);
    EXPECT_EQ(all[0].InstanceLimitSetup(), Limit::RemoveFirst);
    EXPECT_EQ(all[0].InstanceMaxCount(), 10);
    EXPECT_FLOAT_EQ(all[0].minMaxPitch.y, 1.1f);
    EXPECT_EQ(all[0].spatializedSettings.rolloffMode, AudioRolloffMode::Linear);
    EXPECT_FLOAT_EQ(all[0].spatializedSettings.maxDistance, 500.f);
    EXPECT_EQ(all[1].Id(), "PayResource");
    ASSERT_EQ(authored->SoundTrackObjects().size(), 1u);
    // The position is a sample index: 44100 samples at a frequency of 44100 make 1.000 s.
    EXPECT_EQ(authored->SoundTrackObjects()[0].markers[0].ToString(), "Drop : 1.000 s");
}

TEST_F(AudioManagerTest, TheSourceListenerReportsStartsAndEnds) {
    GameObject& speaker = Make("Speaker");
    AudioSource& source = speaker.AddComponent<AudioSource>();
    // Added after the source, because a listener that finds no AudioSource on its object logs an
    // error, as the Silent object shows at the end.
    auto& listener = speaker.AddComponent<AudioSourceListener>();
    std::vector<std::string> heard;
    listener.OnSourceStartPlay.Add(
        [&](AudioSource& s) { heard.push_back("start:" + s.gameObject().name()); });
    listener.OnSourceEndPlay.Add([&](AudioSource& s) { heard.push_back("end:" + s.gameObject().name()); });
    source.clip = blip;
    source.Play();
    // One wait covers both reports: the clip lasts 0.1 s, so its start and its end fall within the
    // 0.3 s.
    StepSeconds(0.3f);
    EXPECT_EQ(heard, (std::vector<std::string>{"start:Speaker", "end:Speaker"}));

    Make("Silent").AddComponent<AudioSourceListener>();
    EXPECT_TRUE(
        console().Contains(LogType::Error, "<AudioObject>No AudioSource attached to the game object"));
}

}  // namespace
}  // namespace Engine::Testing
