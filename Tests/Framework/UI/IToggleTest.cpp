/*
 * Checks the base class of on/off switches through a subclass that records how it was asked to
 * look. A click and a forced state take different display methods but raise the same events, first
 * OnSwitch with the new value and then the one for that direction. The tests compare both records,
 * and show when a forced state stays silent or is ignored.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/UI/Toggle/IToggle.h"

namespace Engine::Testing {
namespace {

// Records how the control was asked to show itself, and switches as a player's click would.
class RecordingToggle : public Quorvel::UI::Toggle::IToggle {
public:
    std::vector<std::string> looks;
    void Click() { OnSwitchState(!isOn); }

protected:
    // Clicks arrive here and forced states in SetState; the different words tell which way was
    // taken.
    void ButtonSwitched(bool on) override { looks.push_back(on ? "switched on" : "switched off"); }
    void SetState(bool on) override { looks.push_back(on ? "forced on" : "forced off"); }
};

class IToggleTest : public World {
protected:
    void SetUp() override {
        World::SetUp();
        toggle = &Make("Toggle").AddComponent<RecordingToggle>();
        // All three events share one list, so their order relative to each other is checked too.
        toggle->OnSwitch.Add(
            [this](bool on) { events.push_back(on ? "OnSwitch(true)" : "OnSwitch(false)"); });
        toggle->OnSwitchEnabled.Add([this] { events.push_back("OnSwitchEnabled"); });
        toggle->OnSwitchDisabled.Add([this] { events.push_back("OnSwitchDisabled"); });
    }
    RecordingToggle* toggle = nullptr;
    std::vector<std::string> events;
};

TEST_F(IToggleTest, AClickFlipsShowsThenTellsInOrder) {
    toggle->Click();
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(toggle->looks, (std::vector<std::string>{"switched on"}));
    EXPECT_EQ(events, (std::vector<std::string>{"OnSwitch(true)", "OnSwitchEnabled"}));
    events.clear();
    toggle->Click();
    EXPECT_EQ(events, (std::vector<std::string>{"OnSwitch(false)", "OnSwitchDisabled"}));
}

TEST_F(IToggleTest, ForcedStateShowsAndTellsOnlyWhenAsked) {
    // The second argument decides whether events are raised; state and look change either way.
    toggle->ForceState(true, false);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(toggle->looks, (std::vector<std::string>{"forced on"}));
    EXPECT_TRUE(events.empty()) << "restoring a saved state raises nothing";

    // The toggle is already on from the call above, so nothing changes and the events still run.
    toggle->ForceState(true, true);
    EXPECT_EQ(events, (std::vector<std::string>{"OnSwitch(true)", "OnSwitchEnabled"}))
        << "events run with callEvents even when the state is unchanged";
    toggle->ForceState(false, true);
    EXPECT_EQ(events.back(), "OnSwitchDisabled");
}

TEST_F(IToggleTest, ForcedStateIsIgnoredWhileDisabledOrInactive) {
    // Each condition is tried alone: first a disabled component on an active object, then an
    // enabled one on an inactive object. The refused call is dropped, not kept for later, so
    // enabling the toggle again does not switch it on.
    toggle->SetEnabled(false);
    toggle->ForceState(true, true);
    toggle->SetEnabled(true);
    toggle->gameObject().SetActive(false);
    toggle->ForceState(true, true);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_TRUE(toggle->looks.empty());
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace Engine::Testing
