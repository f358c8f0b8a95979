/*
 * Start records the pivot's height once, and Update then sets the height from that base plus a
 * curve value and turns the pivot about the up axis.
 */
#include "Game/Interface/PointerArrow.h"

#include <cmath>

#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(PointerArrow, Engine::Behaviour, "PointerArrow")

float PointerArrow::PingPong01(float time) {
    // At time 0.5 this gives 1 - |0.5 - 1| = 0.5, at 1 the peak of 1, and at 1.5 it is back to
    // 0.5.
    return 1.f - std::fabs(std::fmod(time, 2.f) - 1.f);
}

void PointerArrow::SetArrowOffset(float value) {
    yOffset = value;
    if (Engine::Transform* pivot = arrowModelPivot.get()) {
        Engine::Vector3 local = pivot->localPosition();
        local.y = value;
        pivot->SetLocalPosition(local);
    }
}

void PointerArrow::Start() {
    if (const Engine::Transform* pivot = arrowModelPivot.get()) startingY = pivot->position().y;
}

void PointerArrow::Update() {
    Engine::Transform* pivot = arrowModelPivot.get();
    if (!pivot) return;
    const float t = PingPong01(Engine::Time::time() * yMovementSpeed);
    Engine::Vector3 at = pivot->position();
    // Added to the fixed starting height, not to the current one, so the bobbing does not build up
    // from frame to frame.
    at.y = startingY + yMovement.Evaluate(t) * yMovementAmplitude;
    pivot->SetPosition(at);
    pivot->Rotate(Engine::Vector3::up(), rotationSpeed * Engine::Time::deltaTime());
}
