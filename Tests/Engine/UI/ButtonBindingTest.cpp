/*
 * Loads a menu template from the fixture files, copies it, clicks its button through UIInput and
 * checks which authored calls reach the MenuActions on the copy. A click goes first to listeners
 * added in code and then to the authored calls, which find their methods by name. MenuActions
 * writes down each call it gets, so order and omissions can be read from one list.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Engine/Core/Instantiate.h"
#include "Engine/Resources/Resources.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/UISystem.h"
#include "Tests/Engine/UI/MenuActions.h"
#include "Tests/Engine/UI/UiWorld.h"

namespace Engine::Testing {
namespace {

using UITests::MenuActions;

// The pause menu template: a canvas whose one button ("Settings", 300 x 300 in the middle of the screen)
// has four authored calls on the menu's MenuActions, the third naming a method nobody describes.
class ButtonBindingTest : public UiWorld {
protected:
    void SetUp() override {
        UiWorld::SetUp();
        Resources::SetAssetsRoot(Engine::Testing::FixturesOf("Engine/UI"));
    }

    GameObject& OpenMenu() {
        GameObject* menu = Resources::Load<GameObject>("Menus/PauseMenu");
        EXPECT_NE(menu, nullptr) << "the template file loads";
        // Tests work on a copy, so listeners, flags and extra calls they add do not touch the
        // loaded template.
        return Instantiate(*menu);
    }

    static Button& SettingsButton(GameObject& menu) {
        return *menu.transform().Find("Settings")->gameObject().GetComponent<Button>();
    }

    // A click needs both halves at the same point, the press and then the release.
    void Click() {
        UIInput::PointerDown(centre);
        UIInput::PointerUp(centre);
    }

    const Vector2 centre{540, 960};
};

TEST_F(ButtonBindingTest, AnAuthoredButtonCallsItsMethodsByNameAfterTheCodeListeners) {
    GameObject& menu = OpenMenu();
    auto& actions = *menu.GetComponent<MenuActions>();
    Button& button = SettingsButton(menu);
    button.onClick.Add([&] { actions.calls.push_back("listener"); });

    Click();
    Click();
    EXPECT_EQ(actions.calls,
              (std::vector<std::string>{"listener", "OpenPage:Settings", "SetVolume:50", "Resume", "listener",
                                        "OpenPage:Settings", "SetVolume:50", "Resume"}))
        << "in authored order, on the copy's own component";
    // Two clicks run into the missing method twice, yet one error is logged, and "Resume" after it
    // is still called each time.
    EXPECT_EQ(console().Count(LogType::Error), 1) << "the missing method is reported once";
    EXPECT_TRUE(console().Contains(
        LogType::Error,
        "Button 'Settings' on click calls 'Quit' on MenuActions of 'PauseMenu(Clone)', which "
        "describes no such method"));
}

TEST_F(ButtonBindingTest, AButtonThatCannotBeUsedMakesNoCalls) {
    GameObject& menu = OpenMenu();
    auto& actions = *menu.GetComponent<MenuActions>();
    SettingsButton(menu).interactable = false;
    Click();
    // This is switched back on so that the disabled component is the only thing left to stop the
    // press. Press is called directly, which shows that the check does not depend on the pointer.
    SettingsButton(menu).interactable = true;
    SettingsButton(menu).SetEnabled(false);
    SettingsButton(menu).Press();
    EXPECT_TRUE(actions.calls.empty());
}

TEST_F(ButtonBindingTest, ACallThatDestroysTheMenuEndsTheClick) {
    GameObject& menu = OpenMenu();
    // The reference tests false once its object is destroyed, which is how the test can ask about
    // the menu after it is gone.
    Ref<GameObject> alive(menu);
    Button& button = SettingsButton(menu);
    // The closing call goes in front of the authored ones. One of those names a missing method, so
    // if the click carried on after the menu was destroyed, an error would be logged.
    button.onClickCalls.insert(button.onClickCalls.begin(),
                               AuthoredCall{menu.GetComponent<MenuActions>(), "CloseMenu", {}});
    Click();
    EXPECT_FALSE(alive);
    EXPECT_EQ(console().Count(LogType::Error), 0) << "the calls after it are not made";
}

}  // namespace
}  // namespace Engine::Testing
