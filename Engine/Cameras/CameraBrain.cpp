/*
 * Picks the virtual camera that should be live and moves the brain's own transform and field of
 * view to it, at once or over a blend. UpdateBrain compares the choice with the live camera,
 * starts a new blend on a change or else advances the running one, then applies a pose. That pose
 * stays in the transform and outputFieldOfView, from which an interrupting blend starts.
 */
#include "Engine/Cameras/CameraBrain.h"

#include "Engine/Animation/AnimationSystem.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Engine::CameraBrain, Engine::Behaviour, "Engine.CameraBrain")

namespace Engine {
namespace {

// Whether `a` should be live rather than `b`.
bool Outranks(const VirtualCamera& a, const VirtualCamera& b) {
    // A held camera beats one that isn't, whatever their priorities; between two held ones the
    // later override wins and priority is not consulted.
    if (a.hasTimelineOverride() != b.hasTimelineOverride()) return a.hasTimelineOverride();
    if (a.hasTimelineOverride()) return a.overrideOrder() > b.overrideOrder();
    if (a.priority != b.priority) return a.priority > b.priority;
    return a.activationOrder() > b.activationOrder();
}

}  // namespace

void CameraBrain::OnEnable() {
    AnimationSystem::Instance().brains.Add(*this);
}

void CameraBrain::OnDisable() {
    AnimationSystem::Instance().brains.Remove(*this);
}

CameraBrain::Pose CameraBrain::PoseOf(const VirtualCamera& camera) {
    const Transform& t = camera.transform();
    return {t.position(), t.rotation(), camera.fieldOfView};
}

VirtualCamera* CameraBrain::Choose() const {
    VirtualCamera* best = nullptr;
    AnimationSystem::Instance().cameras.ForEach([&](VirtualCamera& camera) {
        if (!best || Outranks(camera, *best)) best = &camera;
    });
    return best;
}

void CameraBrain::UpdateBrain(float deltaTime) {
    VirtualCamera* best = Choose();
    if (best != live.get()) {
        VirtualCamera* outgoing = live.get();
        if (!outgoing || !best) {
            blend = {CameraBlendStyle::Cut, 0.f};
        } else {
            const CameraBlenderSettings* settings = customBlends.get();
            blend = settings ? settings->GetBlendForVirtualCameras(outgoing->gameObject().name(),
                                                                   best->gameObject().name(), defaultBlend)
                             : defaultBlend;
            // Interrupting a blend starts the next one from where the view is now.
            blendFrom = isBlending() ? nullptr : outgoing;
            // Stands in for the outgoing pose whenever blendFrom is null: after an interruption,
            // or once that camera is gone.
            fromSnapshot = {transform().position(), transform().rotation(), outputFieldOfView};
        }
        live = best;
        // Replaced only now, because isBlending() above still had to read the old blend's duration
        // and elapsed time.
        blendDuration = blend.duration();
        blendElapsed = 0.f;
    } else if (isBlending()) {
        blendElapsed += deltaTime;
    }
    if (!best) return;

    const Pose target = PoseOf(*best);
    if (!isBlending()) {
        Apply(target);
        return;
    }
    const Pose from = blendFrom ? PoseOf(*blendFrom) : fromSnapshot;
    // Past the isBlending() check, blendDuration is above 0 and the ratio below 1: 0.5 s into a 2
    // s blend gives 0.25 before easing.
    const float t = blend.Ease(blendElapsed / blendDuration);
    Apply({Vector3::Lerp(from.position, target.position, t),
           Quaternion::Slerp(from.rotation, target.rotation, t),
           from.fieldOfView + (target.fieldOfView - from.fieldOfView) * t});
}

void CameraBrain::Apply(const Pose& pose) {
    transform().SetPositionAndRotation(pose.position, pose.rotation);
    outputFieldOfView = pose.fieldOfView;
}

}  // namespace Engine
