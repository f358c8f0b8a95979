/*
 * Plays through the stock level menus, from start menu and level panel to end, lose and settings
 * panels, and checks how they open, close and report on the global event bus. A recorder writes
 * chosen bus events into the same log that listeners and hooks use, so one comparison covers the
 * order of all of them. Panels are built inactive with Build, given their fields, and woken with
 * Show, because they read their settings as they wake. Some also need a Step, since buttons may be
 * bound only when the panel starts.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Services/HapticPlugin.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/UIText.h"
#include "Tests/Framework/BusRecorder.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Game/GlobalGameEvents.h"
#include "Z_External/QuorvelFramework/Game/IGameManager.h"
#include "Z_External/QuorvelFramework/Mobile/HapticsManager.h"
#include "Z_External/QuorvelFramework/UI/DefaultLevelMenu/DefaultLevelPanels.h"
#include "Z_External/QuorvelFramework/UI/DefaultLevelMenu/DefaultSettingsPanels.h"
#include "Z_External/QuorvelFramework/UI/DefaultLevelMenu/DefaultStartMenuPanel.h"
#include "Z_External/QuorvelFramework/UI/Toggle/IToggle.h"

namespace Engine::Testing {
namespace {

using namespace Quorvel::UI::DefaultLevelMenu;
using Quorvel::Game::GlobalEventStruct;
using Quorvel::Game::GlobalGameEvents;
using Quorvel::UI::Panel;
using Events = Quorvel::Game::GlobalEvent::Game;
using Settings = Quorvel::Game::GlobalEvent::Settings;
using Lines = std::vector<std::string>;
using State = Panel::EPanelState;

class StartMenu : public DefaultStartMenuPanel {
public:
    // Has to be set before the start button is pressed, because the hook writes through it
    // unchecked.
    Lines* log = nullptr;

protected:
    void StartPressed() override { log->push_back("hook StartPressed"); }
};

class ClickSwitch : public Quorvel::UI::Toggle::IToggle {
public:
    // Asks for the opposite of the current state, so two clicks lead back to where the switch
    // began.
    void Click() { OnSwitchState(!isOn); }
};

class Level : public Quorvel::Game::IGameManager {
public:
    int GetLevelNumber() override { return 12; }
};

class DefaultLevelMenuTest : public World {
protected:
    void SetUp() override {
        World::SetUp();
        // The flag is static and outlives a test, so it is set again here to let each test begin
        // as the first run.
        DefaultStartMenuPanel::isFirstTime = true;
        // Only the events in this list reach the log. LevelWin, LevelLose and LevelFinished are
        // not among them, so tests can dispatch those without adding lines.
        recorder.emplace(
            std::initializer_list<const GlobalEventStruct*>{
                &Events::StartLevel, &Events::LevelRestart, &Events::GoToNextLevel, &Events::GoBackToMainMenu,
                &Settings::SwitchOnMusic, &Settings::SwitchOffMusic, &Settings::SwitchOnSounds,
                &Settings::SwitchOnHaptics, &Settings::SwitchOffHaptics},
            log, "bus ");
    }
    void TearDown() override {
        // Stops recording before the world goes down, so that nothing a panel sends while it is
        // destroyed is written to the log.
        recorder.reset();
        World::TearDown();
    }
    // A panel built inactive, so that it wakes with its fields set when `Show` activates it.
    template <class T>
    T& Build(const std::string& name) {
        GameObject& object = Make(name);
        object.SetActive(false);
        return object.AddComponent<T>();
    }
    static void Show(Panel& panel) { panel.gameObject().SetActive(true); }
    Button& MakeButton(const std::string& name) { return Make(name).AddComponent<Button>(); }
    Lines Take() { return std::exchange(log, {}); }

    // Declared before the recorder, which writes into it, and therefore destroyed after it.
    Lines log;
    std::optional<BusRecorder> recorder;
};

TEST_F(DefaultLevelMenuTest, TheFirstStartMenuStaysAndALaterOneClosesItselfAndStartsTheLevel) {
    // The first pass uses up the static first-time flag, and the second menu finds it cleared.
    // That one hides its logo and closes without any press, and its close sends StartLevel.
    for (int run = 0; run < 2; ++run) {
        auto& menu = Build<StartMenu>("Start" + std::to_string(run));
        menu.log = &log;
        GameObject& logo = Make("Logo", &menu.transform());
        menu.logoObject = &logo;
        Show(menu);
        Step();
        if (run == 0) {
            EXPECT_EQ(menu.CurrentState(), State::eOpenned);
            EXPECT_TRUE(logo.activeSelf());
            EXPECT_TRUE(Take().empty());
        } else {
            EXPECT_EQ(menu.CurrentState(), State::eClosed);
            EXPECT_FALSE(logo.activeSelf());
            EXPECT_EQ(Take(), (Lines{"bus StartLevel"})) << "raised by its close";
        }
    }
}

TEST_F(DefaultLevelMenuTest, TheStartButtonCallsListenersThenTheHookThenTheBus) {
    auto& menu = Build<StartMenu>("Start");
    menu.log = &log;
    // With the event on closing switched off, the StartLevel expected below can only come from the
    // press.
    menu.dispatchEventOnClose = false;
    Button& button = MakeButton("Play");
    menu.startLevelButton = &button;
    menu.OnStartPressed = [this] { log.push_back("listener"); };
    Show(menu);
    Step();
    button.Press();
    EXPECT_EQ(Take(), (Lines{"listener", "hook StartPressed", "bus StartLevel"}));
}

TEST_F(DefaultLevelMenuTest, TheLevelPanelClosesOnTheEventsItIsSetFor) {
    struct Case {
        DefaultLevelPanel::ECloseEvent closeOn;
        const GlobalEventStruct* event;
        bool closes;
    };
    // A lost level closes the panel even with eNone. With eOnWin the panel reacts to the win
    // itself, and a LevelFinished leaves it open.
    const Case cases[] = {{DefaultLevelPanel::ECloseEvent::eNone, &Events::LevelWin, false},
                          {DefaultLevelPanel::ECloseEvent::eNone, &Events::LevelLose, true},
                          {DefaultLevelPanel::ECloseEvent::eOnWin, &Events::LevelWin, true},
                          {DefaultLevelPanel::ECloseEvent::eOnWin, &Events::LevelFinished, false},
                          {DefaultLevelPanel::ECloseEvent::eOnFinish, &Events::LevelFinished, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event->Name() + " " + std::to_string(static_cast<int>(c.closeOn)));
        auto& panel = Build<DefaultLevelPanel>("InLevel");
        panel.closeWindowEvent = c.closeOn;
        // Keeps the panel closed after waking, so that it is StartLevel that opens it.
        panel.enableOnStart = false;
        Show(panel);
        GlobalGameEvents::DispatchEvent(Events::StartLevel);
        EXPECT_EQ(panel.CurrentState(), State::eOpenned);
        GlobalGameEvents::DispatchEvent(*c.event);
        EXPECT_EQ(panel.CurrentState(), c.closes ? State::eClosed : State::eOpenned);
        // Removed at once and not at the end of the frame: a panel left over from one case would
        // still listen during the next, and would be counted in the check after the loop.
        DestroyImmediate(&panel.gameObject());
    }
    EXPECT_EQ(GlobalGameEvents::CallbackCount(Events::LevelLose), 0) << "destroyed panels leave the bus";
}

TEST_F(DefaultLevelMenuTest, TheBannerShowsTheManagersLevelOrKeepsItsText) {
    auto& banner = Build<DefaultLevelNumberPanel>("Banner");
    UIText& label = Make("Label", &banner.transform()).AddComponent<UIText>();
    label.text = "authored";
    banner.levelNumberText = &label.gameObject();
    Show(banner);
    EXPECT_EQ(label.text, "authored") << "no flow manager";

    // The manager has to exist before the second banner wakes, because the number is fetched then.
    Make("Flow").AddComponent<Level>();
    auto& second = Build<DefaultLevelNumberPanel>("Banner2");
    UIText& secondLabel = Make("Label", &second.transform()).AddComponent<UIText>();
    second.levelNumberText = &secondLabel.gameObject();
    Show(second);
    EXPECT_EQ(secondLabel.text, "Level 12");
    // Every {0} is replaced, not just the first. The new format is used by the next
    // SetLevelNumber.
    second.levelNumberFormat = "{0} / {0}";
    second.SetLevelNumber(3);
    EXPECT_EQ(secondLabel.text, "3 / 3");
}

TEST_F(DefaultLevelMenuTest, LoseAndEndPanelsMoveTheGameOn) {
    auto& lose = Build<DefaultLoseLevelPanel>("Lose");
    lose.enableOnStart = false;
    Button& restart = MakeButton("Restart");
    lose.restartLevelButton = &restart;
    Show(lose);
    auto& end = Build<DefaultEndLevelPanel>("End");
    end.enableOnStart = false;
    // Chooses which event the panel sends: with this value it is GoBackToMainMenu.
    end.continueButtonEvent = DefaultEndLevelPanel::EContinueEvent::eGoToMainMenu;
    Button& next = MakeButton("Next");
    end.continueLevelButton = &next;
    Show(end);
    end.OnContinuePressed = [this] { log.push_back("late listener"); };  // after the wake: not bound
    Step();

    GlobalGameEvents::DispatchEvent(Events::LevelLose);
    EXPECT_EQ(lose.CurrentState(), State::eOpenned);
    Step();  // the panel starts, and binds its button, on its first active frame
    restart.Press();
    EXPECT_EQ(Take(), (Lines{"bus LevelRestart"}));

    GlobalGameEvents::DispatchEvent(Events::LevelFinished);
    EXPECT_EQ(end.CurrentState(), State::eOpenned);
    next.Press();
    EXPECT_TRUE(Take().empty()) << "the click itself tells nobody";
    // The continue event is tied to the panel's closing, not to the click, so it appears only now.
    end.ForceClosePanel();
    EXPECT_EQ(Take(), (Lines{"bus GoBackToMainMenu"}));
}

TEST_F(DefaultLevelMenuTest, TheSettingsButtonHidesWhileTheMenuIsOpen) {
    auto& menu = Build<DefaultSettingsMenuPanel>("Settings");
    // The menu is awake but closed, which is the state in which the gear button is shown.
    menu.enableOnStart = false;
    Show(menu);
    auto& button = Build<DefaultSettingsButtonPanel>("Gear");
    Button& gear = MakeButton("GearButton");
    button.settingsButton = &gear;
    button.settingsPanel = &menu;
    Show(button);
    Step();
    // No frame passes between these checks: opening the menu closes the button's panel within the
    // call, and closing the menu brings it back the same way.
    gear.Press();
    EXPECT_EQ(menu.CurrentState(), State::eOpenned);
    EXPECT_EQ(button.CurrentState(), State::eClosed);
    menu.ForceClosePanel();
    EXPECT_EQ(button.CurrentState(), State::eOpenned);
}

TEST_F(DefaultLevelMenuTest, SettingsSwitchesSpeakOnTheBusAndHapticsSpringBackWhenUnavailable) {
    // Support is taken away before the manager is created, so it never sees haptics as available.
    HapticPlugin::SetIsSupported(false);
    Make("Haptics").AddComponent<Quorvel::Mobile::HapticsManager>();
    auto& menu = Build<DefaultSettingsMenuPanel>("Settings");
    auto& music = Make("Music", &menu.transform()).AddComponent<ClickSwitch>();
    auto& haptics = Make("Haptic", &menu.transform()).AddComponent<ClickSwitch>();
    menu.musicToggle = &music;
    menu.hapticsToggle = &haptics;
    // Keeps the haptics switch visible although the feature is missing, so that it can be clicked.
    // The second menu below leaves this at its default and hides the switch.
    menu.disableButtonsOnMissingFeatures = false;
    Show(menu);
    Step();
    music.Click();
    music.Click();
    haptics.Click();
    // The switch starts off, so the first music click means on and the second off. Haptics sends
    // its request and is then set back to off without a SwitchOffHaptics on the bus.
    EXPECT_EQ(Take(), (Lines{"bus SwitchOnMusic", "bus SwitchOffMusic", "bus SwitchOnHaptics"}));
    EXPECT_FALSE(haptics.IsOn()) << "the manager could not switch it on";

    auto& hiding = Build<DefaultSettingsMenuPanel>("Settings2");
    auto& hidden = Make("Haptic2", &hiding.transform()).AddComponent<ClickSwitch>();
    hiding.hapticsToggle = &hidden;
    Show(hiding);
    Step();
    EXPECT_FALSE(hidden.gameObject().activeSelf()) << "a missing feature hides its switch";
}

}  // namespace
}  // namespace Engine::Testing
