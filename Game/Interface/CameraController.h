#pragma once
// The gameplay camera rig. After the frame's updates it eases the camera to a point behind and above the
// follow position: ahead of the hero where he faces and walks, or, while opponents near him fight, the
// weighted centre of the hero and those opponents. It backs away further during battles, scales the
// distance with the hero's speed otherwise, and snaps onto its rest offset when the hero respawns or
// teleports (the smoothing velocity is kept across a snap). Runs before the indicators and billboards,
// which read the camera's pose of the frame.
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Animation/AnimationCurve.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Physics/Collider.h"
#include "Game/Characters/BattleManager.h"
#include "Game/Characters/PlayerCharacter.h"
#include "Game/Interface/CameraTarget.h"

class CameraController : public Engine::Behaviour {
public:
    static constexpr int kExecutionOrder = -20;

    // Authored.
    Engine::Ref<PlayerCharacter> player;
    Engine::Vector3 offsetPosition = Engine::Vector3::zero();
    Engine::Vector3 offsetRotation = Engine::Vector3::zero();  // Euler degrees
    float defaultFrontDistance = 2.f;
    float frontOffsetXFactor = 1.f;
    float frontOffsetNegativeZFactor = 1.f;
    float smoothTime = 0.25f;
    float maxFollowSpeed = 0.f;
    float frontOffsetCombat = 2.f;                 // not used
    float frontOffsetCombatXFactor = 1.f;          // not used
    float frontOffsetCombatZNegativeFactor = 1.f;  // not used
    float combatAwarenessRadius = 5.f;
    float movementXThreshold = 1.f;  // not used
    int playerWeight = 1;
    bool fixedPlayerWeight = false;
    int targetsMask = 0;
    float movementDistance = 2.f;
    float battleDistance = 4.f;
    Engine::AnimationCurve movementDistanceScalingCurve;
    float positionOffsetIntensity = 1.f;
    float positionOffsetXFactor = 1.2f;
    float positionOffsetZNegativeFactor = 1.f;
    float positionOffsetSmoothTime = 0.3f;  // not used

    int ExecutionOrder() const override { return kExecutionOrder; }

    // Puts the camera on hero + offsetPosition with the offset rotation (nothing without a hero).
    void Snap();
    // The editor's hook after an edit of the values.
    void OnValidate() { Snap(); }

    // The battle managers' handlers: the extra distance in force.
    void BattleStart(Battle&) { distanceOffset = battleDistance; }
    void BattleEnd(Battle&) { distanceOffset = movementDistance; }
    void BattleWin(Battle&) { distanceOffset = movementDistance; }

    const std::vector<Engine::Ref<CameraTarget>>& CurrentTargets() const { return currentTargets; }
    const Engine::Vector3& FollowPosition() const { return followPosition; }
    const Engine::Vector3& MovementOffset() const { return movementOffset; }
    const Engine::Vector3& Velocity() const { return velocity; }
    float DefaultCameraDistance() const { return defaultCameraDistance; }
    float DistanceOffset() const { return distanceOffset; }

    void GetTargets();
    Engine::Vector3 GetFollowPosition(const std::vector<Engine::Ref<CameraTarget>>& targets);
    Engine::Vector3 GetMovementOffset();
    float GetMovemementDistance() const;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Engine::Vector3 FrontLead() const;
    // The hero's horizontal displacement of the last frame, per second (zero at frame time 0).
    Engine::Vector3 HorizontalSpeed() const;

    Engine::Vector3 velocity = Engine::Vector3::zero();
    Engine::Vector3 followPosition = Engine::Vector3::zero();
    Engine::Vector3 movementOffset = Engine::Vector3::zero();
    Engine::Vector3 currentMovementOffsetVelocity = Engine::Vector3::zero();  // not used
    float defaultCameraDistance = 0.f;
    std::vector<Engine::Ref<CameraTarget>> currentTargets;
    std::vector<Engine::Collider*> overlapScratch;
    float distanceOffset = 0.f;
    Engine::Ref<PlayerCharacter> subscribedHero;
    std::vector<Engine::Ref<BattleManager>> battleManagers;

    BOOST_DESCRIBE_CLASS(CameraController, (Engine::Behaviour),
                         (player, offsetPosition, offsetRotation, defaultFrontDistance, frontOffsetXFactor,
                          frontOffsetNegativeZFactor, smoothTime, maxFollowSpeed, frontOffsetCombat,
                          frontOffsetCombatXFactor, frontOffsetCombatZNegativeFactor, combatAwarenessRadius,
                          movementXThreshold, playerWeight, fixedPlayerWeight, targetsMask, movementDistance,
                          battleDistance, movementDistanceScalingCurve, positionOffsetIntensity,
                          positionOffsetXFactor, positionOffsetZNegativeFactor, positionOffsetSmoothTime),
                         (), ())
};
