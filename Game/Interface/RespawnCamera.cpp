/*
 * Runs the respawn as a timed routine started by the character's death event. Awake finds the
 * camera and the character and subscribes; the routine waits, raises the camera's priority, waits
 * for the blend, and ends in FadeIn. A missing camera skips the priority changes, but the waits
 * and the respawn still happen.
 */
#include "Game/Interface/RespawnCamera.h"

#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(RespawnCamera, Engine::Behaviour, "RespawnCamera")

namespace {
// Frame times added in float miss a round duration by a rounding step; that must not cost a whole frame.
constexpr float kTimeTolerance = 1e-5f;

// For a duration of 1, an elapsed 0.999995 plus the tolerance is already past 1, so the wait ends
// without another frame.
bool StillWaiting(float elapsed, float duration) {
    return elapsed + kTimeTolerance < duration;
}
}  // namespace

void RespawnCamera::Awake() {
    camera = gameObject().GetComponent<Engine::VirtualCamera>();
    character = Engine::FindObjectOfType<PlayerCharacter>();
    if (character) character->OnDeath.Add(this, &RespawnCamera::FadeOut);
}

void RespawnCamera::OnDestroy() {
    if (character) character->OnDeath.Remove(this, &RespawnCamera::FadeOut);
}

void RespawnCamera::FadeOut() {
    StartRoutine(RespawnSequence());
}

Engine::Routine RespawnCamera::RespawnSequence() {
    float elapsed = 0.f;
    while (StillWaiting(elapsed, startFadeOut)) {
        co_await Engine::NextFrame{};
        elapsed += Engine::Time::deltaTime();
    }
    if (camera) camera->priority = kLivePriority;
    // Passed as the default for a camera pair without a blend of its own; its length of 0 means no
    // second wait.
    const Engine::CameraBlendDefinition cut(Engine::CameraBlendStyle::Cut, 0.f);
    const float blend =
        blendSettings
            ? blendSettings->GetBlendForVirtualCameras("GameplayCamera", "RespawnCamera", cut).duration()
            : 0.f;
    // The blend is timed from the priority change, so the first wait must not count towards it.
    elapsed = 0.f;
    while (StillWaiting(elapsed, blend)) {
        co_await Engine::NextFrame{};
        elapsed += Engine::Time::deltaTime();
    }
    FadeIn();
}

void RespawnCamera::FadeIn() {
    // The priority drops before the respawn, so the view is already released when the character
    // returns.
    if (camera) camera->priority = kRestPriority;
    if (character) character->Respawn();
}
