/*
 * Derives a region's geometry from its quads: a single mesh holding them all, and an area-weighted
 * centre.
 */
#include "Game/World/RegionData.h"

#include <cmath>

#include "Engine/Core/Console.h"
#include "Game/World/MeshUtils.h"

using Engine::Vector3;

float RegionData::Quad::Area() const {
    // A flat 10 by 20 rectangle has diagonals (10, 20) and (-10, 20); their cross product is 400
    // long, so the area is 200.
    return Vector3::Cross(c - a, d - b).magnitude() * 0.5f;
}

std::unique_ptr<Engine::Mesh> RegionData::GenerateRegionMesh(bool readable) const {
    MeshUtils::MeshData data;
    for (const Quad& quad : quads) data.AddQuad(quad.a, quad.b, quad.c, quad.d);
    return data.GenerateMesh(readable);
}

std::optional<Vector3> RegionData::GetCenter() const {
    if (quads.empty()) return std::nullopt;
    Vector3 weighted = Vector3::zero();
    long weights = 0;
    Vector3 corners = Vector3::zero();
    for (const Quad& quad : quads) {
        // An area of 1200 gives ceil(2.4) = 3 and an area of 100 gives 1, so only a quad of zero
        // area weighs nothing.
        const long weight = static_cast<long>(std::ceil(quad.Area() / 500.f));
        weighted += quad.Center() * static_cast<float>(weight);
        weights += weight;
        for (const Vector3& corner : quad) corners += corner;
    }
    if (weights > 0) return weighted / static_cast<float>(weights);
    Engine::Console::LogWarning("Region " + regionName +
                                " has no area: its centre is the average of its corners");
    return corners / static_cast<float>(quads.size() * 4);
}
