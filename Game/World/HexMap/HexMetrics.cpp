/*
 * Lays out a hexagon's outline in the XZ plane around pos: for size 2, z runs 2, 1, -1, -2, -1, 1,
 * 2 and x reaches about 1.73 either side.
 */
#include "Game/World/HexMap/HexMetrics.h"

namespace Quorvel::HexMap {

std::array<Engine::Vector3, 7> HexMetrics::GetHexCorners(float size, const Engine::Vector3& pos) {
    const float h = GetInnerRadius(size);
    const float half = size * 0.5f;
    return {pos + Engine::Vector3{0.f, 0.f, size}, pos + Engine::Vector3{h, 0.f, half},
            pos + Engine::Vector3{h, 0.f, -half},  pos + Engine::Vector3{0.f, 0.f, -size},
            pos + Engine::Vector3{-h, 0.f, -half}, pos + Engine::Vector3{-h, 0.f, half},
            pos + Engine::Vector3{0.f, 0.f, size}};
}

}  // namespace Quorvel::HexMap
