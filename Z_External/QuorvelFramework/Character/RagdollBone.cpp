#include "Z_External/QuorvelFramework/Character/RagdollBone.h"

#include "Engine/Math/Mathf.h"

namespace Quorvel::Character {

void RagdollBone::StartLerp(float timeToLerp) {
    Engine::Transform* target = targettedBone.get();
    if (!riggedBodyPart || !target) return;
    lerping = true;
    lerpTime = timeToLerp;
    lerpValue = 0.f;
    lerpPosStart = target->localPosition();
    lerpQuatStart = target->localRotation();
}

void RagdollBone::UpdateBone(float deltaTime) {
    Engine::Transform* source = animatedBone.get();
    Engine::Transform* target = targettedBone.get();
    if (!source || !target) return;
    RiggedBodyPart* part = riggedBodyPart.get();
    if (part && part->IsRagdoll()) return;  // the physics moves this bone
    if (part && lerping) {
        // A blend time of zero (or less) lands on the animated pose at once; a paused frame holds still.
        lerpValue = lerpTime > 0.f ? lerpValue + deltaTime / lerpTime : 1.f;
        const float t = Engine::Mathf::Clamp01(lerpValue);
        target->SetLocalPosition(Engine::Vector3::LerpUnclamped(lerpPosStart, source->localPosition(), t));
        target->SetLocalRotation(Engine::Quaternion::Lerp(lerpQuatStart, source->localRotation(), t));
        if (lerpValue >= 1.f) lerping = false;
        return;
    }
    target->SetLocalPosition(source->localPosition());
    target->SetLocalRotation(source->localRotation());
}

}  // namespace Quorvel::Character
