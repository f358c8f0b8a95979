/*
 * Sends requests to the static HapticPlugin and compares its two records: log(), which takes every
 * request made here, and vibrations(), which takes the ones that were really played. A request is
 * played while the device is supported and haptics are switched on; otherwise it is logged and the
 * console says why it stayed silent. Switches and records are shared static state, which
 * Application::Reset returns to its defaults.
 */
#include <gtest/gtest.h>

#include "Engine/Services/HapticPlugin.h"
#include "Tests/Testing/World.h"

namespace Engine::Testing {
namespace {

using Lines = std::vector<std::string>;

class HapticPluginTest : public World {};

TEST_F(HapticPluginTest, RecordsEveryRequestInOrderAndLogsIt) {
    HapticPlugin::Selection();
    HapticPlugin::ImpactLight();
    HapticPlugin::ImpactMedium();
    HapticPlugin::ImpactHeavy();
    HapticPlugin::NotificationSuccess();
    HapticPlugin::NotificationWarning();
    HapticPlugin::NotificationFailure();
    EXPECT_EQ(HapticPlugin::log().Lines(),
              (Lines{"Selection()", "ImpactLight()", "ImpactMedium()", "ImpactHeavy()",
                     "NotificationSuccess()", "NotificationWarning()", "NotificationFailure()"}));
    EXPECT_EQ(HapticPlugin::vibrations().size(), 7u);
    EXPECT_EQ(HapticPlugin::vibrations()[3], HapticKind::ImpactHeavy);
    EXPECT_TRUE(console().Contains(LogType::Log, "HapticPlugin: ImpactHeavy()"));
}

// A long session buzzes without end: the stand-in keeps the latest requests, the newest always last.
TEST_F(HapticPluginTest, ALongSessionKeepsOnlyTheLatestRequests) {
    constexpr std::size_t kKept = ServiceCallLog::kKeptCalls;
    // Trimming goes in batches, not call by call. The log may grow to twice kKept with nothing
    // dropped; the next call removes the oldest kKept and is then added. If kKept were 100, 200
    // calls would all be held and the 201st would leave 101.
    for (std::size_t i = 0; i < 2 * kKept; ++i) HapticPlugin::ImpactLight();
    EXPECT_EQ(HapticPlugin::log().calls().size(), 2 * kKept);
    EXPECT_EQ(HapticPlugin::log().dropped(), 0u);
    HapticPlugin::ImpactHeavy();
    EXPECT_EQ(HapticPlugin::log().calls().size(), kKept + 1);
    EXPECT_EQ(HapticPlugin::log().dropped(), kKept);
    EXPECT_EQ(HapticPlugin::log().calls().back().operation, "ImpactHeavy");
    // The list of vibrations is cut to the same length as the log, so neither grows without bound.
    EXPECT_EQ(HapticPlugin::vibrations().size(), kKept + 1);
    EXPECT_EQ(HapticPlugin::vibrations().back(), HapticKind::ImpactHeavy);
}

TEST_F(HapticPluginTest, OnlyASupportedSwitchedOnDeviceVibrates) {
    // SetHapticsOn is itself a logged call, while SetIsSupported leaves no line in the expected
    // log: it sets up the device rather than asking it for something.
    HapticPlugin::SetHapticsOn(false);
    HapticPlugin::ImpactHeavy();
    HapticPlugin::SetHapticsOn(true);
    // Haptics are on again by now, so lack of support alone silences the Selection that follows.
    HapticPlugin::SetIsSupported(false);
    HapticPlugin::Selection();
    HapticPlugin::SetIsSupported(true);
    HapticPlugin::NotificationFailure();

    EXPECT_EQ(HapticPlugin::log().Lines(),
              (Lines{"SetHapticsOn(False)", "ImpactHeavy()", "SetHapticsOn(True)", "Selection()",
                     "NotificationFailure()"}));
    EXPECT_EQ(HapticPlugin::vibrations(), std::vector{HapticKind::NotificationFailure});
    EXPECT_TRUE(console().Contains("ImpactHeavy() - not played, haptics are switched off"));
    EXPECT_TRUE(console().Contains("Selection() - not played, the device has no haptics"));
}

TEST_F(HapticPluginTest, ResetGivesAFirstRunDevice) {
    // Both switches are moved away from their defaults first, so that the reset has something to
    // undo.
    HapticPlugin::SetHapticsOn(false);
    HapticPlugin::SetIsSupported(false);
    HapticPlugin::ImpactLight();
    Application::Reset();
    EXPECT_TRUE(HapticPlugin::hapticsOn());
    EXPECT_TRUE(HapticPlugin::isSupported());
    EXPECT_TRUE(HapticPlugin::log().calls().empty());
    EXPECT_TRUE(HapticPlugin::vibrations().empty());
}

}  // namespace
}  // namespace Engine::Testing
