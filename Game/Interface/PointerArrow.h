#pragma once
// A floating arrow that spins and bobs over a place: battles put one over their goal, the tutorial's quest
// marker uses one.
#include <boost/describe.hpp>

#include "Engine/Animation/AnimationCurve.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Transform.h"

class PointerArrow : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> arrowModelPivot;
    float rotationSpeed = 100.f;  // degrees per second
    Engine::AnimationCurve yMovement;
    float yMovementAmplitude = 0.5f;
    float yOffset = 5.f;
    float yMovementSpeed = 10.f;

    float ArrowOffset() const { return yOffset; }
    void SetArrowOffset(float value);

    void Start() override;
    void Update() override;

    // 0 to 1 and back once every two units of `time`.
    static float PingPong01(float time);

private:
    float startingY = 0.f;

    BOOST_DESCRIBE_CLASS(PointerArrow, (Engine::Behaviour),
                         (arrowModelPivot, rotationSpeed, yMovement, yMovementAmplitude, yOffset,
                          yMovementSpeed),
                         (), ())
};
