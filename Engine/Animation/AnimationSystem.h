#pragma once
// The frame's animation and sequencing step: after the routines and before LateUpdate, animators advance,
// then timeline directors, then particle systems; after LateUpdate, virtual cameras follow their targets and
// the camera brains pick and blend. Components join while active and enabled.
#include "Engine/Animation/Animator.h"
#include "Engine/Animation/ComponentList.h"
#include "Engine/Cameras/CameraBrain.h"
#include "Engine/Cameras/VirtualCamera.h"
#include "Engine/Core/EngineSystem.h"
#include "Engine/Particles/ParticleSystem.h"
#include "Engine/Timeline/PlayableDirector.h"

namespace Engine {

class AnimationSystem final : public EngineSystem {
public:
    // Registers the system with the application on first use.
    static AnimationSystem& Instance();

    void Animate() override;
    void CameraPhase() override;
    void Reset() override;

    ComponentList<Animator, &Animator::systemSlot> animators;
    ComponentList<PlayableDirector, &PlayableDirector::systemSlot> directors;
    ComponentList<ParticleSystem, &ParticleSystem::systemSlot> particleSystems;
    ComponentList<VirtualCamera, &VirtualCamera::systemSlot> cameras;
    ComponentList<CameraBrain, &CameraBrain::systemSlot> brains;

private:
    AnimationSystem() = default;
};

}  // namespace Engine
