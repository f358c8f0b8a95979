#pragma once
// One follower of a partial ragdoll: a bone of the physical copy that follows the same-named bone of the
// animated skeleton, unless its body part is limp, and that can blend back into the animation.
#include "Engine/Core/Ref.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"
#include "Z_External/QuorvelFramework/Character/RiggedBodyPart.h"

namespace Quorvel::Character {

class RagdollBone {
public:
    RagdollBone(Engine::Transform* animationBone, Engine::Transform* targetBone,
                RiggedBodyPart* attachedBodyPart)
        : animatedBone(animationBone), targettedBone(targetBone), riggedBodyPart(attachedBodyPart) {}

    // Only a follower with a body part blends; it starts from the copy bone's current local pose.
    void StartLerp(float timeToLerp);
    void UpdateBone(float deltaTime);

    RiggedBodyPart* BodyPart() const { return riggedBodyPart.get(); }
    Engine::Transform* AnimatedBone() const { return animatedBone.get(); }
    Engine::Transform* TargettedBone() const { return targettedBone.get(); }
    bool IsLerping() const { return lerping; }

private:
    Engine::Ref<Engine::Transform> animatedBone;
    Engine::Ref<Engine::Transform> targettedBone;
    Engine::Ref<RiggedBodyPart> riggedBodyPart;
    bool lerping = false;
    float lerpValue = 0.f;
    float lerpTime = 0.f;
    Engine::Vector3 lerpPosStart = Engine::Vector3::zero();
    Engine::Quaternion lerpQuatStart = Engine::Quaternion::identity();
};

}  // namespace Quorvel::Character
