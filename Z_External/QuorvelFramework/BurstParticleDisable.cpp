/*
 * Collects the particle systems once in Awake, so ones added later are not watched, and starts a
 * waiting routine at each OnEnable, which lets a deactivated effect be used again.
 */
#include "Z_External/QuorvelFramework/BurstParticleDisable.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(BurstParticleDisable, Engine::Behaviour, "BurstParticleDisable")

void BurstParticleDisable::Awake() {
    for (Engine::ParticleSystem* system : gameObject().GetComponentsInChildren<Engine::ParticleSystem>())
        particleSystems.emplace_back(system);
}

void BurstParticleDisable::OnEnable() {
    StartRoutine(Coroutine_WaitAndDisable());
}

bool BurstParticleDisable::ParticleSystemPlaying() const {
    for (const auto& system : particleSystems)
        if (system && system->isPlaying()) return true;
    return false;
}

Engine::Routine BurstParticleDisable::Coroutine_WaitAndDisable() {
    // Gives the systems a frame to begin playing; otherwise the first test could find them idle
    // and end the effect at once. With no systems at all, the effect ends after this frame.
    co_await Engine::NextFrame{};
    while (ParticleSystemPlaying()) co_await Engine::NextFrame{};
    if (disableType == DisableType::Disable)
        gameObject().SetActive(false);
    else
        Engine::Destroy(&gameObject(), 0.1f);
}
