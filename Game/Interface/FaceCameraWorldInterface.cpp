/*
 * Copies the camera's forward direction instead of aiming at its position; without a camera the
 * rotation is left alone.
 */
#include "Game/Interface/FaceCameraWorldInterface.h"

#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(FaceCameraWorldInterface, Engine::Behaviour, "FaceCameraWorldInterface")

void FaceCameraWorldInterface::LateUpdate() {
    if (const Engine::Camera* view = camera.get()) transform().SetForward(view->transform().forward());
}
