#pragma once
// The camera brain on the main camera: after LateUpdate it makes the enabled virtual camera on an active
// object with the highest priority live (a camera held by a timeline clip first; ties: the most recently
// enabled), blends its own object's pose and field of view towards it over the blend chosen for the pair of
// camera names, and reports the live camera and whether a blend is running.
#include <boost/describe.hpp>

#include "Engine/Cameras/CameraBlend.h"
#include "Engine/Cameras/VirtualCamera.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"

namespace Engine {

class CameraBrain : public Behaviour {
public:
    // Authored.
    CameraBlendDefinition defaultBlend;
    Ref<CameraBlenderSettings> customBlends;
    bool ignoreTimeScale = false;

    VirtualCamera* activeVirtualCamera() const { return live.get(); }
    bool isBlending() const { return blendDuration > 0.f && blendElapsed < blendDuration; }
    // The running blend's definition and progress in seconds (zero when not blending).
    const CameraBlendDefinition& activeBlend() const { return blend; }
    float blendTime() const { return isBlending() ? blendElapsed : 0.f; }
    // The field of view the brain's camera should use this frame.
    float fieldOfView() const { return outputFieldOfView; }

    // One brain step with the given frame time; the frame calls it after LateUpdate.
    void UpdateBrain(float deltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Pose {
        Vector3 position = Vector3::zero();
        Quaternion rotation = Quaternion::identity();
        float fieldOfView = 60.f;
    };
    static Pose PoseOf(const VirtualCamera& camera);
    VirtualCamera* Choose() const;
    void Apply(const Pose& pose);

    Ref<VirtualCamera> live;
    Ref<VirtualCamera> blendFrom;  // the outgoing camera while it lives
    Pose fromSnapshot;  // the brain's pose when the blend began (used once the outgoing one is gone)
    CameraBlendDefinition blend{CameraBlendStyle::Cut, 0.f};
    float blendDuration = 0.f;
    float blendElapsed = 0.f;
    float outputFieldOfView = 60.f;
    int systemSlot = -1;

    friend class AnimationSystem;

    BOOST_DESCRIBE_CLASS(CameraBrain, (Behaviour), (defaultBlend, customBlends, ignoreTimeScale), (), ())
};

}  // namespace Engine
