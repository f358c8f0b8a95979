#pragma once
// An authored open polyline of world-space waypoints, with its segments cached on demand, and queries for
// the closest point and segment, walking a distance along the path, and cutting it at a position.
#include <memory>
#include <optional>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Math/Color.h"
#include "Engine/Math/Vector3.h"

class ScenePath {
public:
    struct Line {
        Engine::Vector3 start;
        Engine::Vector3 end;

        Engine::Vector3 Vector() const { return end - start; }
        float Magnitude() const { return Vector().magnitude(); }
        Engine::Vector3 Direction() const {
            return Magnitude() <= 1e-5f ? Engine::Vector3::zero() : Vector() / Magnitude();
        }
        bool Equals(const Line& other, float eps = 5e-4f) const;
    };
    using LinePtr = std::shared_ptr<Line>;

    std::vector<Engine::Vector3> wayPoints;  // authored

    const std::vector<Engine::Vector3>& Waypoints() const { return wayPoints; }
    int PointsCount() const { return static_cast<int>(wayPoints.size()); }
    bool IsValid() const { return wayPoints.size() >= 2; }
    Engine::Vector3 Start() const { return IsValid() ? wayPoints.front() : Engine::Vector3::zero(); }
    Engine::Vector3 End() const { return IsValid() ? wayPoints.back() : Engine::Vector3::zero(); }
    LinePtr LastLine() const;
    // The cached lines (the path's own objects); empty when the path is not valid.
    const std::vector<LinePtr>& Lines();

    void AddWaypoint(Engine::Vector3 waypoint);
    void InsertWaypoint(int index, Engine::Vector3 waypoint);
    void RemoveWaypoint(int index);
    void RefreshCache();

    Engine::Vector3 GetClosestPoint(Engine::Vector3 pos);
    LinePtr GetClosestLine(Engine::Vector3 pos);
    LinePtr GetClosestLine(Engine::Vector3 pos, Engine::Vector3& closest);
    LinePtr GetNextLine(const LinePtr& current);
    int GetLineIndex(const LinePtr& current);
    Engine::Vector3 GetNextPositionOnLine(Engine::Vector3 pos, float distance);
    // Empty for a path that is not valid.
    std::vector<LinePtr> GetStartToPosition(Engine::Vector3 pos, bool includeCurrentLine);
    std::vector<LinePtr> GetPositionToEnd(Engine::Vector3 pos, bool includeCurrentLine);
    Engine::Vector3 GetDirection(Engine::Vector3 pos);
    static std::vector<Engine::Vector3> ConvertLinesToPoints(const std::vector<LinePtr>& lines);

    void DebugDraw(Engine::Color color, float duration, bool depthTest) const;
    void DrawGizmos(Engine::Color) const {}

private:
    void EnsureLines();

    std::vector<LinePtr> cachedLines;

    BOOST_DESCRIBE_CLASS(ScenePath, (), (wayPoints), (), ())
};
