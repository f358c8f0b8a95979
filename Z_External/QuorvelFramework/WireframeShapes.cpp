/*
 * Computes line endpoints from plain vector arithmetic and returns them by value, drawing nothing
 * and keeping no state.
 */
#include "Z_External/QuorvelFramework/WireframeShapes.h"

using Engine::Vector3;

std::array<WireframeShapes::Line, 3> WireframeShapes::CreateWireframe2DArrow(Vector3 start, Vector3 end,
                                                                             float tilt, float size,
                                                                             Vector3 up) {
    // A near-zero up would make the cross product vanish and fold both head lines onto the shaft.
    if (up.sqrMagnitude() < 9.9999994e-11f) up = Vector3::up();
    const Vector3 d = end - start;
    if (size <= 0.f) size = 0.1f * d.sqrMagnitude();
    // Size is a fraction of the shaft, as d is not normalized: for a length of 2, the default is
    // 0.1 x 4 = 0.4, so the head reaches back 0.8.
    const Vector3 base = end - d * size;
    const Vector3 w = Vector3::Cross(d, up) * tilt;
    return {Line{start, end}, Line{end, base + w}, Line{end, base - w}};
}

std::array<WireframeShapes::Line, 12> WireframeShapes::CreateWireframeCube(Vector3 size, Vector3 center) {
    const Vector3 h = size * 0.5f;
    const Vector3 c = center;
    // Corners i and i + 4 differ only in z; the index pairs below rely on this order.
    const Vector3 corners[8] = {
        {c.x - h.x, c.y - h.y, c.z - h.z}, {c.x + h.x, c.y - h.y, c.z - h.z},
        {c.x + h.x, c.y + h.y, c.z - h.z}, {c.x - h.x, c.y + h.y, c.z - h.z},
        {c.x - h.x, c.y - h.y, c.z + h.z}, {c.x + h.x, c.y - h.y, c.z + h.z},
        {c.x + h.x, c.y + h.y, c.z + h.z}, {c.x - h.x, c.y + h.y, c.z + h.z},
    };
    constexpr int pairs[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                  {6, 7}, {7, 4}, {0, 4}, {3, 7}, {1, 5}, {2, 6}};
    std::array<Line, 12> lines;
    for (int i = 0; i < 12; ++i) lines[i] = {corners[pairs[i][0]], corners[pairs[i][1]]};
    return lines;
}
