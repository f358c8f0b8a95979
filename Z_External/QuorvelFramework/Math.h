#pragma once
// Small numeric and vector functions, and the line, plane and rectangle geometry in Math::Geometry.
// Everything is pure: it reads its arguments and the sentinels below and writes only its out arguments.
#include <cstdint>
#include <functional>
#include <limits>
#include <span>

#include "Engine/Math/Ray.h"
#include "Engine/Math/RectInt.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector2Int.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Math/Vector3Int.h"

namespace Engine {
class Mesh;
class Transform;
}  // namespace Engine

namespace Quorvel {

class Math {
public:
    Math() = delete;

    static constexpr float kLowest = std::numeric_limits<float>::lowest();
    // "No point": every out point of Geometry starts as this.
    static constexpr Engine::Vector3 NullVector3{kLowest, kLowest, kLowest};
    static constexpr Engine::Vector2 NullVector2{kLowest, kLowest};
    static constexpr Engine::Vector2Int NullVector2Int{std::numeric_limits<int>::min(),
                                                       std::numeric_limits<int>::min()};

    using CheckDistance = std::function<bool(float distance, float value)>;

    // 1 + 2 + ... + (value - 1); 0 below 2. Wide enough for every int argument.
    static int64_t TriangularNumber(int value);
    // Non-negative remainder for a positive b; computed wide so that no argument overflows.
    static int Mod(int a, int b);
    static float Mod(float a, float b);

    // The argument further from (closer to) zero; a tie gives b (a).
    static float GetFurtherFromZero(float a, float b);
    static int GetFurtherFromZero(int a, int b);
    static float GetCloserFromZero(float a, float b);
    static int GetCloserFromZero(int a, int b);

    // Zero for no vectors.
    static Engine::Vector3 Average(std::span<const Engine::Vector3> vectors);

    // Inclusive at both ends.
    template <class T>
    static bool IsBetween(const T& value, const T& min, const T& max) {
        return !(value < min) && !(max < value);
    }

    // Moves value towards target by step without passing it.
    static float Step(float value, float target, float step);
    static float Step(int value, int target, int step);
    static Engine::Vector2 Step(Engine::Vector2 value, Engine::Vector2 target, Engine::Vector2 step);
    static Engine::Vector3 Step(Engine::Vector3 value, Engine::Vector3 target, Engine::Vector3 step);
    // Each component moves by the same step, so the vector does not travel along a straight line.
    static Engine::Vector2 Step(Engine::Vector2 value, Engine::Vector2 target, float step);
    static Engine::Vector3 Step(Engine::Vector3 value, Engine::Vector3 target, float step);

    static Engine::Vector2 MultiplyVector(Engine::Vector2 first, Engine::Vector2 second);
    static Engine::Vector3 MultiplyVector(Engine::Vector3 first, Engine::Vector3 second);
    static Engine::Vector2Int MultiplyVector(Engine::Vector2Int first, Engine::Vector2Int second);
    static Engine::Vector3Int MultiplyVector(Engine::Vector3Int first, Engine::Vector3Int second);
    static Engine::Vector2 DivideVector(Engine::Vector2 first, Engine::Vector2 second);
    static Engine::Vector3 DivideVector(Engine::Vector3 first, Engine::Vector3 second);
    static Engine::Vector2 ClampVector(Engine::Vector2 vector, Engine::Vector2 min, Engine::Vector2 max);
    static Engine::Vector3 ClampVector(Engine::Vector3 vector, Engine::Vector3 min, Engine::Vector3 max);
    static Engine::Vector2Int AbsVector(Engine::Vector2Int val);

    // Inside or on a closed convex mesh whose triangles face outwards, in the mesh's own space.
    static bool IsPointInside(const Engine::Mesh& aMesh, Engine::Vector3 aLocalPoint);
    // The vertices are mapped to world space; the point is already a world point.
    static bool IsPointInside(const Engine::Mesh& aMesh, const Engine::Transform& meshTransform,
                              Engine::Vector3 aLocalPoint);
    // A vertex of otherMesh inside aMesh.
    static bool MeshColliding(const Engine::Mesh& aMesh, const Engine::Mesh& otherMesh);
    // A vertex of aMesh (in world space) inside collider.
    static bool MeshColliding(const Engine::Mesh& aMesh, const Engine::Transform& meshTransform,
                              const Engine::Mesh& collider, const Engine::Transform& colliderTransform);

    static bool CheckDistanceFast(Engine::Vector3 distance, float value, const CheckDistance& check);
    static bool IsDistanceLowEqFast(Engine::Vector3 distanceVector, float value);
    static bool IsDistanceSupEqast(Engine::Vector3 distanceVector, float value);

    class Geometry;
};

class Math::Geometry {
public:
    Geometry() = delete;

    static Engine::Vector2 PerpendicularClockwise(Engine::Vector2 vector2) { return {vector2.y, -vector2.x}; }
    static Engine::Vector2 PerpendicularCounterClockwise(Engine::Vector2 vector2) {
        return {-vector2.y, vector2.x};
    }
    static Engine::Vector3 RotatePointAroundPivot(Engine::Vector3 point, Engine::Vector3 pivot,
                                                  Engine::Vector3 angles);
    // Unsigned angle in degrees between the two vectors flattened onto the ground.
    static float AngleBetweenVectorAxisYAbs(Engine::Vector3 first, Engine::Vector3 second);
    static float AngleBetweenVectorAxisY(Engine::Vector3 first, Engine::Vector3 second);
    static Engine::Vector3 SetVectorLength(Engine::Vector3 vector, float length);
    static Engine::RectInt CropBoundsForAdjust(Engine::Vector2Int size, Engine::RectInt bounds);
    static Engine::RectInt CropBoundsLocal(Engine::RectInt bounds, Engine::RectInt cropped);
    static bool VectorSameDirection(Engine::Vector3 a, Engine::Vector3 b);
    static bool VectorSameDirection(Engine::Vector3 a, Engine::Vector3 b, float eps);
    static bool VectorNearZero(Engine::Vector3 vec, float eps) { return vec.magnitude() < eps; }

    static Engine::Vector2 ClosestPointOnLine2D(Engine::Vector2 point, Engine::Vector2 a, Engine::Vector2 b);
    // Whether the line through a and b lies ahead of the ray.
    static bool LineIntersectRay2D(Engine::Vector2 rayOrigin, Engine::Vector2 rayDirection, Engine::Vector2 a,
                                   Engine::Vector2 b);
    static Engine::Vector3 ClosestPointOnLine(Engine::Vector3 point, Engine::Vector3 a, Engine::Vector3 b);
    // A segment whose ends coincide gives that end.
    static Engine::Vector3 ClosestPointOnSegment(Engine::Vector3 point, Engine::Vector3 a, Engine::Vector3 b);
    // False for parallel lines.
    static bool ClosestPointsOnTwoLines(Engine::Vector3 linePoint1, Engine::Vector3 lineVec1,
                                        Engine::Vector3 linePoint2, Engine::Vector3 lineVec2,
                                        Engine::Vector3& closestPointLine1,
                                        Engine::Vector3& closestPointLine2);
    // The plane's point is the triangle's centroid.
    static void PlaneFrom3Points(Engine::Vector3 pointA, Engine::Vector3 pointB, Engine::Vector3 pointC,
                                 Engine::Vector3& planeNormal, Engine::Vector3& planePoint);
    // False when the line is parallel to the plane; a plane behind the line point is found too.
    static bool LinePlaneIntersection(Engine::Vector3 linePoint, Engine::Vector3 lineDirection,
                                      Engine::Vector3 planeNormal, Engine::Vector3 planePoint,
                                      Engine::Vector3& intersection);
    static bool RayPlaneIntersection(const Engine::Ray& ray, Engine::Vector3 planeNormal,
                                     Engine::Vector3 planePoint, Engine::Vector3& intersection);
    // The rectangle has a corner at rectOrigin and extends rectSize.x along rectRight, rectSize.y along
    // rectUp.
    static bool LineRectIntersection(Engine::Vector3 linePoint, Engine::Vector3 lineDirection,
                                     Engine::Vector3 rectNormal, Engine::Vector3 rectOrigin,
                                     Engine::Vector3 rectRight, Engine::Vector3 rectUp,
                                     Engine::Vector2 rectSize, Engine::Vector3& intersection);
    static bool RayRectIntersection(const Engine::Ray& ray, Engine::Vector3 rectNormal,
                                    Engine::Vector3 rectOrigin, Engine::Vector3 rectRight,
                                    Engine::Vector3 rectUp, Engine::Vector2 rectSize,
                                    Engine::Vector3& intersection);
    // Distances from the corner along the two sides; never negative.
    static Engine::Vector2 GetRectLocalPosition(Engine::Vector3 pos, Engine::Vector3 rectNormal,
                                                Engine::Vector3 rectOrigin, Engine::Vector3 rectRight,
                                                Engine::Vector3 rectUp, Engine::Vector2 rectSize);
    static Engine::Vector2 GetRectNormalizedPosition(Engine::Vector3 pos, Engine::Vector3 rectNormal,
                                                     Engine::Vector3 rectOrigin, Engine::Vector3 rectRight,
                                                     Engine::Vector3 rectUp, Engine::Vector2 rectSize);
};

}  // namespace Quorvel
