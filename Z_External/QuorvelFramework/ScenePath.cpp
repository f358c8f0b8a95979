/*
 * Answers position queries on a polyline by way of a list of line objects built from the
 * waypoints. The list is built on first need and cleared by each method that changes the
 * waypoints; code that edits the public wayPoints directly must call RefreshCache, or the queries
 * keep using the old lines. Walking, cutting and direction queries all start from GetClosestLine,
 * then move along the list by index. A path with fewer than two points gives null, zero or empty
 * results.
 */
#include "Z_External/QuorvelFramework/ScenePath.h"

#include <limits>

#include "Engine/Rendering/Debug.h"
#include "Z_External/QuorvelFramework/Math.h"
#include "Z_External/QuorvelFramework/MathUtils.h"

using Engine::Vector3;

// The ends are compared in order, so the same segment running the other way is not equal.
bool ScenePath::Line::Equals(const Line& other, float eps) const {
    return MathUtils::IsVector3Same(start, other.start, eps) && MathUtils::IsVector3Same(end, other.end, eps);
}

void ScenePath::EnsureLines() {
    // An empty list doubles as the "not built" mark. That is unambiguous because a valid path has
    // at least one line: n points give n - 1 lines.
    if (!cachedLines.empty() || !IsValid()) return;
    cachedLines.reserve(wayPoints.size() - 1);
    for (size_t i = 0; i + 1 < wayPoints.size(); ++i)
        cachedLines.push_back(std::make_shared<Line>(Line{wayPoints[i], wayPoints[i + 1]}));
}

const std::vector<ScenePath::LinePtr>& ScenePath::Lines() {
    EnsureLines();
    return cachedLines;
}

ScenePath::LinePtr ScenePath::LastLine() const {
    if (!IsValid()) return nullptr;
    // A new object, not the cached one; GetLineIndex can still find it because it compares
    // positions.
    return std::make_shared<Line>(Line{wayPoints[wayPoints.size() - 2], wayPoints.back()});
}

void ScenePath::AddWaypoint(Vector3 waypoint) {
    wayPoints.push_back(waypoint);
    cachedLines.clear();
}

void ScenePath::InsertWaypoint(int index, Vector3 waypoint) {
    // An index equal to the point count is allowed and appends.
    if (index < 0 || index > PointsCount()) return;
    wayPoints.insert(wayPoints.begin() + index, waypoint);
    cachedLines.clear();
}

void ScenePath::RemoveWaypoint(int index) {
    if (index < 0 || index >= PointsCount()) return;
    wayPoints.erase(wayPoints.begin() + index);
    cachedLines.clear();
}

void ScenePath::RefreshCache() {
    // Clearing first is what forces the rebuild, since EnsureLines leaves a filled list alone.
    cachedLines.clear();
    EnsureLines();
}

ScenePath::LinePtr ScenePath::GetClosestLine(Vector3 pos, Vector3& closest) {
    if (!IsValid()) return nullptr;
    EnsureLines();
    closest = wayPoints.front();
    LinePtr best;
    float bestDistance = std::numeric_limits<float>::max();
    for (const LinePtr& line : cachedLines) {
        const Vector3 point = Quorvel::Math::Geometry::ClosestPointOnSegment(pos, line->start, line->end);
        const float distance = Vector3::Distance(point, pos);
        // At a corner shared by two lines both distances are equal, so the outgoing line wins and
        // a walk from there continues forward.
        if (distance <= bestDistance) {  // a tie goes to the later line
            bestDistance = distance;
            best = line;
            closest = point;
        }
    }
    return best;
}

ScenePath::LinePtr ScenePath::GetClosestLine(Vector3 pos) {
    Vector3 closest;
    return GetClosestLine(pos, closest);
}

Vector3 ScenePath::GetClosestPoint(Vector3 pos) {
    // This value survives for an invalid path, where GetClosestLine returns before touching
    // closest.
    Vector3 closest = Vector3::zero();
    GetClosestLine(pos, closest);
    return closest;
}

int ScenePath::GetLineIndex(const LinePtr& current) {
    if (!current) return -1;
    EnsureLines();
    // Compares by position within a tolerance, so a copied line works as well as a cached one. The
    // first match wins.
    for (size_t i = 0; i < cachedLines.size(); ++i)
        if (cachedLines[i]->Equals(*current)) return static_cast<int>(i);
    return -1;
}

ScenePath::LinePtr ScenePath::GetNextLine(const LinePtr& current) {
    const int index = GetLineIndex(current);
    if (index < 0 || index + 1 >= static_cast<int>(cachedLines.size())) return nullptr;
    return cachedLines[static_cast<size_t>(index + 1)];
}

Vector3 ScenePath::GetNextPositionOnLine(Vector3 pos, float distance) {
    if (!IsValid()) return Vector3::zero();
    Vector3 p;
    LinePtr line = GetClosestLine(pos, p);
    // A zero or negative distance gives the closest point itself; there is no walking backwards.
    if (!line || distance <= 0.f) return p;
    for (;;) {
        const float remaining = line->Magnitude() - Vector3::Distance(line->start, p);
        // Never steps past the line's end. On points (0,0,0), (10,0,0), (10,0,5), from (8,1,0)
        // with distance 4: the walk starts at (8,0,0), uses 2 to reach the corner, then 2 on the
        // next line, and ends at (10,0,2).
        const float step = std::min(distance, remaining);
        p = p + line->Direction() * step;
        line = GetNextLine(line);
        // No line follows, so p stays on the last one and any distance left over is dropped.
        if (!line) break;
        distance -= step;
        if (distance <= 0.f) break;
        // Restarts from the stored corner, so rounding in the additions does not carry over to the
        // next line.
        p = line->start;
    }
    return p;
}

std::vector<ScenePath::LinePtr> ScenePath::GetStartToPosition(Vector3 pos, bool includeCurrentLine) {
    Vector3 closest;
    const LinePtr line = GetClosestLine(pos, closest);
    if (!line) return {};
    const int index = GetLineIndex(line);
    std::vector<LinePtr> result(cachedLines.begin(), cachedLines.begin() + index);
    result.push_back(includeCurrentLine ? line : std::make_shared<Line>(Line{line->start, closest}));
    return result;
}

std::vector<ScenePath::LinePtr> ScenePath::GetPositionToEnd(Vector3 pos, bool includeCurrentLine) {
    Vector3 closest;
    const LinePtr line = GetClosestLine(pos, closest);
    if (!line) return {};
    const int index = GetLineIndex(line);
    // The mirror case: the cut line comes first. Whole lines in the result are the cached objects
    // themselves, so changing one changes this path's cache.
    std::vector<LinePtr> result{includeCurrentLine ? line : std::make_shared<Line>(Line{closest, line->end})};
    result.insert(result.end(), cachedLines.begin() + index + 1, cachedLines.end());
    return result;
}

Vector3 ScenePath::GetDirection(Vector3 pos) {
    const LinePtr line = GetClosestLine(pos);
    return line ? line->Direction() : Vector3::zero();
}

std::vector<Vector3> ScenePath::ConvertLinesToPoints(const std::vector<LinePtr>& lines) {
    std::vector<Vector3> points;
    // A null first line gives no points, while later nulls are skipped. Only the first start is
    // used, so n joined lines give n + 1 points and gaps between lines are not kept.
    if (lines.empty() || !lines.front()) return points;
    points.push_back(lines.front()->start);
    for (const LinePtr& line : lines)
        if (line) points.push_back(line->end);
    return points;
}

void ScenePath::DebugDraw(Engine::Color color, float duration, bool depthTest) const {
    // Reads the waypoints rather than the cache, which keeps the method const. Writing i + 1 <
    // size avoids the unsigned wrap of size - 1 on an empty path.
    for (size_t i = 0; i + 1 < wayPoints.size(); ++i)
        Engine::Debug::DrawLine(wayPoints[i], wayPoints[i + 1], color, duration, depthTest);
}
