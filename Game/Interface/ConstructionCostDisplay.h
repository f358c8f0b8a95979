#pragma once
// The cost panel of a construction site. It stands on the site's shared stack of paid units and climbs as
// the stack grows; while the hero stands in the payment zone and the stack is still low, it rises out of
// his way so that he does not hide it.
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Animation/AnimationCurve.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Physics/Collider.h"
#include "Game/City/PlayerTriggerArea.h"
#include "Game/City/ResourceStacker.h"

class ConstructionCostDisplay : public Engine::Behaviour {
public:
    std::vector<float> sizes;  // panel height for 1, 2, 3 ... cost lines
    float animationSpeed = 2.f;
    Engine::AnimationCurve movementCurve;
    float yElevationForPlayerRoom = 3.f;
    float triggerRadius = 1.5f;
    float triggerDeadZonePercent = 25.f;
    Engine::Ref<ResourceStacker> resourceStacker;
    Engine::Ref<PlayerTriggerArea> playerTriggerArea;

    void Update() override { UpdatePosition(); }
    void OnDestroy() override;

    void Initialize(int resourceCount);
    void OnPlayerIn(Engine::Collider& collider);
    void OnPlayerOut(Engine::Collider& collider);
    Engine::Vector3 GetStackedPosition() const;
    Engine::Vector3 GetSpacedPosition(const Engine::Transform& player) const;
    Engine::Vector3 GetDestination() const;
    void UpdatePosition();

    bool PlayerInside() const { return playerInside; }
    Engine::Vector3 OriginalPosition() const { return originalPosition; }

private:
    void Resize(int resourceCount);

    Engine::Ref<ResourceStackingGrid> universalResourceStackingGrid;
    Engine::Ref<Engine::Transform> playerTransform;
    Engine::Vector3 originalPosition{0.f, 0.f, 0.f};
    bool playerInside = false;
    bool initialized = false;

    BOOST_DESCRIBE_CLASS(ConstructionCostDisplay, (Engine::Behaviour),
                         (sizes, animationSpeed, movementCurve, yElevationForPlayerRoom, triggerRadius,
                          triggerDeadZonePercent, resourceStacker, playerTriggerArea),
                         (), ())
};
