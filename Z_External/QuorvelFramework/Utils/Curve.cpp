/*
 * Caches a Bezier curve as a polyline and answers position queries from it. Setters only mark the
 * cache stale; the next query rebuilds it through EnsureComputed. The cache is either empty or
 * holds pointCount + 1 points.
 */
#include "Z_External/QuorvelFramework/Utils/Curve.h"

#include <algorithm>
#include <cmath>

#include "Z_External/QuorvelFramework/Math.h"

namespace Quorvel::Utils {

using Engine::Vector3;

const std::vector<Vector3>& Curve::CurvePoints() {
    EnsureComputed();
    return curvePoints;
}

void Curve::AddPoint(Vector3 point) {
    points.push_back(point);
    needRecompute = true;
}

void Curve::SetPoint(Vector3 point, int id) {
    if (id >= 0 && id < static_cast<int>(points.size())) points[static_cast<size_t>(id)] = point;
    needRecompute = true;
}

void Curve::SetPoints(std::vector<Vector3> newPoints) {
    points = std::move(newPoints);
    needRecompute = true;
}

Vector3 Curve::GetPoint(int id) const {
    return id >= 0 && id < static_cast<int>(points.size()) ? points[static_cast<size_t>(id)]
                                                           : Math::NullVector3;
}

Vector3 Curve::GetCurvedPosition(const std::vector<Vector3>& pos, float lerp) {
    if (pos.empty()) return Math::NullVector3;
    lerp = std::clamp(lerp, 0.f, 1.f);
    std::vector<Vector3> work = pos;
    while (work.size() > 1) {
        // Writing in place works because work[i] still has its old value when work[i - 1] is
        // computed. Each pass leaves one point fewer: 0, 10, 0 at 0.5 becomes 5, 5 and then 5.
        for (size_t i = 1; i < work.size(); ++i) work[i - 1] = work[i - 1] + (work[i] - work[i - 1]) * lerp;
        work.pop_back();
    }
    return work.front();
}

void Curve::ComputeCurve() {
    curvePoints.clear();
    // Fewer than three control points give no curve; the flag stays set, so each later query comes
    // here again.
    if (points.size() < 3 || pointCount < 1) return;
    for (int i = 0; i < pointCount; ++i)
        curvePoints.push_back(
            GetCurvedPosition(points, static_cast<float>(i) / static_cast<float>(pointCount)));
    // The loop stops short of 1, at 19/20 = 0.95 for 20 samples, so the end point is added
    // exactly.
    curvePoints.push_back(points.back());
    needRecompute = false;
}

Vector3 Curve::GetPositionComputed(float lerp) {
    EnsureComputed();
    if (curvePoints.size() < 2) return Math::NullVector3;
    if (lerp >= 1.f) return curvePoints.back();
    if (lerp <= 0.f) return curvePoints.front();
    // With pointCount 20, lerp 0.33 gives f = 6.6: sample 6 plus 0.6 of the way to sample 7. Since
    // lerp is below 1 here, k + 1 is at most pointCount, the last index.
    const float f = static_cast<float>(pointCount) * lerp;
    const size_t k = static_cast<size_t>(std::floor(f));
    return curvePoints[k] +
           (curvePoints[k + 1] - curvePoints[k]) * std::clamp(f - static_cast<float>(k), 0.f, 1.f);
}

std::vector<Vector3> Curve::GetComputedCurvePointsTo(float lerp) {
    EnsureComputed();
    std::vector<Vector3> result;
    // Without a curve the result is an empty list, where GetPositionComputed returns NullVector3.
    if (curvePoints.size() <= 1) return result;
    if (lerp <= 0.f) return {curvePoints.front()};
    if (lerp >= 1.f) return curvePoints;
    const float f = static_cast<float>(pointCount) * lerp;
    const size_t k = static_cast<size_t>(std::floor(f));
    result.assign(curvePoints.begin(), curvePoints.begin() + static_cast<std::ptrdiff_t>(k));
    result.push_back(curvePoints[k] +
                     (curvePoints[k + 1] - curvePoints[k]) * std::clamp(f - static_cast<float>(k), 0.f, 1.f));
    return result;
}

}  // namespace Quorvel::Utils
