#include "Z_External/QuorvelFramework/LookAtCamera.h"

#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(LookAtCamera, Engine::Behaviour, "LookAtCamera")

void LookAtCamera::Start() {
    camera = specifiedCamera ? specifiedCamera.get() : Engine::Camera::main();
}

void LookAtCamera::LateUpdate() {
    // A camera made after this one started is picked up once there is one.
    if (!camera && !specifiedCamera) camera = Engine::Camera::main();
    if (camera) transform().SetForward(camera->transform().forward());
}
