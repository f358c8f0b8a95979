#pragma once
// The spinning marker under the targeted opponent. It keeps its own world turn, so the opponent's turning
// does not carry it along, and it pulses each time it is switched on.
#include <boost/describe.hpp>

#include "Engine/Animation/AnimationCurve.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Quaternion.h"

class EnemyTargetDisplay : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> target;
    float rotationSpeedWhenActive = 1.f;  // degrees per second
    Engine::AnimationCurve activatePulseScale;
    float activatePulseDuration = 0.f;

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine Pulse();
    void SetTargetScale(float scale);

    Engine::Quaternion currentWorldRotation = Engine::Quaternion::identity();
    Engine::RoutineHandle pulse;

    BOOST_DESCRIBE_CLASS(EnemyTargetDisplay, (Engine::Behaviour),
                         (target, rotationSpeedWhenActive, activatePulseScale, activatePulseDuration), (), ())
};
