#pragma once
// A polyline drawn in the world with a width and a colour from start to end.
#include <vector>

#include "Engine/Math/Color.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Rendering/Renderer.h"

namespace Engine {

class LineRenderer : public Renderer {
public:
    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    float widthMultiplier = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    int numCornerVertices = 0;
    int numCapVertices = 0;

    int positionCount() const { return static_cast<int>(positions.size()); }
    // Growing adds points at the origin; shrinking drops the last ones.
    void SetPositionCount(int count);
    Vector3 GetPosition(int index) const;
    void SetPosition(int index, Vector3 position);
    void SetPositions(const std::vector<Vector3>& points) { positions = points; }
    int GetPositions(std::vector<Vector3>& out) const;

    // Around the points (in world space) widened by half the largest width.
    Bounds bounds() const override;

private:
    bool ValidIndex(int index) const;

    BOOST_DESCRIBE_CLASS(LineRenderer, (Renderer),
                         (positions, useWorldSpace, loop, startWidth, endWidth, widthMultiplier, startColor,
                          endColor, numCornerVertices, numCapVertices),
                         (), ())
};

}  // namespace Engine
