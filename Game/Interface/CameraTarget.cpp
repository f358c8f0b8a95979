/*
 * Answers what the camera asks of a target and collects the targets around a point. Gather turns a
 * sphere query's colliders into a list of targets and resets their weights on the way. Bounds and
 * IsCombating fall back to an empty answer when the renderer or the character cached in Awake is
 * absent.
 */
#include "Game/Interface/CameraTarget.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/Physics.h"

ENGINE_REGISTER_TYPE(CameraTarget, Engine::Behaviour, "CameraTarget")

void CameraTarget::Awake() {
    character = gameObject().GetComponent<Game::Character>();
}

Engine::Bounds CameraTarget::Bounds() const {
    return render ? render->bounds() : Engine::Bounds();
}

bool CameraTarget::IsCombating() const {
    return character && character->IsCombating();
}

void CameraTarget::Gather(const Engine::Vector3& centre, float radius, int layerMask,
                          std::vector<Engine::Collider*>& colliders,
                          std::vector<Engine::Ref<CameraTarget>>& targets) {
    targets.clear();
    Engine::Physics::OverlapSphereNonAlloc(centre, radius, colliders, layerMask,
                                           Engine::QueryTriggerInteraction::Ignore);
    for (Engine::Collider* collider : colliders) {
        CameraTarget* target = collider->gameObject().GetComponent<CameraTarget>();
        // Colliders without the component on their own object are passed over; parents are not
        // searched.
        if (!target) continue;
        target->SetCameraWeight(1);
        targets.emplace_back(target);
    }
}
