#pragma once
// The invisible ground of one region: a mesh collider of its quads on the region layer. It keeps its own
// copy of the region, so what a tracker stands in lives exactly as long as the collider it hit.
#include <memory>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Rendering/Mesh.h"
#include "Game/World/RegionData.h"

class RegionCollider : public Engine::Behaviour {
public:
    // The region this collider stands for; none until registered.
    const ::RegionData* RegionData() const { return registered ? &regionData : nullptr; }
    // Only the first region is taken; none is ignored.
    void RegisterRegionData(const ::RegionData* region);

private:
    ::RegionData regionData;
    bool registered = false;
    std::unique_ptr<Engine::Mesh> mesh;

    BOOST_DESCRIBE_CLASS(RegionCollider, (Engine::Behaviour), (), (), ())
};
