#pragma once
// The level the world benchmarks boot: land in the middle, a sea around it, mountain ridges and lakes inside.
#include <algorithm>

#include "Engine/Core/Random.h"
#include "Game/World/LevelGenerationData.h"

inline void FillLevel(LevelGenerationData& level, int size) {
    using T = Terrain::Type;
    level.levelSize = {size, size};
    level.RefreshData(T::Water);
    Engine::Random::InitState(11);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int edge = std::min({x, y, size - 1 - x, size - 1 - y});
            if (edge < size / 8) continue;
            const int roll = Engine::Random::Range(0, 100);
            const T terrain = roll < 45   ? T::Field
                              : roll < 75 ? T::Grassland
                              : roll < 90 ? T::Mountains
                                          : T::InnerWater;
            level.SetTerrain({x, y}, terrain, 0);
        }
}
