/*
 * Carries out the scalar and vector arithmetic, the point-in-mesh tests and the distance checks of
 * Math. The vector versions of Step and clamping work one component at a time through a scalar
 * function, and both mesh collision tests ask IsPointInside about one vertex after another.
 * Several integer functions widen to 64 bits so that extreme ints do not overflow.
 */
#include "Z_External/QuorvelFramework/Math.h"

#include <cmath>

#include "Engine/Core/Transform.h"
#include "Engine/Rendering/Mesh.h"
#include "Z_External/QuorvelFramework/FrameworkLog.h"

namespace Quorvel {

using Engine::Vector2;
using Engine::Vector2Int;
using Engine::Vector3;
using Engine::Vector3Int;

int64_t Math::TriangularNumber(int value) {
    if (value < 2) return 0;
    // Widened before multiplying, since the product of two large ints does not fit in an int. For
    // 5 this gives 5 * 4 / 2 = 10, which is 1 + 2 + 3 + 4.
    const int64_t v = value;
    return v * (v - 1) / 2;
}

int Math::Mod(int a, int b) {
    if (b == 0) {
        detail::CallerError("Math", "Mod by zero");
        return 0;
    }
    const int64_t wide = b;
    // % keeps the sign of a, so b is added and the remainder taken again: for -7 and 3, -1 + 3 =
    // 2. A negative b gives a result from b + 1 to 0.
    return static_cast<int>(((a % wide) + wide) % wide);
}

float Math::Mod(float a, float b) {
    // The same two steps as the int version, so -0.5 and 2 give 1.5; a zero b is not reported here
    // and gives NaN.
    return std::fmod(std::fmod(a, b) + b, b);
}

namespace {
// |v| without the overflow of the smallest int.
int64_t WideAbs(int v) {
    return v < 0 ? -static_cast<int64_t>(v) : v;
}
}  // namespace

float Math::GetFurtherFromZero(float a, float b) {
    return std::fabs(a) > std::fabs(b) ? a : b;
}
int Math::GetFurtherFromZero(int a, int b) {
    return WideAbs(a) > WideAbs(b) ? a : b;
}
float Math::GetCloserFromZero(float a, float b) {
    return std::fabs(a) > std::fabs(b) ? b : a;
}
int Math::GetCloserFromZero(int a, int b) {
    return WideAbs(a) > WideAbs(b) ? b : a;
}

Vector3 Math::Average(std::span<const Vector3> vectors) {
    if (vectors.empty()) return Vector3::zero();
    Vector3 sum;
    for (const Vector3& v : vectors) sum += v;
    return sum / static_cast<float>(vectors.size());
}

float Math::Step(float value, float target, float step) {
    // The side of the target picks the direction, so step is expected to be zero or more. From 5
    // to 3 with step 4 the result 1 would pass the target, so 3 is returned.
    if (target < value) {
        const float r = value - step;
        return r < target ? target : r;
    }
    const float r = value + step;
    return r > target ? target : r;
}

float Math::Step(int value, int target, int step) {
    // Wide so that a large step cannot wrap past the target.
    const int64_t v = value, t = target, s = step;
    if (t < v) {
        const int64_t r = v - s;
        return static_cast<float>(r < t ? t : r);
    }
    const int64_t r = v + s;
    return static_cast<float>(r > t ? t : r);
}

Vector2 Math::Step(Vector2 value, Vector2 target, Vector2 step) {
    return {Step(value.x, target.x, step.x), Step(value.y, target.y, step.y)};
}
Vector3 Math::Step(Vector3 value, Vector3 target, Vector3 step) {
    return {Step(value.x, target.x, step.x), Step(value.y, target.y, step.y),
            Step(value.z, target.z, step.z)};
}
Vector2 Math::Step(Vector2 value, Vector2 target, float step) {
    return Step(value, target, Vector2{step, step});
}
Vector3 Math::Step(Vector3 value, Vector3 target, float step) {
    return Step(value, target, Vector3{step, step, step});
}

Vector2 Math::MultiplyVector(Vector2 first, Vector2 second) {
    return {first.x * second.x, first.y * second.y};
}
Vector3 Math::MultiplyVector(Vector3 first, Vector3 second) {
    return {first.x * second.x, first.y * second.y, first.z * second.z};
}
Vector2Int Math::MultiplyVector(Vector2Int first, Vector2Int second) {
    return {first.x * second.x, first.y * second.y};
}
Vector3Int Math::MultiplyVector(Vector3Int first, Vector3Int second) {
    return {first.x * second.x, first.y * second.y, first.z * second.z};
}
Vector2 Math::DivideVector(Vector2 first, Vector2 second) {
    return {first.x / second.x, first.y / second.y};
}
Vector3 Math::DivideVector(Vector3 first, Vector3 second) {
    return {first.x / second.x, first.y / second.y, first.z / second.z};
}

namespace {
float ClampComponent(float v, float min, float max) {
    if (v < min) return min;
    if (v > max) return max;
    return v;
}
int WrappingAbs(int v) {
    // Negated as unsigned, so the smallest int comes back unchanged, still negative, instead of
    // overflowing.
    return v < 0 ? static_cast<int>(0u - static_cast<unsigned>(v)) : v;
}
}  // namespace

Vector2 Math::ClampVector(Vector2 vector, Vector2 min, Vector2 max) {
    return {ClampComponent(vector.x, min.x, max.x), ClampComponent(vector.y, min.y, max.y)};
}
Vector3 Math::ClampVector(Vector3 vector, Vector3 min, Vector3 max) {
    return {ClampComponent(vector.x, min.x, max.x), ClampComponent(vector.y, min.y, max.y),
            ClampComponent(vector.z, min.z, max.z)};
}
Vector2Int Math::AbsVector(Vector2Int val) {
    return {WrappingAbs(val.x), WrappingAbs(val.y)};
}

namespace {
template <class MapVertex>
bool IsInsideConvex(const Engine::Mesh& mesh, Vector3 point, MapVertex map) {
    const std::vector<int> indices = mesh.triangles();
    // A mesh without a full triangle has no face to reject the point, so it counts as containing
    // every point.
    if (indices.size() <= 2) return true;
    const std::vector<Vector3>& vertices = mesh.vertices();
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vector3 p0 = map(vertices[indices[i]]);
        const Vector3 p1 = map(vertices[indices[i + 1]]);
        const Vector3 p2 = map(vertices[indices[i + 2]]);
        const Vector3 n = Vector3::Cross(p1 - p0, p2 - p0).normalized();
        // The point is outside as soon as it lies in front of one face. With normal (0, 1, 0) and
        // a face at y = 1, a point at y = 1.5 gives 0.5 and is rejected, while y = 1 gives 0 and
        // passes.
        if (Vector3::Dot(n, point) - Vector3::Dot(n, p0) > 0.f) return false;
    }
    return true;
}
}  // namespace

bool Math::IsPointInside(const Engine::Mesh& aMesh, Vector3 aLocalPoint) {
    return IsInsideConvex(aMesh, aLocalPoint, [](Vector3 v) { return v; });
}

bool Math::IsPointInside(const Engine::Mesh& aMesh, const Engine::Transform& meshTransform,
                         Vector3 aLocalPoint) {
    // Normals are computed from the mapped vertices, so a mirroring scale in meshTransform would
    // turn them inwards.
    return IsInsideConvex(aMesh, aLocalPoint, [&](Vector3 v) { return meshTransform.TransformPoint(v); });
}

bool Math::MeshColliding(const Engine::Mesh& aMesh, const Engine::Mesh& otherMesh) {
    // Meshes that cross without a vertex of otherMesh inside aMesh give false, so swapping the
    // arguments can change the answer.
    for (const Vector3& v : otherMesh.vertices())
        if (IsPointInside(aMesh, v)) return true;
    return false;
}

bool Math::MeshColliding(const Engine::Mesh& aMesh, const Engine::Transform& meshTransform,
                         const Engine::Mesh& collider, const Engine::Transform& colliderTransform) {
    for (const Vector3& v : aMesh.vertices())
        if (IsPointInside(collider, colliderTransform, meshTransform.TransformPoint(v))) return true;
    return false;
}

bool Math::CheckDistanceFast(Vector3 distance, float value, const CheckDistance& check) {
    // Both sides are squared, which saves a square root and keeps the order for a value of zero or
    // more. The vector (3, 4, 0) against 5 compares 25 with 25.
    return check(distance.sqrMagnitude(), value * value);
}

bool Math::IsDistanceLowEqFast(Vector3 distanceVector, float value) {
    static const CheckDistance lowerOrEqual = [](float distance, float limit) { return distance <= limit; };
    return CheckDistanceFast(distanceVector, value, lowerOrEqual);
}

bool Math::IsDistanceSupEqast(Vector3 distanceVector, float value) {
    static const CheckDistance greaterOrEqual = [](float distance, float limit) { return distance >= limit; };
    return CheckDistanceFast(distanceVector, value, greaterOrEqual);
}

}  // namespace Quorvel
