#pragma once
// A ground sprite around the hero that points where the joystick points, fading towards the centre and
// hidden while the stick is at rest.
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Rendering/SpriteRenderer.h"
#include "Z_External/QuorvelFramework/Mobile/TouchJoystick.h"

class DirectionDisplay : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> directionPointingObject;
    float range = 2.f;
    float yOffset = 0.01f;
    bool analog = true;
    bool disapearWhenStill = true;
    bool fadeNearCenter = true;

    void Start() override;
    void Update() override;

    // Where the pointer goes for a stick value.
    void Point(Engine::Vector2 stick);

private:
    Engine::Ref<Quorvel::Mobile::TouchJoystick> touchJoystick;
    Engine::Ref<Engine::SpriteRenderer> spriteRenderer;

    BOOST_DESCRIBE_CLASS(DirectionDisplay, (Engine::Behaviour),
                         (directionPointingObject, range, yOffset, analog, disapearWhenStill, fadeNearCenter),
                         (), ())
};
