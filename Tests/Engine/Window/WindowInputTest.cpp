// Window events reach the engine's input as a phone's touches and a keyboard would: the left button is
// finger 0 and the interface's pointer, Alt adds a mirrored second finger, keys drive the axes.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Engine/Core/GameObject.h"
#include "Engine/Input/Input.h"
#include "Engine/Rendering/Screen.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/Window/WindowInput.h"
#include "Tests/Testing/World.h"

namespace {

using namespace Engine;

// The coordinates are SDL's: window pixels with y growing downwards. Fields that are not set stay
// zero.
SDL_Event MouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Sets just the absolute position. SDL's relative fields stay zero, so the movement a test expects
// has to come from the difference between two positions.
SDL_Event MouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// The key is known by its keycode alone. The scancode and the modifier state stay zero, so Alt has
// to be fed as a key event of its own.
SDL_Event Key(bool down, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

// The two numbers are the new width and height for a size change; losing the focus needs neither.
SDL_Event WindowEvent(Uint8 which, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
}

class WindowInputTest : public Testing::World {
protected:
    // The expected positions are worked out for a height of 720, where window row y becomes 719 -
    // y: row 0 is 719 and row 719 is 0.
    void SetUp() override {
        World::SetUp();
        Screen::SetResolution(1280, 720, false);
    }
    // Drops the result of Handle; tests that care whether an event was taken call Handle
    // themselves.
    void Feed(const SDL_Event& e) { input.Handle(e); }
    // Null when no current touch has this id. The tests look a finger up again after a step, since
    // its phase and position belong to one frame.
    const Touch* Finger(int id) const {
        for (const Touch& t : Input::touches())
            if (t.fingerId == id) return &t;
        return nullptr;
    }
    WindowInput input;
};

TEST_F(WindowInputTest, TheLeftButtonIsFingerZeroAndTheMouseWithTheScreenYUp) {
    // Window row 50 becomes 720 - 1 - 50 = 669.
    Feed(MouseButton(true, 100, 50));
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    const Touch* finger = Finger(WindowInput::kPointerFinger);
    ASSERT_NE(finger, nullptr);
    EXPECT_EQ(finger->phase, TouchPhase::Began);
    EXPECT_EQ(finger->position, (Vector2{100, 669}));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), (Vector3{100, 669, 0}));

    // Going up the window from row 50 to row 20 raises y from 669 to 699, so the delta is +30 in y
    // and 60 in x.
    Feed(MouseMotion(160, 20));
    Step();
    finger = Finger(WindowInput::kPointerFinger);
    ASSERT_NE(finger, nullptr);
    EXPECT_EQ(finger->phase, TouchPhase::Moved);
    EXPECT_EQ(finger->deltaPosition, (Vector2{60, 30}));

    Feed(MouseButton(false, 160, 20));
    Step();
    finger = Finger(WindowInput::kPointerFinger);
    ASSERT_NE(finger, nullptr);
    EXPECT_EQ(finger->phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // A lifted finger is still reported for one frame as Ended; it takes this further step to
    // leave the list.
    Step();
    EXPECT_EQ(Input::touchCount(), 0);

    // A motion with no button held moves the mouse only; other buttons are the mouse's alone.
    Feed(MouseMotion(10, 10));
    // SDL numbers the right button 3 and the middle one 2, while the engine's right button is 1,
    // so the number cannot just be lowered by one.
    Feed(MouseButton(true, 10, 10, SDL_BUTTON_RIGHT));
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_EQ(console().Messages(LogType::Warning), std::vector<std::string>{});
}

TEST_F(WindowInputTest, AltWhileTheButtonIsHeldAddsASecondFingerMirroredThroughTheCentreToPinch) {
    Feed(MouseButton(true, 400, 300));
    Feed(Key(true, SDLK_LALT));
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    const Touch* pinch = Finger(WindowInput::kPinchFinger);
    ASSERT_NE(pinch, nullptr);
    EXPECT_EQ(pinch->position, (Vector2{880, 301}));  // (640, 360) * 2 - (400, 419)

    // Dragging away from the centre spreads the two fingers.
    const float before = (Finger(0)->position - pinch->position).magnitude();
    // The pointer is now at (300, 469) and its mirror at (1280 - 300, 720 - 469) = (980, 251). The
    // distance between them grows from about 494 to about 714.
    Feed(MouseMotion(300, 250));
    Step();
    pinch = Finger(WindowInput::kPinchFinger);
    ASSERT_NE(pinch, nullptr);
    EXPECT_EQ(pinch->position, (Vector2{980, 251}));
    EXPECT_GT((Finger(0)->position - pinch->position).magnitude(), before);

    // Letting go of Alt lifts the second finger; the first stays down.
    Feed(Key(false, SDLK_LALT));
    Step();
    EXPECT_EQ(Finger(WindowInput::kPinchFinger)->phase, TouchPhase::Ended);
    EXPECT_TRUE(Finger(WindowInput::kPointerFinger)->isDown());
    // Alt with no button held adds no finger.
    Feed(MouseButton(false, 300, 250));
    Feed(Key(true, SDLK_RALT));
    // The first step reports the lifted finger as Ended and the second clears it, so a count of
    // zero also shows that the right Alt added none.
    Step(2);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(console().Messages(LogType::Warning), std::vector<std::string>{});
}

TEST_F(WindowInputTest, KeysDriveTheEnginesKeysAndAxes) {
    // The axis is null for keys that drive none, and the value is then not looked at.
    struct Case {
        SDL_Keycode key;
        KeyCode engineKey;
        const char* axis;
        float value;
    };
    const Case cases[] = {
        {SDLK_w, KeyCode::W, "Vertical", 1.f},
        {SDLK_s, KeyCode::S, "Vertical", -1.f},
        {SDLK_a, KeyCode::A, "Horizontal", -1.f},
        {SDLK_d, KeyCode::D, "Horizontal", 1.f},
        {SDLK_UP, KeyCode::UpArrow, "Vertical", 1.f},
        {SDLK_DOWN, KeyCode::DownArrow, "Vertical", -1.f},
        {SDLK_LEFT, KeyCode::LeftArrow, "Horizontal", -1.f},
        {SDLK_RIGHT, KeyCode::RightArrow, "Horizontal", 1.f},
        {SDLK_SPACE, KeyCode::Space, nullptr, 0.f},
        {SDLK_ESCAPE, KeyCode::Escape, nullptr, 0.f},
        {SDLK_LSHIFT, KeyCode::LeftShift, nullptr, 0.f},
        {SDLK_7, KeyCode::Alpha7, nullptr, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.key));
        // Handle returns true when the event changed something. The repeat comes before the step,
        // so the frame still sees a single press.
        EXPECT_TRUE(input.Handle(Key(true, c.key)));
        EXPECT_FALSE(input.Handle(Key(true, c.key, true)));  // a key repeat changes nothing
        Step();
        EXPECT_TRUE(Input::GetKeyDown(c.engineKey));
        if (c.axis) {
            EXPECT_EQ(Input::GetAxisRaw(c.axis), c.value);
        }
        // Each key is let go before the next case. Several share an axis, and a W still held would
        // spoil the value expected of S.
        Feed(Key(false, c.key));
        Step();
        EXPECT_TRUE(Input::GetKeyUp(c.engineKey));
        if (c.axis) {
            EXPECT_EQ(Input::GetAxisRaw(c.axis), 0.f);
        }
    }
    EXPECT_FALSE(input.Handle(Key(true, SDLK_F1)));  // no such engine key
}

TEST_F(WindowInputTest, LosingFocusLetsGoOfEverythingHeldAndAResizeIsTheNewScreen) {
    Feed(MouseButton(true, 10, 10));
    Feed(Key(true, SDLK_LALT));
    Feed(Key(true, SDLK_w));
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    Feed(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    Step();
    // The two fingers end differently: the pointer's is cancelled, while the mirrored one gets the
    // same Ended as when Alt is let go.
    EXPECT_EQ(Finger(WindowInput::kPointerFinger)->phase, TouchPhase::Canceled);
    EXPECT_EQ(Finger(WindowInput::kPinchFinger)->phase, TouchPhase::Ended);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.f);
    // The button's own release after the focus came back finds nothing held and says nothing.
    Feed(MouseButton(false, 10, 10));
    Step();
    EXPECT_EQ(console().Messages(LogType::Warning), std::vector<std::string>{});

    // The new size holds as soon as the event is handled, with no step between, so the next press
    // is already flipped with it: 600 - 1 - 0 = 599.
    Feed(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600));
    EXPECT_EQ(Screen::width(), 800);
    EXPECT_EQ(Screen::height(), 600);
    Feed(MouseButton(true, 0, 0));
    Step();
    EXPECT_EQ(Finger(WindowInput::kPointerFinger)->position, (Vector2{0, 599}));  // the new top row
}

TEST_F(WindowInputTest, AClickReachesTheButtonUnderThePointerThroughTheInterfacesRouting) {
    GameObject& canvasObject = Make("Canvas");
    canvasObject.AddComponent<Canvas>();
    GameObject& buttonObject = Make("Button", &canvasObject.transform());
    // With anchors and pivot at zero the rectangle starts at the canvas's bottom-left corner and
    // covers x from 0 to 200 and y from 0 to 100.
    auto& rect = RequireRectTransform(buttonObject.AddComponent<Image>());
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.pivot = {0, 0};
    rect.sizeDelta = {200, 100};  // the bottom-left 200 x 100 pixels
    auto& button = buttonObject.AddComponent<Button>();
    int clicks = 0;
    button.onClick.Add([&clicks] { ++clicks; });
    Step();

    struct Case {
        int x, y;  // window pixels, y down
        int clicks;
    };
    // With y flipped the presses are at (50, 19) and (199, 98), both inside, the second close to
    // the top-right corner; then (50, 219), above the button, and (300, 19), to its right.
    for (const Case c : {Case{50, 700, 1}, Case{199, 621, 1}, Case{50, 500, 0}, Case{300, 700, 0}}) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        clicks = 0;
        Feed(MouseButton(true, c.x, c.y));
        Step();
        Feed(MouseButton(false, c.x, c.y));
        // The second step lets the ended touch leave the list before the next case presses again.
        Step(2);
        EXPECT_EQ(clicks, c.clicks);
    }
}

}  // namespace
