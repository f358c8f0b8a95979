/*
 * Checks that HapticsButton turns a press of the Button on its own object into one vibration of
 * the chosen kind. The component binds when it starts and needs a HapticsManager at that moment,
 * so each test builds its objects, calls Step, and only then presses.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Engine/Services/HapticPlugin.h"
#include "Engine/UI/Button.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Haptics/Components/HapticsButton.h"
#include "Z_External/QuorvelFramework/Mobile/HapticsManager.h"

namespace Engine::Testing {
namespace {

using Quorvel::Haptics::Components::HapticsButton;
using Quorvel::Mobile::HapticsManager;

class HapticsButtonTest : public World {};

TEST_F(HapticsButtonTest, AClickPlaysTheKind) {
    Make("Haptics").AddComponent<HapticsManager>();
    GameObject& object = Make("Buy");
    Button& button = object.AddComponent<Button>();
    object.AddComponent<HapticsButton>().feedbackType = HapticsManager::EHapticFeedback::Success;
    Step();
    button.Press();
    EXPECT_EQ(HapticPlugin::vibrations(), (std::vector<HapticKind>{HapticKind::NotificationSuccess}));
}

TEST_F(HapticsButtonTest, WithoutAButtonItSaysSoAndWithoutAManagerItStaysUnbound) {
    // Two components start with no manager around, one without a button and one with. Neither logs
    // the missing button, because the manager is checked first.
    Make("Bare").AddComponent<HapticsButton>();
    GameObject& early = Make("Early");
    Button& earlyButton = early.AddComponent<Button>();
    early.AddComponent<HapticsButton>();
    Step();
    EXPECT_FALSE(console().Contains("There is no button linked")) << "without a manager nothing is looked up";
    EXPECT_EQ(earlyButton.onClick.Count(), 0);

    // With a manager present the lookup does happen, so Late reports its missing button. Early has
    // already started and stays unbound, which is why its press plays nothing.
    Make("Haptics").AddComponent<HapticsManager>();
    Make("Late").AddComponent<HapticsButton>();
    Step();
    const auto lines = console().lines();
    auto missing = std::find_if(lines.begin(), lines.end(), [](const ConsoleLine& line) {
        return line.message == "<HapticsButton>There is no button linked to the haptics button";
    });
    ASSERT_NE(missing, lines.end());
    EXPECT_EQ(missing->type, LogType::Error);
    EXPECT_EQ(missing->context, "Late");
    earlyButton.Press();
    EXPECT_TRUE(HapticPlugin::vibrations().empty());
}

}  // namespace
}  // namespace Engine::Testing
