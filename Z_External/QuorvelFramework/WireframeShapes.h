#pragma once
// Line lists for debug drawing: a flat arrow and an axis-aligned box.
#include <array>

#include "Engine/Math/Vector3.h"

class WireframeShapes {
public:
    WireframeShapes() = delete;

    struct Line {
        Engine::Vector3 start;
        Engine::Vector3 end;
    };

    // The shaft, then the two head lines. A size of 0 or less becomes 0.1 x the squared length.
    static std::array<Line, 3> CreateWireframe2DArrow(Engine::Vector3 start, Engine::Vector3 end, float tilt,
                                                      float size, Engine::Vector3 up);
    // The face at the lower z, the face at the higher z, then the four edges along z.
    static std::array<Line, 12> CreateWireframeCube(Engine::Vector3 size, Engine::Vector3 center);
};
