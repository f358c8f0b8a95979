#pragma once
// A Bezier curve in 3D: control points evaluated by repeated linear interpolation and sampled into a cached
// polyline of pointCount + 1 points, rebuilt lazily after every change.
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Math/Vector3.h"

namespace Quorvel::Utils {

class Curve {
public:
    const std::vector<Engine::Vector3>& Points() const { return points; }
    int PointCount() const { return pointCount; }
    void SetPointCount(int value) {
        pointCount = value;
        needRecompute = true;
    }
    const std::vector<Engine::Vector3>& CurvePoints();

    void AddPoint(Engine::Vector3 point);
    // Replaces control point `id` when it exists; the cache is rebuilt in any case.
    void SetPoint(Engine::Vector3 point, int id);
    void SetPoints(std::vector<Engine::Vector3> newPoints);
    // NullVector3 for a control point that does not exist.
    Engine::Vector3 GetPoint(int id) const;

    // A position along the cached polyline; NullVector3 with fewer than two cached points.
    Engine::Vector3 GetPositionComputed(float lerp);
    // The cached polyline up to the position at `lerp`.
    std::vector<Engine::Vector3> GetComputedCurvePointsTo(float lerp);
    // The exact curve point of the control points at `lerp` (clamped to 0..1).
    static Engine::Vector3 GetCurvedPosition(const std::vector<Engine::Vector3>& pos, float lerp);

private:
    void ComputeCurve();
    void EnsureComputed() {
        if (needRecompute) ComputeCurve();
    }

    std::vector<Engine::Vector3> points;
    int pointCount = 20;
    std::vector<Engine::Vector3> curvePoints;
    bool needRecompute = true;

    BOOST_DESCRIBE_CLASS(Curve, (), (), (), (points, pointCount))
};

}  // namespace Quorvel::Utils
