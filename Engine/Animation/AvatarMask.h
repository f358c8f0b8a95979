#pragma once
// Which bones an animator layer may move: humanoid body regions that can be switched off, and an optional
// list of bone paths (relative to the animator's object, as in clips) each marked in or out. A bone of the
// avatar's humanoid map follows its region; when the list holds entries, a bone must also be listed in.
// Loaded from data files by name ("Engine.AvatarMask").
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Animation/AvatarMaskBodyPart.h"
#include "Engine/Animation/HumanBodyBones.h"
#include "Engine/Core/Object.h"

namespace Engine {

struct AvatarMaskTransform {
    std::string path;
    bool active = true;

    BOOST_DESCRIBE_CLASS(AvatarMaskTransform, (), (path, active), (), ())
};

class AvatarMask : public Object {
public:
    static constexpr int kBodyPartCount = static_cast<int>(AvatarMaskBodyPart::LastBodyPart);

    AvatarMask() { humanoidBodyParts.fill(true); }
    explicit AvatarMask(std::string name) : Object(std::move(name)) { humanoidBodyParts.fill(true); }

    bool GetHumanoidBodyPartActive(AvatarMaskBodyPart part) const;
    void SetHumanoidBodyPartActive(AvatarMaskBodyPart part, bool active);
    int transformCount() const { return static_cast<int>(transforms.size()); }
    void AddTransformPath(std::string path, bool active = true) {
        transforms.push_back({std::move(path), active});
    }

    // Whether a bone at `path` in region `part` (LastBodyPart: not a humanoid bone) is moved.
    bool Includes(AvatarMaskBodyPart part, std::string_view path) const;

    std::array<bool, kBodyPartCount> humanoidBodyParts{};  // by AvatarMaskBodyPart
    std::vector<AvatarMaskTransform> transforms;

    BOOST_DESCRIBE_CLASS(AvatarMask, (Object), (humanoidBodyParts, transforms), (), ())
};

// The region a humanoid bone belongs to; LastBodyPart for LastBone and out-of-range values.
AvatarMaskBodyPart BodyPartOf(HumanBodyBones bone);

}  // namespace Engine
