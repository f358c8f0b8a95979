#pragma once
// The body regions of an animation mask: 13 means no region.
namespace Engine {

enum class AvatarMaskBodyPart : int {
    Root = 0,
    Body,
    Head,
    LeftLeg,
    RightLeg,
    LeftArm,
    RightArm,
    LeftFingers,
    RightFingers,
    LeftFootIK,
    RightFootIK,
    LeftHandIK,
    RightHandIK,
    LastBodyPart  // 13: no region
};
static_assert(static_cast<int>(AvatarMaskBodyPart::LastBodyPart) == 13);

}  // namespace Engine
