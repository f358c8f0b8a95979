#pragma once
// The level's regions. When it starts, each region with quads becomes an invisible collider object under
// it, raised by a tenth of its priority so that where regions overlap the downward ray meets the higher
// priority first.
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Math/Color.h"
#include "Engine/Math/Vector3.h"
#include "Game/World/RegionData.h"
#include "Z_External/QuorvelFramework/SingletonBehaviour.h"

class RegionCollider;

class LevelRegion : public Quorvel::SingletonBehaviour<LevelRegion> {
public:
    std::vector<RegionData> regionsData;  // authored

    const std::vector<RegionData>& Regions() const { return regionsData; }
    // Every region's quads, region by region.
    std::vector<RegionData::Quad> AllQuads() const;

    // The same colour for the same index, drawn from the game's random source without disturbing it.
    static Engine::Color GetColor(int index, float alpha);
    // Editing help: snaps position to the first corner of another region's quads lying within distance.
    static void MergePointWithOther(Engine::Vector3& position, float distance, const RegionData* current,
                                    const std::vector<RegionData>& all);
    RegionCollider* CreateRegionCollider(const RegionData& region);

    bool ShouldDontDestroyOnLoad() const override { return false; }

protected:
    void Start() override;

private:
    BOOST_DESCRIBE_CLASS(LevelRegion, (Quorvel::SingletonBehaviour<LevelRegion>), (regionsData), (), ())
};
