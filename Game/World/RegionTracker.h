#pragma once
// Finds the region under a moving object (the hero) with a ray cast straight down onto the region layer,
// each frame or whenever the object moved, and tells when it leaves one region and enters another.
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Vector3.h"
#include "Game/World/RegionData.h"
#include "Z_External/QuorvelFramework/Math.h"

class RegionCollider;

class RegionTracker : public Engine::Behaviour {
public:
    enum class RegionCheckType : int { EachFrame = 0, OnMoved = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(RegionCheckType, EachFrame, OnMoved)

    Engine::Event<const RegionData&> OnRegionExit;   // with the region left
    Engine::Event<const RegionData&> OnRegionEnter;  // with the region entered

    RegionCheckType regionCheckType = RegionCheckType::EachFrame;  // authored

    // None outside every region, and before the first refresh.
    const RegionData* CurrentRegion() const;
    // The region under the object now, or none.
    const RegionData* RetrieveCurrentRegion() const;
    // Raises the exit of the region left (if any), then the entry of the one entered (if any); nothing
    // when the region is the same.
    void RefreshRegion();

protected:
    void Update() override;

private:
    RegionCollider* ColliderUnder() const;

    Engine::Ref<RegionCollider> currentRegion;
    Engine::Vector3 cachedPosition = Quorvel::Math::NullVector3;

    BOOST_DESCRIBE_CLASS(RegionTracker, (Engine::Behaviour), (regionCheckType), (), ())
};
