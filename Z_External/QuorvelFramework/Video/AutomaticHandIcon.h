#pragma once
// A hand cursor for recording videos: it trails the mouse pointer at a limited speed, plays animator
// triggers when the finger (or left button) goes down and up, and fades, freezes or locks to one axis on
// keyboard keys. It removes itself when it starts, so a scene that holds it does not keep the cursor.
#include <cstdint>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/Transform.h"
#include "Engine/Input/KeyCode.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"

namespace Quorvel::Video {

class AutomaticHandIcon : public Engine::Behaviour {
public:
    enum class ECurrentState : int32_t { eReleased = 0, ePressed = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(ECurrentState, eReleased, ePressed)
    enum class EInputEvent : int32_t { eOnTouch = 0, eOnRelease = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(EInputEvent, eOnTouch, eOnRelease)

    struct HandIconAnimationEvent {
        enum class EEventType : int32_t { eEnableTrigger = 0, eDisableTrigger = 1 };
        BOOST_DESCRIBE_NESTED_ENUM(EEventType, eEnableTrigger, eDisableTrigger)

        EInputEvent inputEvent = EInputEvent::eOnTouch;
        EEventType eventType = EEventType::eEnableTrigger;
        std::string animationTrigger;

        BOOST_DESCRIBE_CLASS(HandIconAnimationEvent, (), (inputEvent, eventType, animationTrigger), (), ())
    };

    // Authored.
    bool processEventsWhenHidden = true;
    std::vector<HandIconAnimationEvent> animationEvents;
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::Image> handImage;
    float maxAlpha = 1.f;
    bool isStatic = false;
    Engine::Ref<Engine::Canvas> globalCanvas;                // not used
    Engine::Ref<Engine::RectTransform> canvasRectTransform;  // not used
    Engine::Ref<Engine::Transform> targettedObject;          // moved in screen pixels
    Engine::Vector2 maxSpeed{1.f, 1.f};                      // pixels per frame on each axis
    bool infiniteSpeedWhenHidden = true;
    ECurrentState currentState = ECurrentState::eReleased;
    bool startHidden = false;  // not used
    float fadeTime = 0.2f;
    Engine::KeyCode fadeInOutShortcut = Engine::KeyCode::A;
    Engine::KeyCode lockUnlockShortcut = Engine::KeyCode::S;
    Engine::KeyCode lockOnXAxis = Engine::KeyCode::Q;
    Engine::KeyCode lockOnYAxis = Engine::KeyCode::D;
    bool lockOnScreen = true;
    Engine::Vector2 screenAnchorsMin{100.f, 100.f};  // left and bottom margins, pixels
    Engine::Vector2 screenAnchorsMax{100.f, 100.f};  // right and top margins, pixels
    Engine::Vector2 lockAxis{1.f, 1.f};              // per-axis follow factor, 1 or 0

    bool IsHidden() const { return isHidden; }
    Engine::Camera* MainCam();

    void SwitchHiddenState();
    void Show();
    void Hide();
    void SetHandIconAlpha(float alpha);

    void Start() override;
    void Update() override;

protected:
    void UpdateCursor();
    void ProcessInput();
    void ProcessEvent(const HandIconAnimationEvent& event);

private:
    Engine::Routine Fade(float from, float to, bool endHidden);

    bool isHidden = false;
    Engine::Ref<Engine::Camera> mainCam;

    BOOST_DESCRIBE_CLASS(AutomaticHandIcon, (Engine::Behaviour),
                         (processEventsWhenHidden, animationEvents, animator, handImage, maxAlpha, isStatic,
                          globalCanvas, canvasRectTransform, targettedObject, maxSpeed,
                          infiniteSpeedWhenHidden, currentState, startHidden, fadeTime, fadeInOutShortcut,
                          lockUnlockShortcut, lockOnXAxis, lockOnYAxis, lockOnScreen, screenAnchorsMin,
                          screenAnchorsMax, lockAxis),
                         (), ())
};

}  // namespace Quorvel::Video
