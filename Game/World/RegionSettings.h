#pragma once
// Where region colliders live and how the region ray is cast.
#include <string>

#include <boost/describe.hpp>

#include "Z_External/QuorvelFramework/GlobalSettings.h"

class RegionSettings : public Quorvel::GlobalSettings<RegionSettings> {
public:
    std::string regionLayer = "Query_Region";  // physics layer of the region colliders
    float detectionRayUp = 100.f;              // the ray starts this far above the tracked object
    float detectionRayMaxDistance = 200.f;

    // -1 when the project has no layer of that name.
    int RegionLayer() const;
    // The one layer's mask; empty when the layer is missing.
    int RegionMask() const;
    float DetectionRayUp() const { return detectionRayUp; }
    float DetectionRayMaxDistance() const { return detectionRayMaxDistance; }

private:
    BOOST_DESCRIBE_CLASS(RegionSettings, (Quorvel::GlobalSettings<RegionSettings>),
                         (regionLayer, detectionRayUp, detectionRayMaxDistance), (), ())
};
