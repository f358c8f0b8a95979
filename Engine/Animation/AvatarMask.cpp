/*
 * Decides whether a mask lets a bone move and maps humanoid bones to the regions the mask
 * switches. The animator takes a bone's region from BodyPartOf, then passes it with the bone's
 * path to Includes, which checks the region switch before the path list.
 */
#include "Engine/Animation/AvatarMask.h"

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Engine::AvatarMask, Engine::Object, "Engine.AvatarMask")

namespace Engine {

bool AvatarMask::GetHumanoidBodyPartActive(AvatarMaskBodyPart part) const {
    // LastBodyPart and other values outside the array read as inactive; the setter ignores them.
    const int index = static_cast<int>(part);
    return index >= 0 && index < kBodyPartCount && humanoidBodyParts[static_cast<size_t>(index)];
}

void AvatarMask::SetHumanoidBodyPartActive(AvatarMaskBodyPart part, bool active) {
    const int index = static_cast<int>(part);
    if (index >= 0 && index < kBodyPartCount) humanoidBodyParts[static_cast<size_t>(index)] = active;
}

bool AvatarMask::Includes(AvatarMaskBodyPart part, std::string_view path) const {
    // LastBodyPart must bypass the switch, since the getter would report it as off and exclude
    // every non-humanoid bone.
    if (part != AvatarMaskBodyPart::LastBodyPart && !GetHumanoidBodyPartActive(part)) return false;
    if (transforms.empty()) return true;
    // The first entry with the path decides, so later duplicates have no effect. Paths must match
    // exactly: listing a parent does not include its children.
    for (const AvatarMaskTransform& entry : transforms)
        if (entry.path == path) return entry.active;
    return false;
}

AvatarMaskBodyPart BodyPartOf(HumanBodyBones bone) {
    using B = HumanBodyBones;
    using P = AvatarMaskBodyPart;
    switch (bone) {
        case B::Hips:
        case B::Spine:
        case B::Chest:
        case B::UpperChest:
            return P::Body;
        case B::Neck:
        case B::Head:
        case B::LeftEye:
        case B::RightEye:
        case B::Jaw:
            return P::Head;
        case B::LeftUpperLeg:
        case B::LeftLowerLeg:
        case B::LeftFoot:
        case B::LeftToes:
            return P::LeftLeg;
        case B::RightUpperLeg:
        case B::RightLowerLeg:
        case B::RightFoot:
        case B::RightToes:
            return P::RightLeg;
        case B::LeftShoulder:
        case B::LeftUpperArm:
        case B::LeftLowerArm:
        case B::LeftHand:
            return P::LeftArm;
        case B::RightShoulder:
        case B::RightUpperArm:
        case B::RightLowerArm:
        case B::RightHand:
            return P::RightArm;
        default:
            break;
    }
    // Finger bones are matched by numeric range, which relies on each hand's values being
    // contiguous from thumb to little finger.
    const int id = static_cast<int>(bone);
    if (id >= static_cast<int>(B::LeftThumbProximal) && id <= static_cast<int>(B::LeftLittleDistal))
        return P::LeftFingers;
    if (id >= static_cast<int>(B::RightThumbProximal) && id <= static_cast<int>(B::RightLittleDistal))
        return P::RightFingers;
    return P::LastBodyPart;
}

}  // namespace Engine
