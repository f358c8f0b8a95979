#pragma once
// A pivot that sits on the hero and turns about the vertical axis: straight towards the first framed target
// near him, or else smoothly towards the way he faces.
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Physics/Collider.h"
#include "Game/Interface/CameraTarget.h"

class CameraFollowerPivot : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<Engine::GameObject> player;
    float rotationMaxSpeed = 100.f;  // degrees per second
    float smoothTime = 0.1f;
    float combatAwarenessRadius = 10.f;
    int targetsMask = 0;

protected:
    void LateUpdate() override;

private:
    float velocity = 0.f;
    std::vector<Engine::Collider*> overlapScratch;
    std::vector<Engine::Ref<CameraTarget>> targets;

    BOOST_DESCRIBE_CLASS(CameraFollowerPivot, (Engine::Behaviour),
                         (player, rotationMaxSpeed, smoothTime, combatAwarenessRadius, targetsMask), (), ())
};
