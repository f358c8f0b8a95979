/*
 * Places cameras through transforms. The helper looks up its camera and pivot in Awake, and later
 * moves just the pivot, leaving the camera's own offset alone. The cloner finds a camera under the
 * director in Awake and takes over its pose in OnEnable, once per enabling and not every frame.
 */
#include "Game/Interface/VirtualCameraHelper.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Game/World/Director.h"

ENGINE_REGISTER_TYPE(VirtualCameraPivot, Engine::Behaviour, "VirtualCameraPivot")
ENGINE_REGISTER_TYPE(VirtualCameraHelper, Engine::Behaviour, "VirtualCameraHelper")
ENGINE_REGISTER_TYPE(GameplayCameraCloner, Engine::Behaviour, "GameplayCameraCloner")

void VirtualCameraHelper::Awake() {
    virtualBuildCamera = gameObject().GetComponent<Engine::VirtualCamera>();
    pivot = gameObject().GetComponentInParent<VirtualCameraPivot>(true);
}

void VirtualCameraHelper::SetCameraPostion(const Engine::Vector3& referencePosition) {
    if (pivot) pivot->transform().SetPosition(referencePosition);
}

void VirtualCameraHelper::OnValidate() {
    // The stored reference is still empty if this runs before Awake, so the camera is then looked
    // up on the object.
    Engine::VirtualCamera* camera =
        virtualBuildCamera ? virtualBuildCamera.get() : gameObject().GetComponent<Engine::VirtualCamera>();
    if (!camera) return;
    camera->transform().SetLocalPosition(lookAtOffset);
    camera->transform().SetRotation(rotation);
}

void GameplayCameraCloner::Awake() {
    Director* director = Engine::FindObjectOfType<Director>(true);
    if (!director) return;
    // Direct children are searched in order and the first camera found is kept. If there is none,
    // the reference stays empty and OnEnable copies nothing.
    for (Engine::Transform* child : director->transform().children()) {
        if (Engine::Camera* camera = child->gameObject().GetComponentInChildren<Engine::Camera>(true)) {
            directorCameraGameplay = camera;
            return;
        }
    }
}

void GameplayCameraCloner::OnEnable() {
    if (directorCameraGameplay) CopyCamera(*directorCameraGameplay, true);
}

void GameplayCameraCloner::CopyCamera(const Engine::Camera& cameraToCopy, bool) {
    transform().SetPositionAndRotation(cameraToCopy.transform().position(),
                                       cameraToCopy.transform().rotation());
}
