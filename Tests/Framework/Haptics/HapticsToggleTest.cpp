/*
 * Checks that HapticsToggle plays its vibration whenever the toggle on the same object switches.
 * Like the button component, it binds once at its start and needs a HapticsManager by then, so
 * Step comes before the clicks. ClickSwitch supplies a concrete toggle that the tests can flip.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Engine/Services/HapticPlugin.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Haptics/Components/HapticsToggle.h"
#include "Z_External/QuorvelFramework/Mobile/HapticsManager.h"
#include "Z_External/QuorvelFramework/UI/Toggle/IToggle.h"

namespace Engine::Testing {
namespace {

using Quorvel::Haptics::Components::HapticsToggle;
using Quorvel::Mobile::HapticsManager;

// A switch flipped by the test as a player's click would flip it.
class ClickSwitch : public Quorvel::UI::Toggle::IToggle {
public:
    // Goes through the base class's OnSwitchState, so the component under test hears of the change
    // by the same route as with a real toggle.
    void Click() { OnSwitchState(!isOn); }
};

class HapticsToggleTest : public World {};

TEST_F(HapticsToggleTest, EverySwitchInEitherDirectionPlaysTheKind) {
    Make("Haptics").AddComponent<HapticsManager>();
    GameObject& control = Make("Control");
    auto& toggle = control.AddComponent<ClickSwitch>();
    auto& haptics = control.AddComponent<HapticsToggle>();
    haptics.feedbackType = HapticsManager::EHapticFeedback::ImpactMedium;
    // Two clicks give two vibrations with this set to eOn; if it were consulted, one direction
    // would stay silent.
    haptics.triggerOn = HapticsToggle::EEnableTrigger::eOn;  // not consulted
    GameObject& bare = Make("Bare");
    bare.AddComponent<HapticsToggle>();
    Step();
    const auto errors = console().lines();
    auto missing = std::find_if(errors.begin(), errors.end(), [](const ConsoleLine& line) {
        // Matched on the exact wording, which the button component logs as well, so the context
        // check below is what ties the line to Bare.
        return line.message == "<HapticsButton>There is no button linked to the haptics button";
    });
    ASSERT_NE(missing, errors.end()) << "a component without its toggle says so";
    EXPECT_EQ(missing->type, LogType::Error);
    EXPECT_EQ(missing->context, "Bare");
    toggle.Click();
    toggle.Click();
    EXPECT_EQ(HapticPlugin::vibrations(),
              (std::vector<HapticKind>{HapticKind::ImpactMedium, HapticKind::ImpactMedium}));

    // Removes just the component. The toggle lives on and can still be clicked, so the vibration
    // count staying at 2 shows that the binding is gone.
    DestroyImmediate(&haptics);
    EXPECT_EQ(toggle.OnSwitch.Count(), 0) << "a destroyed component unbinds";
    toggle.Click();
    EXPECT_EQ(HapticPlugin::vibrations().size(), 2u);
}

TEST_F(HapticsToggleTest, StaysUnboundWithoutAManagerOrAToggle) {
    GameObject& early = Make("Early");
    auto& earlyToggle = early.AddComponent<ClickSwitch>();
    early.AddComponent<HapticsToggle>();
    // Lacks both a manager and a toggle. The manager is checked first, so no missing-button error
    // appears.
    Make("Lonely").AddComponent<HapticsToggle>();  // no toggle either
    Step();
    // Added before the click so that silence can be blamed on the missing binding and not on a
    // missing manager.
    Make("Haptics").AddComponent<HapticsManager>();
    earlyToggle.Click();
    EXPECT_EQ(earlyToggle.OnSwitch.Count(), 0) << "binding happens once, when the component starts";
    EXPECT_FALSE(console().Contains("There is no button linked")) << "without a manager nothing is looked up";
    EXPECT_TRUE(HapticPlugin::vibrations().empty());
}

}  // namespace
}  // namespace Engine::Testing
