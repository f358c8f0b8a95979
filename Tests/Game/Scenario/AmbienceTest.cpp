// Ambience and audio feedback: the city and meadow loops weighed by the hero's distance to the
// territory's border, the death pitch bend and its recovery along their curves, and the relays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Audio/AudioMixer.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Resources/Resources.h"
#include "Game/City/PlayerCity.h"
#include "Game/Scenario/AudioAmbienceManager.h"
#include "Game/Scenario/AudioFeedback.h"
#include "Game/Scenario/DeathAudioFeedback.h"
#include "Game/Scenario/MusicManager.h"
#include "Game/World/HexMap/HexCell.h"
#include "Game/World/LevelManager.h"
#include "Tests/Game/Characters/CharacterWorld.h"
#include "Tests/Game/City/CityWorld.h"
#include "Tests/Game/Shared/HexGridBuilder.h"
#include "Tests/Testing/World.h"

namespace {

using Quorvel::HexMap::HexCell;
using Quorvel::HexMap::HexGrid;

// Any hero will do: the ambience reads only where he stands.
using StandInHero = CityTesting::FakeHero;

// Tests that need a level call Level once and then move the hero with PlaceHero. The pointers
// below stay null until then, and they refer to objects of the world, not of the fixture.
class AmbienceTest : public Engine::Testing::World {
protected:
    // A level of small cells whose city holds the one cell in the middle.
    AudioAmbienceManager& Level() {
        GameObject& gridObject = Make("Grid");
        grid = &GameTesting::AddHexGrid(gridObject, {.width = 40, .height = 40});
        grid->cellSize = 0.5f;
        // Hero, city and level all exist before the manager's first frame, because the manager
        // looks them up in the scene and reports what it can't find.
        Make("Level").AddComponent<LevelManager>().grid = grid;
        city = &Make("City").AddComponent<PlayerCity>();
        hero = &Make("Hero").AddComponent<StandInHero>();
        auto& manager = Make("Ambience").AddComponent<AudioAmbienceManager>();
        Step();
        // The cell is fetched and added after the step, so the manager has started with a city
        // without this cell and has to notice the territory growing.
        centre = grid->GetCell({20, 20});
        city->Territory().AddCell(*centre);
        return manager;
    }
    // Puts the hero the given number of units along x from the middle of the centre cell. The step
    // is part of the helper because the volumes change when the manager updates, not when he
    // moves.
    void PlaceHero(float beyond) {
        hero->transform().SetPosition(centre->transform().position() + Engine::Vector3{beyond, 0.f, 0.f});
        Step();
    }
    using GameObject = Engine::GameObject;

    HexGrid* grid = nullptr;
    PlayerCity* city = nullptr;
    StandInHero* hero = nullptr;
    HexCell* centre = nullptr;
};

TEST_F(AmbienceTest, CityAndMeadowAreWeighedByTheDistanceToTheBorder) {
    AudioAmbienceManager& manager = Level();
    // The sources are made by the manager itself. Stopping here on null keeps the reads below from
    // crashing the test.
    ASSERT_NE(manager.CitySource(), nullptr);
    ASSERT_NE(manager.MeadowSource(), nullptr);
    EXPECT_EQ(manager.MeadowSource()->gameObject().name(), "AmbienceMeadowAudioSource");
    EXPECT_EQ(manager.CitySource()->gameObject().name(), "AmbienceCityAudioSource");
    EXPECT_EQ(manager.CitySource()->transform().parent(), &manager.transform());

    // Rolloff falling linearly from 1 to 0 between 2 and 8 units; inside the territory only the city.
    struct Case {
        float beyond;
        float city;
    };
    // Between the two limits the city's volume is (8 - distance) / 6: 3.5 units give 4.5 / 6 =
    // 0.75, and 5 units give 0.5. Both limits are listed as well, along with a point beyond each.
    const std::vector<Case> cases = {{0.f, 1.f},  {1.f, 1.f}, {2.f, 1.f}, {3.5f, 0.75f},
                                     {5.f, 0.5f}, {8.f, 0.f}, {12.f, 0.f}};
    for (const Case& c : cases) {
        PlaceHero(c.beyond);
        EXPECT_NEAR(manager.CitySource()->volume, c.city, 1e-4f) << c.beyond << " units";
        // The two volumes add up to 1, so the meadow fades in exactly as the city fades out.
        EXPECT_NEAR(manager.MeadowSource()->volume, 1.f - c.city, 1e-4f) << c.beyond << " units";
    }
    EXPECT_EQ(console().Count(Engine::LogType::Error), 0);
}

TEST_F(AmbienceTest, AGrowingTerritoryMovesTheBorderAndOutsideTheGridNothingChanges) {
    AudioAmbienceManager& manager = Level();
    PlaceHero(5.f);
    // Starting from a mixed volume means that the full volume below can come only from the change
    // of territory.
    ASSERT_NEAR(manager.CitySource()->volume, 0.5f, 1e-4f);
    // Take in the cell under the hero: he is inside the territory now.
    city->Territory().AddCell(*grid->GetCellWithWorldPos(hero->transform().position()));
    // The hero has not moved. An update that recomputed the volumes just on his movement would
    // still give 0.5 here.
    Step();
    EXPECT_FLOAT_EQ(manager.CitySource()->volume, 1.f);
    EXPECT_FLOAT_EQ(manager.MeadowSource()->volume, 0.f);

    // A place far outside the grid. By distance alone the city would fall to 0, so a volume that
    // is still 1 shows that it was left untouched.
    hero->transform().SetPosition({-500.f, 0.f, -500.f});
    Step();
    EXPECT_FLOAT_EQ(manager.CitySource()->volume, 1.f) << "no cell under the hero: the volumes stay";
}

TEST_F(AmbienceTest, MissingHeroCityAndLevelAreEachReported) {
    // Called directly in an empty world. The three messages must come from one call, so the first
    // missing object may not end the lookup.
    Make("Ambience").AddComponent<AudioAmbienceManager>().Initialize();
    for (const char* message : {"No player character found in scene", "No player city found in scene",
                                "No level manager found in scene"})
        EXPECT_TRUE(console().Contains(Engine::LogType::Error, message)) << message;
    // A frame with nothing found must also pass: the update has to cope with the missing hero,
    // city and level.
    Step();
}

// Feedback wires the component to a mixer with one exposed parameter, and Pitch reads that
// parameter back. Feedback has to be called first, since it creates the mixer that Pitch uses.
class DeathFeedbackTest : public Engine::Testing::World {
protected:
    DeathAudioFeedback& Feedback() {
        mixer = &Engine::Resources::CreateInstance<Engine::AudioMixer>();
        mixer->exposedParameters = {{"Music_PitchValue", 1.f}};
        auto& feedback = Make("Death").AddComponent<DeathAudioFeedback>();
        feedback.audioMixer = mixer;
        feedback.effectInDuration = 1.f;
        feedback.effectOutDuration = 1.f;
        // Dying follows this curve from 1 down to 0.5 as the pitch itself. The curve for recovery
        // runs from 0 to 1 and serves as a blend from the pitch reached back to normal.
        feedback.effectInCurve = Engine::AnimationCurve::Linear(0.f, 1.f, 1.f, 0.5f);
        feedback.effectOutCurve = Engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
        return feedback;
    }
    float Pitch() const {
        // None of the tests expects -1, so a read that delivers nothing shows up as a failure.
        float value = -1.f;
        mixer->GetFloat("Music_PitchValue", value);
        return value;
    }

    Engine::AudioMixer* mixer = nullptr;
};

TEST_F(DeathFeedbackTest, PitchFollowsTheCurvesOnElapsedSecondsAndARespawnRecoversFromWhereItGot) {
    DeathAudioFeedback& feedback = Feedback();
    // This frame sets the frame time that the first step of the effect will use.
    Step(1, 0.25f);
    feedback.PlayDeathEffect();  // first step inside the call, at the last frame's 0.25 s
    struct Sample {
        int frame;
        float pitch;
    };
    // The pitch is 1 - 0.5 x elapsed, and elapsed is a quarter second ahead of the frame number:
    // frame 0 gives 0.875, frame 3 gives 0.5. Frame 4 lies past the duration and holds the end
    // value.
    for (const Sample& s : std::vector<Sample>{{0, 0.875f}, {1, 0.75f}, {2, 0.625f}, {3, 0.5f}, {4, 0.5f}}) {
        if (s.frame > 0) Step(1, 0.25f);
        EXPECT_NEAR(Pitch(), s.pitch, 1e-5f) << "frame " << s.frame;
    }

    // A second death starts the curve over from 1, although the pitch is resting at 0.5.
    feedback.PlayDeathEffect();
    Step(1, 0.25f);  // 0.75 after two steps
    ASSERT_NEAR(Pitch(), 0.75f, 1e-5f);
    feedback.StopDeathEffect();  // from 0.75: 0.75 + 0.25 x elapsed
    // Recovery also takes its first step inside the call: 0.75 + 0.25 x 0.25 = 0.8125.
    EXPECT_NEAR(Pitch(), 0.8125f, 1e-5f);
    Step(1, 0.25f);
    // Half a second into the recovery gives 0.75 + 0.25 x 0.5 = 0.875. A death routine still
    // running would be pulling the pitch towards 0.5.
    EXPECT_NEAR(Pitch(), 0.875f, 1e-5f) << "the death routine was stopped";
    // These frames run past the one-second duration, and the pitch stops at 1 instead of
    // overshooting.
    Step(3, 0.25f);
    EXPECT_NEAR(Pitch(), 1.f, 1e-5f);
}

TEST_F(DeathFeedbackTest, RelaysWithoutAnAudioManagerDoNothingAndTheListenerNeverTurns) {
    Engine::GameObject& holder = Make("Relays");
    // The world has no audio manager, so each relay must give up quietly. The count of errors at
    // the end covers them all.
    holder.AddComponent<AnimListenerAudioEvent>().TriggerAudioEvent("Hit");
    holder.AddComponent<ButtonListenerAudioEvent>().TriggerAudioEvent("Click");
    holder.AddComponent<PlayerAudioFeedback>().PlayBuildingUpgradeSfx();
    holder.AddComponent<BodyDisappearListener>().audioTriggerId = "Poof";
    Engine::GameObject& listener = Make("Listener", &holder.transform());
    listener.AddComponent<AudioListenerPositioner>();
    holder.transform().SetRotation(Engine::Quaternion::Euler({0.f, 90.f, 0.f}));
    Step();
    const Engine::Quaternion rotation = listener.transform().rotation();
    // A listener turned along with its parent by 90 degrees would have w of about 0.707; w = 1 is
    // no rotation in the world.
    EXPECT_NEAR(rotation.w, 1.f, 1e-5f);
    EXPECT_EQ(console().Count(Engine::LogType::Error), 0);
}

// The hero's own events drive the death bend and the layered music.
class HeroAudioTest : public CharacterTesting::CharacterWorld {};

// The hero's events are raised by hand, so he neither dies nor fights: what is tested is that the
// two audio components subscribed to him. Both exist before the Step that lets them find him.
TEST_F(HeroAudioTest, DeathRespawnAndCombatOfTheHeroReachTheMixerAndTheLayeredMusic) {
    PlayerCharacter& hero = MakeHero();
    auto& mixer = Engine::Resources::CreateInstance<Engine::AudioMixer>();
    mixer.exposedParameters = {{"Music_PitchValue", 1.f}};
    auto& feedback = Make("Death").AddComponent<DeathAudioFeedback>();
    feedback.audioMixer = &mixer;
    // The durations are left at their defaults here, so the waits of 2 s below need to outlast
    // them.
    feedback.effectInCurve = Engine::AnimationCurve::Linear(0.f, 1.f, 1.f, 0.5f);
    feedback.effectOutCurve = Engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
    Engine::GameObject& musicObject = Make("Music");
    // The track controller and the music manager share one object, and the controller is added
    // first so that it is there when the manager starts.
    auto& layers = musicObject.AddComponent<Quorvel::Audio::MultiTrackController>();
    musicObject.AddComponent<MusicManager>();
    std::vector<std::string> switches;
    // The second argument is the track set switched to. The listener is in place before the first
    // frame, so a switch at the start would be recorded too.
    layers.OnSwitchStarted.Add(
        [&switches](const std::string&, const std::string& target) { switches.push_back(target); });
    Step();

    float pitch = -1.f;
    hero.OnDeath.Raise();
    StepSeconds(2.f);
    mixer.GetFloat("Music_PitchValue", pitch);
    EXPECT_NEAR(pitch, 0.5f, 1e-5f);
    hero.OnRespawn.Raise();
    StepSeconds(2.f);
    mixer.GetFloat("Music_PitchValue", pitch);
    EXPECT_NEAR(pitch, 1.f, 1e-5f);

    hero.OnCombatStart.Raise();
    StepSeconds(2.f);
    hero.OnCombatEnd.Raise();
    StepSeconds(2.f);
    // Death and respawn leave no entry, so they bend the pitch without changing the layers.
    EXPECT_EQ(switches, (std::vector<std::string>{"Fight", "Peace"}));
}

}  // namespace
