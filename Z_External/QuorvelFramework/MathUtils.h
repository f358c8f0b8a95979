#pragma once
// Vector helpers that work mostly on the ground plane (x and z; y is up).
#include <iterator>
#include <string>

#include "Engine/Core/Random.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Math/Ray.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"
#include "Z_External/QuorvelFramework/FrameworkLog.h"

class MathUtils {
public:
    MathUtils() = delete;

    // "No position" for callers of this class; not the same marker as Quorvel::Math::NullVector3.
    static constexpr Engine::Vector3 NullVector = Engine::Vector3::positiveInfinity();

    // Every component closer than eps (strictly).
    static bool IsVector3Same(Engine::Vector3 first, Engine::Vector3 second, float eps);
    static Engine::Vector3 VectorXZ(Engine::Vector3 position) { return {position.x, 0.f, position.z}; }
    static Engine::Vector3 VectorXZ(Engine::Vector2 vector, float y) { return {vector.x, y, vector.y}; }
    // Ground coordinates first, then the height.
    static Engine::Vector3 VectorXZ(float x, float z, float y) { return {x, y, z}; }
    static Engine::Vector3 ConvertVectorXZ(Engine::Vector2 vector) { return {vector.x, 0.f, vector.y}; }

    // The angle in degrees scaled once more by 57.29578, compared with eps (kept as the tuned callers
    // expect).
    static bool IsSameDirection(Engine::Vector3 first, Engine::Vector3 second, float eps);
    // Parallel or opposite within the tolerance.
    static bool IsSameOrientation(Engine::Vector3 first, Engine::Vector3 second, float eps);
    static float DistanceXZ(Engine::Vector3 first, Engine::Vector3 second);

    // Where the ray's line meets the plane (behind the origin too); Quorvel::Math::NullVector3 for a ray
    // parallel to the plane.
    static Engine::Vector3 GetRayPlaneIntersection(const Engine::Ray& ray, Engine::Vector3 planeNormal,
                                                   Engine::Vector3 planePoint);
    // The same with a found flag; `intersection` is Quorvel::Math::NullVector3 when there is none.
    static bool GetRayPlaneIntersection(const Engine::Ray& ray, Engine::Vector3 planeNormal,
                                        Engine::Vector3 planePoint, Engine::Vector3& intersection);

    // Nearest point of the line through a and b, or of the segment when limitOnLine.
    static Engine::Vector3 ClosestPointOnLine(Engine::Vector3 point, Engine::Vector3 a, Engine::Vector3 b,
                                              bool limitOnLine);
    static float PointLineDistance(Engine::Vector3 point, Engine::Vector3 a, Engine::Vector3 b,
                                   bool limitOnLine);
    // The nearest point is found in space; only the ground distance to it is measured.
    static float PointLineDistanceXZ(Engine::Vector3 point, Engine::Vector3 a, Engine::Vector3 b,
                                     bool limitOnLine);

    static Engine::Vector2 MultiplyVector(Engine::Vector2 first, Engine::Vector2 second) {
        return {first.x * second.x, first.y * second.y};
    }
    static Engine::Vector3 MultiplyVector(Engine::Vector3 first, Engine::Vector3 second) {
        return {first.x * second.x, first.y * second.y, first.z * second.z};
    }

    // A point of the unit ball flattened and scaled: denser towards the centre than a uniform disc.
    static Engine::Vector3 RandomInsideCircleXZ(float radius);

    // A uniformly drawn element; an empty list is a caller error (the default value in a release build).
    template <class List>
    static auto RandomElem(const List& array) -> std::remove_cvref_t<decltype(array[0])> {
        const int count = static_cast<int>(std::size(array));
        if (count == 0) {
            Quorvel::detail::CallerError("MathUtils", "RandomElem of an empty list");
            return {};
        }
        return array[static_cast<size_t>(Engine::Random::Range(0, count))];
    }
};
