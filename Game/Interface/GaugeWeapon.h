#pragma once
// The hero's weapon cooldown bar: shown while he holds a weapon, filling as the next attack gets ready.
// It switches its own object off at his death and back on when he respawns.
#include <boost/describe.hpp>

#include "Engine/Core/Ref.h"
#include "Game/Characters/Character.h"
#include "Game/Interface/Gauge.h"

class GaugeWeapon : public Gauge {
public:
    Engine::Ref<Game::Character> character;  // authored

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnCharacterRespawn();

    Engine::Ref<Game::Character> listened;

    BOOST_DESCRIBE_CLASS(GaugeWeapon, (Gauge), (character), (), ())
};
