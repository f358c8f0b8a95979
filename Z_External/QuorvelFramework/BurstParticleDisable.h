#pragma once
// Goes on a one-shot particle effect: once all its particle systems have stopped, the effect's object is
// deactivated (ready to be reused) or destroyed, so spawned bursts clean up after themselves.
#include <cstdint>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Particles/ParticleSystem.h"

class BurstParticleDisable : public Engine::Behaviour {
public:
    enum class DisableType : int32_t { Disable = 0, Destroy = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(DisableType, Disable, Destroy)

    DisableType disableType = DisableType::Disable;  // authored

    bool ParticleSystemPlaying() const;

    void Awake() override;
    void OnEnable() override;

private:
    Engine::Routine Coroutine_WaitAndDisable();

    std::vector<Engine::Ref<Engine::ParticleSystem>> particleSystems;

    BOOST_DESCRIBE_CLASS(BurstParticleDisable, (Engine::Behaviour), (disableType), (), ())
};
