#pragma once
// A polyline drawn in the world with a width and a colour from start to end. A width curve or a colour
// gradient with keys, when authored, shapes the line along its length instead of the start and end values.
#include <vector>

#include "Engine/Animation/AnimationCurve.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Gradient.h"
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
    AnimationCurve widthCurve;  // over 0..1 along the line
    Gradient colorGradient;     // over 0..1 along the line

    // Width and colour at `t` (0 the first point, 1 the last), as drawn.
    float WidthAt(float t) const;
    Color ColorAt(float t) const;

    int positionCount() const { return static_cast<int>(positions.size()); }
    // Growing adds points at the origin; shrinking drops the last ones.
    void SetPositionCount(int count);
    Vector3 GetPosition(int index) const;
    void SetPosition(int index, Vector3 position);
    void SetPositions(const std::vector<Vector3>& points) { positions = points; }
    int GetPositions(std::vector<Vector3>& out) const;

    // Around the points (in world space) widened by the largest width.
    Bounds bounds() const override;

private:
    bool ValidIndex(int index) const;
    float MaxWidth() const;  // the widest key of the curve, or of the two ends

    BOOST_DESCRIBE_CLASS(LineRenderer, (Renderer),
                         (positions, useWorldSpace, loop, startWidth, endWidth, widthMultiplier, startColor,
                          endColor, numCornerVertices, numCapVertices, widthCurve, colorGradient),
                         (), ())
};

}  // namespace Engine
