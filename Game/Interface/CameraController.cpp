/*
 * Moves the camera through a fixed chain in LateUpdate: gather nearby targets, derive a follow
 * position, add a distance along the offset direction, then damp toward that goal. Events hooked
 * up in Awake act from outside the chain, by snapping the pose or switching the extra distance,
 * and OnDestroy unhooks them. The follow position and the distance both read currentTargets, so
 * gathering has to come first. The last movement lead and the damping velocity carry over between
 * frames.
 */
#include "Game/Interface/CameraController.h"

#include "Engine/Core/Console.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Quaternion.h"

ENGINE_REGISTER_TYPE(CameraController, Engine::Behaviour, "CameraController")

using Engine::Vector3;

namespace {
// Only a starting capacity; the vectors can still grow beyond it.
constexpr size_t kExpectedTargets = 16;
}

void CameraController::Awake() {
    currentTargets.reserve(kExpectedTargets);
    overlapScratch.reserve(kExpectedTargets);
    distanceOffset = movementDistance;
    PlayerCharacter::OnTeleport.Add(this, &CameraController::Snap);
    for (BattleManager* manager : Engine::FindObjectsOfType<BattleManager>()) {
        battleManagers.emplace_back(manager);
        manager->OnBattleStart.Add(this, &CameraController::BattleStart);
        manager->OnBattleEnd.Add(this, &CameraController::BattleEnd);
        manager->OnBattleWin.Add(this, &CameraController::BattleWin);
    }
    // Checked after the shared subscriptions, so a camera without a hero still hears battles, but
    // its defaultCameraDistance stays 0.
    if (!player) {
        Engine::Console::LogWarning("CameraController has no player to follow", this);
        return;
    }
    // The camera's placement at this moment fixes its resting distance; later only the direction
    // of offsetPosition is used, except in Snap, which applies the whole offset.
    defaultCameraDistance = Vector3::Distance(transform().position(), player->transform().position());
    // player is public and may be reassigned, so the hero actually subscribed to is remembered for
    // OnDestroy.
    subscribedHero = player;
    player->OnRespawn.Add(this, &CameraController::Snap);
}

void CameraController::OnDestroy() {
    PlayerCharacter::OnTeleport.Remove(this, &CameraController::Snap);
    if (subscribedHero) subscribedHero->OnRespawn.Remove(this, &CameraController::Snap);
    for (const Engine::Ref<BattleManager>& manager : battleManagers) {
        if (!manager) continue;
        manager->OnBattleStart.Remove(this, &CameraController::BattleStart);
        manager->OnBattleEnd.Remove(this, &CameraController::BattleEnd);
        manager->OnBattleWin.Remove(this, &CameraController::BattleWin);
    }
}

void CameraController::Snap() {
    if (!player) return;
    transform().SetPosition(player->transform().position() + offsetPosition);
    transform().SetRotation(Engine::Quaternion::Euler(offsetRotation));
}

void CameraController::LateUpdate() {
    const float dt = Engine::Time::deltaTime();
    // A frame time of 0 would leave no speed to compute, so the camera holds still; it also holds
    // while the hero is dead.
    if (dt == 0.f || !player || player->IsDead()) return;
    GetTargets();
    followPosition = GetFollowPosition(currentTargets);
    const Vector3 direction = offsetPosition.normalized();
    // With a resting distance of 10 and an extra distance of 2, the goal lies 12 units from the
    // follow position.
    const Vector3 goal = followPosition + direction * (defaultCameraDistance + GetMovemementDistance());
    transform().SetPosition(
        Vector3::SmoothDamp(transform().position(), goal, velocity, smoothTime, maxFollowSpeed, dt));
}

void CameraController::GetTargets() {
    if (!player) {
        currentTargets.clear();
        return;
    }
    CameraTarget::Gather(player->transform().position(), combatAwarenessRadius, targetsMask, overlapScratch,
                         currentTargets);
    // A lone target needs no balancing, so its weight is left as it is.
    if (currentTargets.size() <= 1) return;
    for (const Engine::Ref<CameraTarget>& target : currentTargets) {
        if (!target->IsPlayer()) continue;
        const int others = static_cast<int>(currentTargets.size()) - 1;
        // Unless fixed, the hero's weight grows with the crowd: playerWeight 2 and three other
        // targets give 6. Targets that are not fighting are counted too.
        target->SetCameraWeight(fixedPlayerWeight ? playerWeight : playerWeight * others);
        break;
    }
}

// Works on world axes and needs a player. With distance 2, an x factor of 1 and a negative z
// factor of 0.5, facing (0.6, 0, -0.8) gives a lead of (1.2, 0, -0.8).
Vector3 CameraController::FrontLead() const {
    const Vector3 forward = player->transform().forward();
    Vector3 lead{forward.x * defaultFrontDistance * frontOffsetXFactor, 0.f,
                 forward.z * defaultFrontDistance};
    if (lead.z < 0.f) lead.z *= frontOffsetNegativeZFactor;
    return lead;
}

Vector3 CameraController::GetFollowPosition(const std::vector<Engine::Ref<CameraTarget>>& targets) {
    if (!player) return followPosition;
    const Vector3 lead = FrontLead();
    const CameraTarget* hero = nullptr;
    bool anyCombat = false;
    for (const Engine::Ref<CameraTarget>& target : targets) {
        if (!target) continue;
        if (target->IsPlayer()) {
            if (!hero) hero = target.get();
        } else if (target->IsCombating()) {
            anyCombat = true;
        }
    }
    if (anyCombat) {
        // Without the hero's own target there is nothing to weigh the fight around: stay on the hero.
        if (!hero) return player->transform().position();
        // Weighted mean of the hero, shifted by his lead, and the fighting targets. A hero at x 0
        // with weight 2 and an opponent at x 6 with weight 1 give x 2. The weights must not add up
        // to zero.
        Vector3 sum = (hero->transform().position() + lead) * static_cast<float>(hero->CameraWeight());
        float weights = static_cast<float>(hero->CameraWeight());
        for (const Engine::Ref<CameraTarget>& target : targets) {
            if (!target || target->IsPlayer() || !target->IsCombating()) continue;
            sum += target->transform().position() * static_cast<float>(target->CameraWeight());
            weights += static_cast<float>(target->CameraWeight());
        }
        return sum / weights;
    }
    // The movement lead is only worked out here: combat framing keeps the last one.
    return player->transform().position() + GetMovementOffset() + lead;
}

Vector3 CameraController::HorizontalSpeed() const {
    const float dt = Engine::Time::deltaTime();
    if (dt == 0.f || !player) return Vector3::zero();
    Vector3 move = player->LastMove();
    // Vertical movement is dropped, so climbing or falling does not count as speed.
    move.y = 0.f;
    return move / dt;
}

Vector3 CameraController::GetMovementOffset() {
    if (Engine::Time::deltaTime() == 0.f || !player) return Vector3::zero();
    const float maxSpeed = player->CurrentSpeed().currentMaxSpeed;
    const float baseSpeed = player->DefaultSpeed().defaultMaxSpeed;
    // A hero who may not walk at all (or has no base speed) gives no new lead: the last one stays.
    if (maxSpeed <= 0.f || baseSpeed <= 0.f) return movementOffset;
    // The clamp keeps each component's share of maxSpeed within 1, even if the hero was displaced
    // faster than he can walk.
    const Vector3 v = Vector3::ClampMagnitude(HorizontalSpeed(), maxSpeed);
    // Scales the lead by the current top speed against the base one. With intensity 1, maxSpeed 6
    // and baseSpeed 4, k is 1.5, and a z speed of 3 gives 3 / 6 * 1.5 = 0.75.
    const float k = positionOffsetIntensity * maxSpeed / baseSpeed;
    Vector3 lead{v.x / maxSpeed * k * positionOffsetXFactor, 0.f, v.z / maxSpeed * k};
    if (lead.z < 0.f) lead.z *= positionOffsetZNegativeFactor;
    movementOffset = lead;
    return movementOffset;
}

float CameraController::GetMovemementDistance() const {
    // A second target nearby is enough for the full distance, whether or not it fights.
    if ((player && player->IsCombating()) || currentTargets.size() > 1) return distanceOffset;
    // The curve is read between 0 and 1: half a unit per second reads it at 0.5, and speeds of 1
    // or more read it at 1.
    const Vector3 u = Vector3::ClampMagnitude(HorizontalSpeed(), 1.f);
    return movementDistanceScalingCurve.Evaluate(u.magnitude()) * distanceOffset;
}
