/*
 * Start looks up the joystick and the pointer's sprite, and Update then passes each stick reading
 * to Point, which places, fades and hides the pointer around this object. Without a joystick the
 * component switches itself off.
 */
#include "Game/Interface/DirectionDisplay.h"

#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(DirectionDisplay, Engine::Behaviour, "DirectionDisplay")

void DirectionDisplay::Start() {
    touchJoystick = Engine::FindObjectOfType<Quorvel::Mobile::TouchJoystick>();
    if (!touchJoystick) {
        Engine::Console::LogError("Can't find any touchjoystick", this);
        SetEnabled(false);
        return;
    }
    const Engine::Transform* pointer = directionPointingObject.get();
    spriteRenderer = pointer ? pointer->gameObject().GetComponent<Engine::SpriteRenderer>() : nullptr;
    // A missing sprite only costs the fade; the pointer still moves and hides.
    if (!spriteRenderer) {
        Engine::Console::LogWarning("No sprite found of direction pointing object", this);
        fadeNearCenter = false;
    }
}

void DirectionDisplay::Update() {
    if (Quorvel::Mobile::TouchJoystick* stick = touchJoystick.get()) Point(stick->GetAnalogValue());
}

void DirectionDisplay::Point(Engine::Vector2 stick) {
    Engine::Transform* pointer = directionPointingObject.get();
    if (!pointer) return;
    // Without analog every tilt reaches the full range: (0.3, 0.4) becomes (0.6, 0.8). The fade
    // still uses the raw length, here 0.5.
    const Engine::Vector2 v = analog ? stick : stick.normalized();
    pointer->SetPosition(transform().position() + Engine::Vector3{v.x * range, yOffset, v.y * range});
    if (fadeNearCenter)
        if (Engine::SpriteRenderer* sprite = spriteRenderer.get()) sprite->color.a = stick.magnitude();
    if (disapearWhenStill) pointer->gameObject().SetActive(stick != Engine::Vector2::zero());
}
