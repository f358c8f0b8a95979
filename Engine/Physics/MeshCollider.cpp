/*
 * Builds Bullet shapes from a mesh: a convex hull with the scale baked into its points, or a
 * triangle tree wrapped in a scaled shape. The tree is unscaled, so colliders of any scale can
 * share one for the same mesh version. The shape key carries what the result depends on, and
 * closest-point queries work on the hull only.
 */
#include "Engine/Physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>

#include <map>
#include <utility>

#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/BulletMath.h"
#include "Engine/Physics/PhysicsWorld.h"

ENGINE_REGISTER_TYPE(Engine::MeshCollider, Engine::Collider, "Engine.MeshCollider")

namespace Engine {
namespace {

using detail::TriangleTree;

// The cache holds weak references, so a tree lives only as long as some shape uses it. A new mesh
// version has a new key and gets its own tree. Failures are not cached, so a bad mesh is checked
// and logged again on each build.
std::shared_ptr<TriangleTree> TreeFor(const Mesh& mesh) {
    static std::map<std::pair<int, uint64_t>, std::weak_ptr<TriangleTree>> cache;
    const auto key = std::make_pair(mesh.GetInstanceID(), mesh.version());
    if (auto it = cache.find(key); it != cache.end())
        if (auto tree = it->second.lock()) return tree;
    // Done only when a tree has to be built, which keeps entries of old meshes and versions from
    // piling up.
    std::erase_if(cache, [](const auto& entry) { return entry.second.expired(); });

    auto tree = std::make_shared<TriangleTree>();
    for (const Vector3& v : mesh.vertices()) tree->vertices.insert(tree->vertices.end(), {v.x, v.y, v.z});
    const int vertexCount = mesh.vertexCount();
    for (int i : mesh.triangles()) {
        if (i < 0 || i >= vertexCount) {
            Console::LogError("Mesh '" + mesh.name() +
                              "' has a triangle index out of range; its collider is empty");
            return nullptr;
        }
        tree->indices.push_back(i);
    }
    if (tree->indices.size() < 3) return nullptr;
    // Bullet keeps pointers to these arrays instead of copying them, so the tree owns both vectors
    // and they must not change from here on. Leftover indices are ignored: 7 make 2 triangles.
    tree->arrays = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(tree->indices.size() / 3), tree->indices.data(), 3 * static_cast<int>(sizeof(int)),
        vertexCount, tree->vertices.data(), 3 * static_cast<int>(sizeof(float)));
    tree->shape = std::make_unique<btBvhTriangleMeshShape>(tree->arrays.get(), true);
    cache[key] = tree;
    return tree;
}

}  // namespace

// Center and size keep their defaults, as a mesh has neither. The version is needed because a mesh
// edited in place keeps its address.
ColliderShapeKey MeshCollider::shapeKey(Vector3 scale) const {
    ColliderShapeKey key;
    key.scale = scale;
    if (const Mesh* mesh = sharedMesh.get()) {
        key.mesh = mesh;
        key.meshVersion = mesh->version();
    }
    key.convex = convex;
    return key;
}

detail::ColliderShape MeshCollider::BuildShape(const ColliderShapeKey& key) const {
    const Mesh* mesh = sharedMesh.get();
    if (!mesh || mesh->vertexCount() == 0) return {};
    if (key.convex) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounding box, which would otherwise be recomputed for each
        // point; the call after the loop does it once.
        for (const Vector3& v : mesh->vertices())
            hull->addPoint(detail::ToBullet(Vector3::Scale(v, key.scale)), false);
        hull->recalcLocalAabb();
        return {std::move(hull), nullptr};
    }
    std::shared_ptr<TriangleTree> tree = TreeFor(*mesh);
    if (!tree) return {};
    auto scaled =
        std::make_unique<btScaledBvhTriangleMeshShape>(tree->shape.get(), detail::ToBullet(key.scale));
    // The scaled shape only points at the tree's shape, so the shared tree has to travel with it.
    return {std::move(scaled), tree, tree.get()};
}

Vector3 MeshCollider::ClosestPointInShape(const ColliderShapeKey& key, const btCollisionShape& shape,
                                          Vector3 local) const {
    if (!key.convex || !shape.isConvex()) {
        Console::LogWarning(
            "ClosestPoint needs a convex mesh collider; '" + gameObject().name() + "' is not convex", this);
        return local;
    }
    // Distance from the hull to a point: a zero-radius sphere in Bullet's pair detector.
    btSphereShape point(0.f);
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver depth;
    btGjkPairDetector detector(static_cast<const btConvexShape*>(&shape), &point, &simplex, &depth);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA.setIdentity();
    input.m_transformB.setIdentity();
    // `local` is already in the hull's frame, so the hull stays at the origin and only the point
    // is moved.
    input.m_transformB.setOrigin(detail::ToBullet(local));
    btPointCollector result;
    detector.getClosestPoints(input, result, nullptr);
    // A distance of zero or less means the point is on or inside the hull, and then it is its own
    // answer.
    if (!result.m_hasResult || result.m_distance <= 0.f) return local;
    // The result point lies on the sphere, that is at `local`, and the normal points from there to
    // the hull. From x = 2 with distance 1.5 and normal (-1, 0, 0) this gives x = 0.5.
    return detail::ToEngine(result.m_pointInWorld + result.m_normalOnBInWorld * result.m_distance);
}

}  // namespace Engine
