/*
 * Follows the on/off choice of HapticsManager through the three places that hold it: the manager's
 * flag, the switch in HapticPlugin and the flushed preference. The manager settles its state while
 * it is being added, so a stored choice or missing device support has to be arranged before
 * MakeManager. Later changes come from direct calls or from settings events on the
 * GlobalGameEvents bus, and the plugin's call log shows what actually reached it.
 */
#include <gtest/gtest.h>

#include <optional>

#include "Engine/Core/TypeRegistry.h"
#include "Engine/Prefs/PreferenceStore.h"
#include "Engine/Services/HapticPlugin.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Game/GlobalGameEvents.h"
#include "Z_External/QuorvelFramework/Mobile/HapticsManager.h"

namespace Engine::Testing {
namespace {

using Quorvel::Game::GlobalGameEvents;
using Quorvel::Game::GlobalEvent::Settings;
using Quorvel::Mobile::HapticsManager;
using Feedback = HapticsManager::EHapticFeedback;

// The stored choice as a restart would read it: only what was flushed to the file survives.
std::optional<int> FlushedChoice() {
    PreferenceStore::ReloadForTests();
    // An absent key is reported as nullopt, so a choice that was never flushed is not confused
    // with a stored 0.
    if (!PreferenceStore::HasKey(HapticsManager::kHapticsEnabledKey)) return std::nullopt;
    return PreferenceStore::GetInt(HapticsManager::kHapticsEnabledKey);
}

void StoreChoice(bool enabled) {
    PreferenceStore::SetInt(HapticsManager::kHapticsEnabledKey, enabled ? 1 : 0);
    PreferenceStore::Save();
    PreferenceStore::ReloadForTests();
}

int SwitchRequests() {
    int count = 0;
    // The comparison adds 0 or 1 per logged call. The count covers the whole log, calls made
    // during the manager's creation included, so tests compare it with an earlier count.
    for (const ServiceCall& call : HapticPlugin::log().calls()) count += call.operation == "SetHapticsOn";
    return count;
}

class HapticsManagerTest : public World {
protected:
    HapticsManager& MakeManager(const std::string& name = "Haptics") {
        return Make(name).AddComponent<HapticsManager>();
    }
};

TEST_F(HapticsManagerTest, FirstRunOnADeviceWithHapticsStoresTrueAndSwitchesThePluginOn) {
    // Switched off beforehand so that finding it on afterwards proves the manager did it.
    HapticPlugin::SetHapticsOn(false);
    HapticsManager& manager = MakeManager();
    EXPECT_TRUE(manager.hapticsAvailable());
    EXPECT_TRUE(manager.HapticsEnabled());
    EXPECT_TRUE(HapticPlugin::hapticsOn());
    EXPECT_EQ(FlushedChoice(), 1);
}

TEST_F(HapticsManagerTest, DeviceWithoutHapticsStoresFalseAndCannotBeSwitchedOn) {
    // The stored true is there to be overruled: on a device without support the manager writes 0
    // over it.
    StoreChoice(true);
    HapticPlugin::SetIsSupported(false);
    HapticsManager& manager = MakeManager();
    EXPECT_FALSE(manager.hapticsAvailable());
    EXPECT_FALSE(manager.HapticsEnabled());
    EXPECT_EQ(FlushedChoice(), 0);

    // Three ways of switching on are tried, the setter, the method and the bus event, and none
    // gets past the missing support.
    manager.SetHapticsEnabled(true);
    manager.EnableHaptics();
    GlobalGameEvents::DispatchEvent(Settings::SwitchOnHaptics);
    EXPECT_FALSE(manager.HapticsEnabled());
    EXPECT_EQ(FlushedChoice(), 0);
    manager.Trigger(Feedback::ImpactHeavy);
    EXPECT_TRUE(HapticPlugin::vibrations().empty());
}

TEST_F(HapticsManagerTest, StoredChoiceIsReadBackAndKeepsThePluginSilent) {
    StoreChoice(false);
    HapticsManager& manager = MakeManager();
    EXPECT_FALSE(manager.HapticsEnabled());
    EXPECT_FALSE(HapticPlugin::hapticsOn());
    // Taken after creation, which may log calls of its own. Comparing the whole log, and not just
    // the vibrations, shows that Trigger stops before it asks the plugin anything.
    const size_t requests = HapticPlugin::log().calls().size();
    manager.Trigger(Feedback::ImpactHeavy);
    EXPECT_EQ(HapticPlugin::log().calls().size(), requests)
        << "a switched-off manager asks the plugin nothing";
}

TEST_F(HapticsManagerTest, EachKindReachesItsPluginFeedback) {
    struct Case {
        Feedback feedback;
        // Empty means that the kind must cause no plugin call at all, not merely no vibration.
        std::optional<HapticKind> played;
    };
    const Case cases[] = {
        {Feedback::SelectionChange, HapticKind::Selection},
        {Feedback::ImpactLight, HapticKind::ImpactLight},
        {Feedback::ImpactMedium, HapticKind::ImpactMedium},
        {Feedback::ImpactHeavy, HapticKind::ImpactHeavy},
        {Feedback::Success, HapticKind::NotificationSuccess},
        {Feedback::Failure, HapticKind::NotificationFailure},
        {Feedback::Warning, std::nullopt},  // no handler operation: reported, nothing plays
        {Feedback::None, std::nullopt},
        {static_cast<Feedback>(42), std::nullopt},
    };
    HapticsManager& manager = MakeManager();
    for (const Case& c : cases) {
        const size_t before = HapticPlugin::vibrations().size();
        const size_t requestsBefore = HapticPlugin::log().calls().size();
        manager.Trigger(c.feedback);
        if (c.played) {
            // Has to stop the test on failure, because back() on an empty list is undefined.
            ASSERT_EQ(HapticPlugin::vibrations().size(), before + 1) << static_cast<int>(c.feedback);
            EXPECT_EQ(HapticPlugin::vibrations().back(), *c.played);
        } else {
            EXPECT_EQ(HapticPlugin::log().calls().size(), requestsBefore)
                << "kind " << static_cast<int>(c.feedback) << " must not reach the plugin";
        }
    }
    // Three rows play nothing but one error is logged: Warning is reported, while None and the
    // out-of-range 42 are ignored silently.
    EXPECT_EQ(console().Count(LogType::Error), 1);
    EXPECT_TRUE(console().Contains(LogType::Error,
                                   "<Mobile_Haptics>Unable to trigger Warning [Unknown trigger type]"));
}

TEST_F(HapticsManagerTest, SwitchingStoresFlushesAndSkipsARepeat) {
    HapticsManager& manager = MakeManager();
    // The baseline leaves out the switch made at creation, so the two identical calls below should
    // add exactly one request.
    const int requests = SwitchRequests();
    manager.SetHapticsEnabled(false);
    EXPECT_FALSE(manager.HapticsEnabled());
    EXPECT_FALSE(HapticPlugin::hapticsOn());
    EXPECT_EQ(FlushedChoice(), 0);
    manager.SetHapticsEnabled(false);
    EXPECT_EQ(SwitchRequests(), requests + 1) << "the second identical call does nothing";
    manager.Trigger(Feedback::ImpactLight);
    EXPECT_TRUE(HapticPlugin::vibrations().empty());

    manager.SetHapticsEnabled(true);
    EXPECT_TRUE(HapticPlugin::hapticsOn());
    EXPECT_EQ(FlushedChoice(), 1);
    manager.Trigger(Feedback::ImpactLight);
    EXPECT_EQ(HapticPlugin::vibrations().size(), 1u);
}

TEST_F(HapticsManagerTest, SettingsEventsOnTheBusSwitchTheManagerUntilItIsGone) {
    HapticsManager& manager = MakeManager();
    GlobalGameEvents::DispatchEvent(Settings::SwitchOffHaptics);
    EXPECT_FALSE(manager.HapticsEnabled());
    EXPECT_FALSE(HapticPlugin::hapticsOn());
    EXPECT_EQ(FlushedChoice(), 0) << "the bus disables and saves exactly as DisableHaptics does";
    GlobalGameEvents::DispatchEvent(Settings::SwitchOnHaptics);
    EXPECT_TRUE(manager.HapticsEnabled());
    EXPECT_EQ(FlushedChoice(), 1);

    // The bus outlives the manager, so destruction has to remove its registrations, or the next
    // event would call into a destroyed object. The stored choice stays at the 1 saved before.
    DestroyImmediate(manager.gameObject());
    const int requests = SwitchRequests();
    GlobalGameEvents::DispatchEvent(Settings::SwitchOffHaptics);
    EXPECT_EQ(SwitchRequests(), requests) << "a destroyed manager no longer listens";
    EXPECT_EQ(FlushedChoice(), 1);
}

TEST_F(HapticsManagerTest, RefusedDuplicateLeavesTheRegisteredManagerAndItsChoiceAlone) {
    HapticsManager& first = MakeManager("First");
    first.SetHapticsEnabled(false);
    // A Ref can be tested after the copy is destroyed at the end of the frame, where a plain
    // reference would dangle.
    Ref<HapticsManager> second(MakeManager("Second"));
    EXPECT_FALSE(second->HapticsEnabled()) << "a refused copy owns no preference";
    // The copy was given no handler, so triggering it logs an error and does not borrow the first
    // manager's.
    second->Trigger(Feedback::ImpactLight);
    EXPECT_TRUE(console().Contains(LogType::Error,
                                   "<HapticsManager>Unable to find any Handler for the Haptics Manager"));
    EXPECT_TRUE(HapticPlugin::vibrations().empty());
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(HapticsManager::Instance(), &first);
    EXPECT_EQ(FlushedChoice(), 0);
    // The first manager must still work once the copy is gone, so the copy's removal may not take
    // down anything they share.
    first.SetHapticsEnabled(true);
    EXPECT_TRUE(first.HapticsEnabled());
}

TEST_F(HapticsManagerTest, ANewManagerAfterTheFirstIsDestroyedReadsTheStoredChoice) {
    MakeManager().SetHapticsEnabled(false);
    // Frees the instance slot; otherwise the next manager would be refused and would not read the
    // stored choice.
    DestroyImmediate(HapticsManager::Instance()->gameObject());
    HapticsManager& again = MakeManager("Again");
    EXPECT_FALSE(again.HapticsEnabled());
    again.SetHapticsEnabled(true);
    EXPECT_EQ(FlushedChoice(), 1);
}

}  // namespace
}  // namespace Engine::Testing
