/*
 * Drives panels through opening, closing, waking and propagation, and checks their states, the
 * values their transitions write and the exact order of their events. Panels are set up on
 * inactive objects, so that components, flags and listeners are ready before anything wakes them.
 * The protected hooks and the public events write into one shared list, which a test drains
 * between phases so that each comparison covers only what happened since the last one. Frames last
 * a quarter second, which turns every expected value into a simple fraction of a transition's
 * duration.
 */
#include "Z_External/QuorvelFramework/UI/Panels/Panel.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Engine/Core/Time.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/UI/Panels/PanelTransitionKinds.h"

namespace Engine::Testing {
namespace {

using Quorvel::UI::Panel;
using Quorvel::UI::PanelTransition;
using Quorvel::UI::PanelTransitionAlphaBlending;
using Quorvel::UI::PanelTransitionPosition;
using State = Panel::EPanelState;
using Lines = std::vector<std::string>;

// Exposes the immediate close the derived menus use, and records the hooks.
class TestPanel : public Panel {
public:
    // Passes the three flags on unchanged. Unlike ForceClosePanel, which leaves the panel in
    // eClosing while transitions run, this has the panel in eClosed by the time it returns.
    void Close(bool executeTransition, bool triggerEvents, bool propagate) {
        DisablePanel(executeTransition, triggerEvents, propagate);
    }
    // Not owned. While it is null the hooks record nothing, so a panel built without MakePanel
    // shows its events but no OnOpen or OnClose lines.
    std::vector<std::string>* log = nullptr;

protected:
    void OnOpen() override { Note("OnOpen"); }
    void OnClose() override { Note("OnClose"); }

private:
    // Uses the same "name.what" form as the callbacks in Listen, so that hooks and events can be
    // compared as one ordered sequence.
    void Note(const std::string& what) {
        if (log) log->push_back(gameObject().name() + "." + what);
    }
};

// Frames of a quarter second: a one-second alpha fade takes four steps, a half-second slide two.
class PanelTest : public World {
protected:
    // A quarter is exact in binary floating point, so four frames add up to exactly one second
    // with no rounding left over.
    static constexpr float kDt = 0.25f;

    // A panel built on an inactive object, so that it wakes with every component in place when activated.
    TestPanel& MakePanel(const std::string& name, bool startActive, bool withTransitions = true) {
        GameObject& object = Make(name);
        object.SetActive(false);
        object.AddComponent<RectTransform>();
        Image& image = object.AddComponent<Image>();
        auto& panel = object.AddComponent<TestPanel>();
        panel.log = &events;
        // The fade keeps its default duration and alpha range, while the slide is cut to half a
        // second. The slide therefore rests from the second frame on, and the fade alone decides
        // that the panel is finished on the fourth.
        if (withTransitions) {
            auto& fade = object.AddComponent<PanelTransitionAlphaBlending>();
            fade.images = {&image};
            auto& slide = object.AddComponent<PanelTransitionPosition>();
            slide.animationDuration = 0.5f;
            slide.closedPos = {-100.f, 0.f};
            slide.openPos = {0.f, 0.f};
        }
        // Must come before the activation below, or events raised during the wake would be missed.
        Listen(panel);
        if (startActive) object.SetActive(true);
        return panel;
    }
    // The name is copied into each callback because the local is gone when the events fire. The
    // callbacks also hold the fixture, so it has to outlive any event the panel raises.
    void Listen(Panel& panel) {
        const std::string name = panel.gameObject().name();
        panel.OnPanelStartOpen.Add([this, name] { events.push_back(name + ".StartOpen"); });
        panel.OnPanelOpen.Add([this, name] { events.push_back(name + ".Open"); });
        panel.OnPanelStartClose.Add([this, name] { events.push_back(name + ".StartClose"); });
        panel.OnPanelClose.Add([this, name] { events.push_back(name + ".Close"); });
        panel.OnCloseButtonPressed.Add([this, name] { events.push_back(name + ".CloseButton"); });
    }
    // Needs an Image on the panel's object. MakePanel adds one, but the hand-built panels in
    // WakeRules have none and must not be passed here.
    static float Alpha(Panel& panel) { return panel.gameObject().GetComponent<Image>()->color.a; }
    static float X(Panel& panel) {
        return panel.gameObject().GetComponent<RectTransform>()->anchoredPosition.x;
    }
    // Returns the recorded lines and leaves the list empty in one step. Some tests call it just to
    // throw away what the setup recorded.
    Lines Take() { return std::exchange(events, {}); }
    void Frame(int n = 1) { Step(n, kDt); }

    std::vector<std::string> events;
};

// Walks one full cycle. The request itself puts the closed look in place (alpha 0, x -100) before
// any frame has run, so the first row of the table is already one step in.
TEST_F(PanelTest, OpeningAndClosingFollowTheFrameTable) {
    TestPanel& panel = MakePanel("Menu", false);
    panel.Open();
    EXPECT_EQ(panel.CurrentState(), State::eOpenning);
    EXPECT_TRUE(panel.gameObject().activeSelf());
    EXPECT_EQ(Take(), (Lines{"Menu.StartOpen"}));
    EXPECT_FLOAT_EQ(Alpha(panel), 0.f);
    EXPECT_FLOAT_EQ(X(panel), -100.f);

    // Expected look after one more frame. Alpha gains 0.25 per frame; x gains 100 * 0.25 / 0.5 =
    // 50 per frame and stops at 0 after two, while the state waits for the slower fade.
    struct Row {
        float alpha, x;
        State state;
    };
    const Row opening[] = {{0.25f, -50.f, State::eOpenning},
                           {0.5f, 0.f, State::eOpenning},
                           {0.75f, 0.f, State::eOpenning},
                           {1.f, 0.f, State::eOpenned}};
    for (const Row& row : opening) {
        Frame();
        EXPECT_FLOAT_EQ(Alpha(panel), row.alpha);
        EXPECT_FLOAT_EQ(X(panel), row.x);
        EXPECT_EQ(panel.CurrentState(), row.state);
    }
    // The hook runs before the public event, and neither comes until the last transition is done.
    EXPECT_EQ(Take(), (Lines{"Menu.OnOpen", "Menu.Open"}));

    panel.ForceClosePanel();
    EXPECT_EQ(panel.CurrentState(), State::eClosing);
    EXPECT_EQ(Take(), (Lines{"Menu.StartClose"}));
    // Three quarters of the fade back: 1 - 3 * 0.25 = 0.25, so the panel has one frame still to
    // go.
    Frame(3);
    EXPECT_FLOAT_EQ(Alpha(panel), 0.25f);
    EXPECT_EQ(panel.CurrentState(), State::eClosing);
    Frame();
    EXPECT_EQ(panel.CurrentState(), State::eClosed);
    EXPECT_FALSE(panel.gameObject().activeSelf()) << "disableWhenClosed";
    // Every transition leaves its opened value behind when the panel's transitions end.
    EXPECT_FLOAT_EQ(Alpha(panel), 1.f);
    EXPECT_FLOAT_EQ(X(panel), 0.f);
    EXPECT_EQ(Take(), (Lines{"Menu.OnClose", "Menu.Close"}));
}

// Covers the default flags, where a close that arrives during an opening is remembered. The
// opening still runs its full four frames, then the close starts within that same last frame.
TEST_F(PanelTest, ACloseDuringOpeningIsHeldBackThenDeliveredWithPropagation) {
    TestPanel& panel = MakePanel("Menu", false);
    TestPanel& other = MakePanel("Other", true, false);
    panel.propagateCloseEventToPanels = {&other};
    Take();
    panel.Open();
    Frame();
    panel.ForceCloseOnlyThis();  // asks for no propagation, yet the held-back close propagates
    EXPECT_EQ(panel.CurrentState(), State::eOpenning);
    Frame(3);
    // Other has no transitions, so it goes through its whole close inside Menu's delivery, while
    // Menu has only started its own.
    EXPECT_EQ(Take(), (Lines{"Menu.StartOpen", "Menu.OnOpen", "Menu.Open", "Menu.StartClose",
                             "Other.StartClose", "Other.OnClose", "Other.Close"}));
    EXPECT_EQ(panel.CurrentState(), State::eClosing);
    EXPECT_EQ(other.CurrentState(), State::eClosed);
    // The held-back close needs its own four frames, counted from the end of the opening and not
    // from the request.
    Frame(4);
    EXPECT_EQ(panel.CurrentState(), State::eClosed);
}

// Two panels run side by side on the same frames with one flag changed on each, so that the same
// close request shows both outcomes.
TEST_F(PanelTest, ACloseDuringOpeningIsDroppedOrInterruptsAsFlagged) {
    TestPanel& dropping = MakePanel("Dropping", false);
    dropping.enableRegisterCloseDuringOpening = false;
    TestPanel& interrupting = MakePanel("Interrupting", false);
    interrupting.interruptOpenningWhenClosed = true;
    dropping.Open();
    interrupting.Open();
    // Both fades are now at 0.5. The interrupted one does not fade back from there but jumps to 1,
    // so its close takes the full four frames: still closing after two, closed after four.
    Frame(2);
    dropping.ForceClosePanel();
    interrupting.ForceClosePanel();
    EXPECT_EQ(dropping.CurrentState(), State::eOpenning);
    EXPECT_EQ(interrupting.CurrentState(), State::eClosing);
    EXPECT_FLOAT_EQ(Alpha(interrupting), 1.f) << "the close restarts from its own start value";
    Frame(2);
    EXPECT_EQ(dropping.CurrentState(), State::eOpenned);
    EXPECT_EQ(interrupting.CurrentState(), State::eClosing);
    Frame(2);
    EXPECT_EQ(dropping.CurrentState(), State::eOpenned);
    EXPECT_EQ(interrupting.CurrentState(), State::eClosed);
}

TEST_F(PanelTest, TimeScaleZeroFreezesTheTransitions) {
    TestPanel& panel = MakePanel("Menu", false);
    panel.Open();
    Frame();
    Time::SetTimeScale(0.f);
    // Ten frames would be 2.5 seconds, far more than the opening needs, so a transition that
    // ignored the time scale would be finished by now.
    Frame(10);
    EXPECT_EQ(panel.CurrentState(), State::eOpenning);
    EXPECT_FLOAT_EQ(Alpha(panel), 0.25f);
    // The scale is static and not tied to this panel. With it back at 1, the remaining 0.75
    // seconds take three frames.
    Time::SetTimeScale(1.f);
    Frame(3);
    EXPECT_EQ(panel.CurrentState(), State::eOpenned);
}

// An immediate close skips eClosing, so Menu raises no StartClose. The panel it propagates to gets
// an ordinary close request and does raise one.
TEST_F(PanelTest, DisablePanelMidTransitionClosesAtOnce) {
    TestPanel& panel = MakePanel("Menu", false);
    TestPanel& other = MakePanel("Other", true, false);
    panel.propagateCloseEventToPanels = {&other};
    panel.Open();
    Frame();
    Take();
    panel.Close(true, true, true);
    EXPECT_EQ(panel.CurrentState(), State::eClosed);
    EXPECT_FALSE(panel.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(Alpha(panel), 1.f) << "the transitions' finished look";
    EXPECT_EQ(Take(),
              (Lines{"Menu.OnClose", "Menu.Close", "Other.StartClose", "Other.OnClose", "Other.Close"}));

    panel.Close(true, true, true);
    EXPECT_TRUE(Take().empty()) << "already closed";
    panel.Open();  // the interrupted fade starts again from the beginning
    EXPECT_EQ(panel.CurrentState(), State::eOpenning);
    EXPECT_FLOAT_EQ(Alpha(panel), 0.f);
    Frame(4);
    EXPECT_EQ(panel.CurrentState(), State::eOpenned);
}

// Sends each request in a state that cannot take it: close while spawning, open while opening,
// opened or closing, and close while closing. Dropped requests are not queued, so the list ends
// with a single open and a single close.
TEST_F(PanelTest, RequestsInTheWrongStateAreDropped) {
    TestPanel& panel = MakePanel("Menu", false);
    panel.ForceClosePanel();
    EXPECT_EQ(panel.CurrentState(), State::eSpawning) << "a close request does not initialise the panel";
    panel.Open();
    panel.Open();
    panel.OpenOnlyThis();
    Frame(4);
    panel.Open();
    panel.ForceClosePanel();
    panel.Open();  // while closing
    panel.ForceClosePanel();
    Frame(4);
    EXPECT_EQ(Take(), (Lines{"Menu.StartOpen", "Menu.OnOpen", "Menu.Open", "Menu.StartClose", "Menu.OnClose",
                             "Menu.Close"}));
}

TEST_F(PanelTest, WakeRules) {
    // With default flags a panel that wakes is opened at once and tells no one.
    TestPanel& plain = MakePanel("Plain", true);
    EXPECT_EQ(plain.CurrentState(), State::eOpenned);
    EXPECT_TRUE(Take().empty());

    GameObject& hidden = Make("Hidden");
    hidden.SetActive(false);
    auto& hiddenPanel = hidden.AddComponent<TestPanel>();
    // Set while the object is inactive, because the wake is what acts on it: the activation below
    // ends with the panel switching its own object off again.
    hiddenPanel.enableOnStart = false;
    hidden.SetActive(true);
    EXPECT_FALSE(hidden.activeSelf());
    EXPECT_EQ(hiddenPanel.CurrentState(), State::eClosed);

    GameObject& intro = Make("Intro");
    intro.SetActive(false);
    auto& introPanel = intro.AddComponent<TestPanel>();
    introPanel.playTransitionOnStart = true;
    Listen(introPanel);
    intro.SetActive(true);
    EXPECT_EQ(introPanel.CurrentState(), State::eOpenned) << "no transitions: opens within the request";
    // The wake goes through a real open request here, so the events fire. There is no OnOpen line
    // because this panel's log was never set.
    EXPECT_EQ(Take(), (Lines{"Intro.StartOpen", "Intro.Open"}));
}

// An open request on a panel that has not woken: activating its object wakes it inside the request, and
// the wake must not open it a second time.
TEST_F(PanelTest, AnOpenRequestBeforeTheWakeOpensOnce) {
    TestPanel& panel = MakePanel("Menu", false);
    panel.Open();
    EXPECT_EQ(Take(), (Lines{"Menu.StartOpen"}));
    Frame(4);
    EXPECT_EQ(panel.CurrentState(), State::eOpenned);
    EXPECT_EQ(Take(), (Lines{"Menu.OnOpen", "Menu.Open"}));
}

TEST_F(PanelTest, PropagationBeforeOrAfterTheTransitions) {
    // Each pass builds a new pair of panels, so the second starts from unwoken panels again.
    for (auto when : {Panel::EPropagateTime::eBeforeTransitions, Panel::EPropagateTime::eAfterTransitions}) {
        SCOPED_TRACE(static_cast<int>(when));
        TestPanel& panel = MakePanel("Menu", false);
        TestPanel& other = MakePanel("Other", false, false);
        panel.propagateOpenEventToPanels = {&other};
        panel.propagateOpenEventToPanelsTime = when;
        Panel* seenCaller = nullptr;
        // The caller has to be read inside the event, since it is null again once the delivery is
        // over.
        other.OnPanelStartOpen.Add([&] { seenCaller = other.EventCaller(); });
        panel.Open();
        const bool before = when == Panel::EPropagateTime::eBeforeTransitions;
        // Other has no transitions and opens as soon as it is told. When told before the
        // transitions it is open when Open returns; when told after them it has to wait for Menu's
        // fourth frame.
        EXPECT_EQ(other.CurrentState() == State::eOpenned, before);
        Frame(4);
        EXPECT_EQ(other.CurrentState(), State::eOpenned);
        EXPECT_EQ(seenCaller, &panel);
        EXPECT_EQ(other.EventCaller(), nullptr) << "only during the delivery";
        panel.ForceCloseOnlyThis();
        Frame(4);
        EXPECT_EQ(other.CurrentState(), State::eOpenned) << "a request without propagation stays here";
        Take();
    }
}

// A has finished closing before B starts. When B passes the close back, A is already closed and
// the request is dropped, so each panel appears once.
TEST_F(PanelTest, PanelsThatPropagateToEachOtherDoNotLoop) {
    TestPanel& a = MakePanel("A", true, false);
    TestPanel& b = MakePanel("B", true, false);
    a.propagateCloseEventToPanels = {&b};
    b.propagateCloseEventToPanels = {&a};
    Take();
    a.ForceClosePanel();
    EXPECT_EQ(Take(),
              (Lines{"A.StartClose", "A.OnClose", "A.Close", "B.StartClose", "B.OnClose", "B.Close"}));
}

TEST_F(PanelTest, ControlsAreOffDuringTransitionsAndAllOnAfter) {
    TestPanel& panel = MakePanel("Menu", false);
    panel.disableInteractionDuringTransition = true;
    // The buttons are children of the panel's object and belong to the controls it switches,
    // whether or not they are its closeButton.
    GameObject& ok = Make("Ok", &panel.transform());
    Button& okButton = ok.AddComponent<Button>();
    GameObject& back = Make("Back", &panel.transform());
    Button& backButton = back.AddComponent<Button>();
    backButton.interactable = false;
    panel.closeButton = &okButton;
    panel.Open();
    EXPECT_FALSE(okButton.interactable);
    Frame(4);
    EXPECT_TRUE(okButton.interactable);
    EXPECT_TRUE(backButton.interactable) << "switched on at the end even though it was off before";

    Take();
    // The press is announced first, then treated as a close request. That starts a transition, so
    // the button that was pressed is switched off too.
    okButton.Press();
    EXPECT_EQ(Take(), (Lines{"Menu.CloseButton", "Menu.StartClose"}));
    EXPECT_FALSE(okButton.interactable);
}

// The result is the maximum and not the sum: 1 with a fade of 1 and a slide of 0.5, then 3 once
// the slide is the longer. It can be asked before the panel has woken, and no transitions give 0.
TEST_F(PanelTest, TransitionTimeIsTheLongestDurationInThatDirection) {
    TestPanel& panel = MakePanel("Menu", false);
    EXPECT_FLOAT_EQ(panel.GetTransitionTime(PanelTransition::ETransitionType::eOpen), 1.f);
    panel.gameObject().GetComponent<PanelTransitionPosition>()->animationDuration = 3.f;
    panel.Open();
    EXPECT_FLOAT_EQ(panel.GetTransitionTime(PanelTransition::ETransitionType::eClose), 3.f);
    TestPanel& bare = MakePanel("Bare", false, false);
    EXPECT_FLOAT_EQ(bare.GetTransitionTime(PanelTransition::ETransitionType::eOpen), 0.f);
}

}  // namespace
}  // namespace Engine::Testing
