// The director: each timeline signal raised through the signal receiver becomes its event for every
// listener, and sequences that are not authored read as none.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Lifecycle.h"
#include "Engine/Reflection/Reflection.h"
#include "Engine/Timeline/PlayableDirector.h"
#include "Engine/Timeline/SignalReceiver.h"
#include "Engine/Timeline/TimelineAsset.h"
#include "Game/World/Director.h"
#include "Tests/Testing/World.h"

namespace {

using Events = std::vector<std::string>;

// Ties a director method, called by name, to the event it has to raise. The event is held as a
// pointer to member so that one table serves any Director instance, and eventName is the text
// Listen records when that event fires.
struct Signal {
    const char* method;
    Director::DirectorEvent Director::*event;
    const char* eventName;
};

// The names are written out because they cannot be derived from one another: PlayOpenChestAnim
// raises OnPlayChestAnim, and PlayDoorOpenAnim raises OnPlayDoorAnim. The order of the entries
// also sets the marker times in the timeline test, and so the expected order of events.
const std::vector<Signal> kSignals = {
    {"ConstructionTimelineStarted", &Director::OnConstructionTimelineStarted,
     "OnConstructionTimelineStarted"},
    {"ConstructionTimelineFinished", &Director::OnConstructionTimelineFinished,
     "OnConstructionTimelineFinished"},
    {"BuildTierFence", &Director::OnBuildTierFence, "OnBuildTierFence"},
    {"UpdateConstructibleCells", &Director::OnUpdateConstructibleCells, "OnUpdateConstructibleCells"},
    {"PlayOpenChestAnim", &Director::OnPlayChestAnim, "OnPlayChestAnim"},
    {"GiveChestContent", &Director::OnGiveChestContent, "OnGiveChestContent"},
    {"ChestOpenTimelineFinished", &Director::OnChestOpenTimelineFinished, "OnChestOpenTimelineFinished"},
    {"PlayDoorOpenAnim", &Director::OnPlayDoorAnim, "OnPlayDoorAnim"},
    {"DoorOpenTimelineFinished", &Director::OnDoorOpenTimelineFinished, "OnDoorOpenTimelineFinished"},
    {"PlayOpenCageAnim", &Director::OnPlayOpenCageAnim, "OnPlayOpenCageAnim"},
    {"CageOpenTimelineFinished", &Director::OnCageOpenTimelineFinished, "OnCageOpenTimelineFinished"},
};

// None of the signals above may raise these events. The timeline test listens to them as well, so
// a stray one would add an entry to heard and break the comparison.
const std::vector<Signal> kNeverSignalled = {
    {"", &Director::OnBuildNextTierDashline, "OnBuildNextTierDashline"},
    {"", &Director::OnClearOldTierFence, "OnClearOldTierFence"},
    {"", &Director::OnClearOldNextTierDashLine, "OnClearOldNextTierDashLine"},
};

class DirectorTest : public Engine::Testing::World {
protected:
    void Listen(Director& director, const std::vector<Signal>& signals, const std::string& who) {
        for (const Signal& s : signals) {
            // The text is built here and captured by value, since the listener runs long after
            // this loop has ended. Capturing the fixture pointer lets listeners of different names
            // write into one shared, ordered list.
            const std::string name = who + s.eventName;
            (director.*s.event).Add([this, name] { heard.push_back(name); });
        }
    }

    // Owns the signals while track markers refer to them by plain pointer. Holding them through
    // unique_ptr keeps their addresses fixed when the vector grows.
    std::vector<std::unique_ptr<Engine::SignalAsset>> assets;
    Events heard;
};

// Follows the whole chain: the player passes a marker, the receiver on the bound object finds the
// reaction for that signal, the named director method runs and its event reaches both listeners.
TEST_F(DirectorTest, EachTimelineSignalRaisesItsEventForEveryListener) {
    Engine::GameObject& object = Make("Director");
    Director& director = object.AddComponent<Director>();
    auto& receiver = object.AddComponent<Engine::SignalReceiver>();
    Engine::TimelineAsset timeline("Signals");
    timeline.duration = 2.0;
    auto& track = timeline.AddTrack("Signals", Engine::TimelineTrackKind::Signal);
    Events expected;
    for (size_t i = 0; i < kSignals.size(); ++i) {
        assets.push_back(std::make_unique<Engine::SignalAsset>(kSignals[i].method));
        // Markers sit 0.1 seconds apart, from 0.1 for the first signal to 1.1 for the eleventh,
        // all within the 2 second timeline.
        track.markers.push_back({0.1 * static_cast<double>(i + 1), assets.back().get()});
        receiver.AddReaction(*assets.back(), director, kSignals[i].method);
        expected.push_back(std::string("chest A:") + kSignals[i].eventName);
        expected.push_back(std::string("chest B:") + kSignals[i].eventName);
    }
    // Registration order matters: chest A is added first, so each signal is expected to be heard
    // by A and then by B, giving 22 entries in all.
    Listen(director, kSignals, "chest A:");
    Listen(director, kSignals, "chest B:");
    Listen(director, kNeverSignalled, "chest A:");
    auto& player = Make("Timeline").AddComponent<Engine::PlayableDirector>();
    // Only the explicit Play below may start the timeline.
    player.playOnAwake = false;
    player.playableAsset = &timeline;
    // The binding goes by track name, so it has to repeat the name given to AddTrack. It points at
    // the object that carries the receiver.
    player.SetGenericBinding("Signals", &object);
    director.chestOpeningDirector = &player;

    director.ChestOpeningDirector()->Play();
    // Steps past the end of the timeline, so a signal raised again on finishing would show up as
    // an extra entry.
    StepSeconds(2.5f);
    EXPECT_EQ(heard, expected) << "every signal once, for both listeners, in timeline order";
    EXPECT_EQ(console().Count(Engine::LogType::Error), 0);
}

TEST_F(DirectorTest, ASignalWithoutListenersDoesNothing) {
    Director& director = Make("Director").AddComponent<Director>();
    for (const Signal& s : kSignals) {
        SCOPED_TRACE(s.method);
        // Calling by name checks the strings in the table as well: Ok means that the method was
        // found and ran with no listener on its event.
        EXPECT_EQ(Engine::Reflection::Invoke(director, s.method), Engine::Reflection::CallResult::Ok);
    }
    EXPECT_EQ(console().Count(Engine::LogType::Error), 0);
    EXPECT_EQ(console().Count(Engine::LogType::Warning), 0);
}

TEST_F(DirectorTest, AMissingOrDestroyedTimelinePlayerReadsAsNone) {
    Director& director = Make("Director").AddComponent<Director>();
    using Getter = Engine::PlayableDirector* (Director::*)() const;
    // Pairs each authored field with the getter that reads it, so a getter wired to a neighbouring
    // field fails in its own round. The trace prints the position in this list.
    const std::vector<std::pair<Engine::Ref<Engine::PlayableDirector> Director::*, Getter>> players = {
        {&Director::buildUpgradeDirector, &Director::BuildUpgradeDirector},
        {&Director::buildTechnologyDirector, &Director::BuildTechnologyDirector},
        {&Director::chestRevealDirector, &Director::ChestRevealDirector},
        {&Director::chestOpeningDirector, &Director::ChestOpeningDirector},
        {&Director::chestOpeningKeyDirector, &Director::ChestOpeningKeyDirector},
        {&Director::biomeDoorRevealDirector, &Director::BiomeDoorRevealDirector},
        {&Director::doorOpeningDirector, &Director::DoorOpeningDirector},
        {&Director::tierRevealDirector, &Director::TierRevealDirector},
        {&Director::minionCageDirector, &Director::MinionCageDirector},
    };
    for (size_t i = 0; i < players.size(); ++i) {
        SCOPED_TRACE(i);
        const auto [field, getter] = players[i];
        EXPECT_EQ((director.*getter)(), nullptr) << "not authored";
        auto& player = Make("Player").AddComponent<Engine::PlayableDirector>();
        // Only this field is set to a live player in this round, since the players of earlier
        // rounds have been destroyed.
        director.*field = &player;
        EXPECT_EQ((director.*getter)(), &player);
        // Destroying at once makes the reference stale without stepping a frame. The field itself
        // is not cleared, so the getter has to notice that its target is gone instead of handing
        // out the old pointer.
        Engine::DestroyImmediate(&player.gameObject());
        EXPECT_EQ((director.*getter)(), nullptr) << "destroyed";
    }
}

}  // namespace
