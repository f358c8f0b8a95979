#pragma once
// Films the hero's respawn: a moment after his death the respawn virtual camera takes over with a raised
// priority, the blend from the gameplay camera plays out, then the view goes back and the hero respawns.
#include <boost/describe.hpp>

#include "Engine/Cameras/CameraBlend.h"
#include "Engine/Cameras/VirtualCamera.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Game/Characters/PlayerCharacter.h"

class RespawnCamera : public Engine::Behaviour {
public:
    static constexpr int kLivePriority = 15;
    static constexpr int kRestPriority = 0;

    // Authored.
    float startFadeOut = 1.f;
    Engine::Ref<Engine::CameraBlenderSettings> blendSettings;

    // The hero's death handler: starts the respawn sequence.
    void FadeOut();
    // Gives the view back and respawns the hero.
    void FadeIn();

    Engine::VirtualCamera* Camera() const { return camera.get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine RespawnSequence();

    Engine::Ref<Engine::VirtualCamera> camera;
    Engine::Ref<PlayerCharacter> character;

    BOOST_DESCRIBE_CLASS(RespawnCamera, (Engine::Behaviour), (startFadeOut, blendSettings), (), ())
};
