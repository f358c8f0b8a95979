/*
 * Casts a ray down from above the tracked object and remembers the RegionCollider it hits. Update
 * decides whether to look this frame, RefreshRegion compares the hit with the remembered collider
 * and raises the events, and RetrieveCurrentRegion casts the same ray without touching that state.
 */
#include "Game/World/RegionTracker.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Physics.h"
#include "Game/World/RegionCollider.h"
#include "Game/World/RegionSettings.h"

ENGINE_REGISTER_TYPE(RegionTracker, Engine::Behaviour, "RegionTracker")

using Engine::Vector3;

namespace {
// Smaller moves than this (1e-5 units) do not count as moving.
constexpr float kMovedSqrDistance = 9.9999994e-11f;
}  // namespace

const RegionData* RegionTracker::CurrentRegion() const {
    const RegionCollider* collider = currentRegion.get();
    return collider ? collider->RegionData() : nullptr;
}

RegionCollider* RegionTracker::ColliderUnder() const {
    const RegionSettings& settings = RegionSettings::Instance();
    Engine::RaycastHit hit;
    // With the default settings the ray starts 100 above the object and is 200 long, so it reaches
    // ground down to 100 below it.
    const Vector3 origin = transform().position() + Vector3::up() * settings.DetectionRayUp();
    if (!Engine::Physics::Raycast(origin, Vector3::down(), hit, settings.DetectionRayMaxDistance(),
                                  settings.RegionMask(), Engine::QueryTriggerInteraction::Collide))
        return nullptr;
    return hit.collider ? hit.collider->GetComponent<RegionCollider>() : nullptr;
}

const RegionData* RegionTracker::RetrieveCurrentRegion() const {
    const RegionCollider* collider = ColliderUnder();
    return collider ? collider->RegionData() : nullptr;
}

void RegionTracker::RefreshRegion() {
    RegionCollider* under = ColliderUnder();
    if (under && !under->RegionData()) under = nullptr;  // a collider never given its region
    if (under == currentRegion.get()) return;
    const RegionData* left = CurrentRegion();
    // Stored before either event is raised, so an exit handler that asks for CurrentRegion already
    // gets the new one. The region left has to be fetched before this line.
    currentRegion = under;
    if (left) OnRegionExit.Raise(*left);
    if (const RegionData* entered = CurrentRegion()) OnRegionEnter.Raise(*entered);
}

void RegionTracker::Update() {
    switch (regionCheckType) {
        case RegionCheckType::EachFrame:
            RefreshRegion();
            break;
        case RegionCheckType::OnMoved: {
            const Vector3 position = transform().position();
            if ((position - cachedPosition).sqrMagnitude() < kMovedSqrDistance) break;
            // Updated only when a move counts, so a slow drift adds up over several frames until
            // it passes the threshold.
            cachedPosition = position;
            RefreshRegion();
            break;
        }
    }
}
