#pragma once
// Grows objects in and shrinks them out along authored curves; a shrink removes the object at its end.
// The city's ground markers and frontiers come and go with it.
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Animation/AnimationCurve.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"

class ScaleAnimation : public Engine::Behaviour {
public:
    float scaleUpDuration = 0.f;
    Engine::AnimationCurve scaleUpCurve;
    float scaleDownDuration = 0.f;
    Engine::AnimationCurve scaleDownCurve;
    std::vector<Engine::Ref<Engine::GameObject>> animatedObjects;

    void ScaleUp();
    void Despawn();
    void SetScale(float scale);

private:
    Engine::Routine Scale(const Engine::AnimationCurve& curve, float duration, bool destroy);
    void Play(const Engine::AnimationCurve& curve, float duration, bool destroy);

    Engine::RoutineHandle scaling;

    BOOST_DESCRIBE_CLASS(ScaleAnimation, (Engine::Behaviour),
                         (scaleUpDuration, scaleUpCurve, scaleDownDuration, scaleDownCurve, animatedObjects),
                         (), ())
};
