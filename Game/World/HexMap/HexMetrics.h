#pragma once
// The pointy-top hexagon's constants and corners.
#include <array>

#include "Engine/Math/Vector3.h"

namespace Quorvel::HexMap {

class HexMetrics {
public:
    // sqrt(3) / 2: inner radius of a hexagon of outer radius 1.
    static constexpr float InnerRadiusMult = 0.8660254f;

    static float GetInnerRadius(float outerRadius) { return outerRadius * InnerRadiusMult; }

    // Seven points: the corner towards +z, then round through the +x side, and corner 0 again.
    static std::array<Engine::Vector3, 7> GetHexCorners(float size, const Engine::Vector3& pos);
};

}  // namespace Quorvel::HexMap
