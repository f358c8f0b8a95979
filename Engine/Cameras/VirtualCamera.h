#pragma once
// A virtual camera: a priority, optional follow and look-at targets, an offset from the followed target and
// a field of view. While enabled on an active object it places its own object after LateUpdate (at the
// followed target + offset, turned towards the look-at target), and camera brains choose among such cameras.
#include <cstdint>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Vector3.h"

namespace Engine {

class VirtualCamera : public Behaviour {
public:
    // Authored.
    int priority = 10;
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    Vector3 followOffset = Vector3::zero();
    float fieldOfView = 60.f;

    // Follows and aims from the targets (nothing for a target that is unset or gone).
    void UpdatePose();

    // Order of the last enabling among all virtual cameras: a later one wins a priority tie.
    uint64_t activationOrder() const { return activation; }

    // A timeline clip makes the camera live above every priority while it runs; clips may overlap.
    void AddTimelineOverride();
    void RemoveTimelineOverride();
    bool hasTimelineOverride() const { return overrides > 0; }
    uint64_t overrideOrder() const { return overrideSequence; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t activation = 0;
    uint64_t overrideSequence = 0;
    int overrides = 0;
    int systemSlot = -1;

    friend class AnimationSystem;

    BOOST_DESCRIBE_CLASS(VirtualCamera, (Behaviour), (priority, follow, lookAt, followOffset, fieldOfView),
                         (), ())
};

}  // namespace Engine
