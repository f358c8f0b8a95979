#pragma once
// Tints the building level-up effect with a lightened colour of the construction just finished; an
// equipment technology plays it in white.
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Color.h"
#include "Engine/Particles/ParticleSystem.h"
#include "Game/City/PlayerCity.h"

class LevelUpVFXColorSwitcher : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<Engine::ParticleSystem>> particles;
    float lighteningFactor = 0.3f;

    void OnEnable() override;

private:
    Engine::Ref<PlayerCity> playerCity;

    BOOST_DESCRIBE_CLASS(LevelUpVFXColorSwitcher, (Engine::Behaviour), (particles, lighteningFactor), (), ())
};
