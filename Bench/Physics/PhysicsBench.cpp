// The hex world's physics load: bodies tumbling onto a floor of tile colliders, and the overlap queries
// that targeting and pickups run every frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Physics/MeshCollider.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Rendering/Mesh.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <btBulletDynamicsCommon.h>

namespace {

using namespace Engine;

constexpr int kTilesPerSide = 50;  // 2,500 tiles
constexpr int kBodies = 500;
constexpr float kStep = 0.02f;
constexpr int kBallLayer = 9;
// Distance between neighbours in a row: twice the centre-to-edge distance of a hexagon whose
// corners are one unit out.
const float kColumn = std::sqrt(3.f);

// A hexagonal prism one unit deep, top face at y = 0, corners one unit from the centre.
std::unique_ptr<Mesh> HexPrism() {
    // Vertices 0 to 5 are the top ring and 6 to 11 the bottom ring, so adding 6 to a top index
    // gives the corner below it.
    auto mesh = std::make_unique<Mesh>("HexTile");
    std::vector<Vector3> v;
    for (int ring = 0; ring < 2; ++ring)
        for (int i = 0; i < 6; ++i) {
            const float a = (60.f * i + 30.f) * Mathf::Deg2Rad;
            v.push_back({std::cos(a), ring == 0 ? 0.f : -1.f, std::sin(a)});
        }
    std::vector<int> t;
    // Each cap is a fan of four triangles from its first corner. The bottom one is wound the other
    // way so that it faces down: i = 1 gives {0, 2, 1} on top and {6, 7, 8} below.
    for (int i = 1; i < 5; ++i) t.insert(t.end(), {0, i + 1, i, 6, 6 + i, 7 + i});
    // Two triangles per wall, wound to face outwards. With the caps this makes 8 + 12 = 20
    // triangles.
    for (int i = 0; i < 6; ++i) {
        const int j = (i + 1) % 6;
        t.insert(t.end(), {i, j, 6 + i, j, 6 + j, 6 + i});
    }
    mesh->SetVertices(v);
    mesh->SetTriangles(t);
    return mesh;
}

// Odd rows shift by half a column: tile (1, 1) lies at x = 2.598, z = 1.5.
Vector3 TileCentre(int column, int row) {
    return {kColumn * (column + 0.5f * (row & 1)), 0.f, 1.5f * row};
}

// The floor under a grid root, as the level generator lays it out.
void BuildFloor(Mesh& mesh) {
    Transform& grid = GameObject::Create("Grid").transform();
    for (int row = 0; row < kTilesPerSide; ++row)
        for (int column = 0; column < kTilesPerSide; ++column) {
            GameObject& cell = GameObject::Create("Cell", &grid);
            cell.transform().SetLocalPosition(TileCentre(column, row));
            // One mesh serves all the tiles by pointer, so callers keep it alive until they have
            // reset the application.
            cell.AddComponent<MeshCollider>().SetSharedMesh(&mesh);
        }
}

// Spreads the balls over odd columns and rows in a 25 by 20 pattern, the last one over tile (49,
// 39). The remainders of 7 and 11 vary the sideways offset from 0 to 0.6 and the height from 1 to
// 3, so the balls start clear of the floor, stay over their own tile and don't all land at once.
// RawWorld repeats these formulas, and the comparison holds only while both agree.
void DropBodies() {
    constexpr int kAcross = 25;
    for (int i = 0; i < kBodies; ++i) {
        const int column = i % kAcross, row = i / kAcross;
        GameObject& ball = GameObject::Create("Ball");
        ball.transform().SetPosition(TileCentre(column * 2 + 1, row * 2 + 1) +
                                     Vector3{0.1f * (i % 7), 1.f + 0.2f * (i % 11), 0.f});
        ball.SetLayer(kBallLayer);
        ball.AddComponent<SphereCollider>().SetRadius(0.3f);
        ball.AddComponent<Rigidbody>();
    }
}

// One second of simulation (50 fixed steps); "step" reports the time of one step.
void BM_SpheresOnHexFloor(benchmark::State& state) {
    Console::SetStderrEnabled(false);
    auto mesh = HexPrism();
    for (auto _ : state) {
        // The scene is rebuilt with the clock stopped, because after a second of simulation the
        // balls are no longer where they were dropped.
        state.PauseTiming();
        Application::Reset();
        BuildFloor(*mesh);
        DropBodies();
        Physics::SyncTransforms();  // the floor's batches are built before the clock runs, as Bullet's are
        state.ResumeTiming();
        for (int i = 0; i < 50; ++i) Application::Tick(kStep);
    }
    // The rate flag multiplies 50 by the iterations and divides by the elapsed time, and the
    // invert flag turns steps per second into seconds per step: an iteration of 100 ms reports 2
    // ms.
    state.counters["step"] =
        benchmark::Counter(50, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Application::Reset();
}
BENCHMARK(BM_SpheresOnHexFloor)->Unit(benchmark::kMillisecond)->Iterations(5);

// 10,000 overlap-sphere queries of radius 1.5 over the floor with the bodies at rest on it: against
// everything (argument 0), or masked to the bodies' layer as targeting does (argument 1).
void BM_OverlapSphere10k(benchmark::State& state) {
    Console::SetStderrEnabled(false);
    auto mesh = HexPrism();
    Application::Reset();
    BuildFloor(*mesh);
    DropBodies();
    // Two simulated seconds for the balls to come down before the queries are timed.
    for (int i = 0; i < 100; ++i) Application::Tick(kStep);
    std::vector<Collider*> results;
    size_t found = 0;
    // Layer 9 becomes the bit mask 512.
    const int mask = state.range(0) == 0 ? Physics::AllLayers : 1 << kBallLayer;
    for (auto _ : state) {
        for (int q = 0; q < 10000; ++q) {
            // Walks the floor tile by tile, half a unit above it. The 2,500 tiles are covered four
            // times in 10,000 queries; q = 2537 wraps to column 37, row 0.
            const Vector3 at =
                TileCentre(q % kTilesPerSide, (q / kTilesPerSide) % kTilesPerSide) + Vector3{0, 0.5f, 0};
            found += static_cast<size_t>(Physics::OverlapSphereNonAlloc(at, 1.5f, results, mask));
        }
    }
    // Keeps the summed hit count in use so that the queries can't be optimised away.
    benchmark::DoNotOptimize(found);
    state.counters["query"] = benchmark::Counter(
        10000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Application::Reset();
}
BENCHMARK(BM_OverlapSphere10k)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// An explicit Physics::SyncTransforms: one pass over the 2,500 tiles and 500 bodies, whether or not a
// change was reported (a fixed step syncs only the bodies and what reported a change).
void BM_SyncTransforms(benchmark::State& state) {
    Console::SetStderrEnabled(false);
    auto mesh = HexPrism();
    Application::Reset();
    BuildFloor(*mesh);
    DropBodies();
    // Nothing moves between calls, so this is the cost of a sync that finds the scene unchanged.
    for (auto _ : state) Physics::SyncTransforms();
    Application::Reset();
}
BENCHMARK(BM_SyncTransforms)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The same simulation in a bare Bullet world built as the engine builds its own: the yardstick for what
// the engine adds to a step.
struct RawWorld {
    // Members are destroyed in reverse order. The configuration, dispatcher, broadphase and solver
    // come before the world because it refers to them, and the shapes come before the objects that
    // use them.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<float> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<btBvhTriangleMeshShape> tile;
    // Bullet's arrays point into these buffers without copying, so a buffer must stay alive and
    // keep its size once its chunk is built. A list doesn't move its elements as it grows.
    std::list<std::vector<float>> chunkVertices;
    std::vector<std::unique_ptr<btTriangleIndexVertexArray>> chunkArrays;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    // Each tile its own object, or the tiles merged into one mesh per square of 32 units with a part
    // per tile, as the engine batches static meshes.
    RawWorld(const Mesh& mesh, bool batched) {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Bullet then refreshes the bounds of active objects only, which lets the sleeping floor
        // drop out of that pass.
        world.setForceUpdateAllAabbs(false);
        world.getDispatchInfo().m_deterministicOverlappingPairs = true;
        for (const Vector3& v : mesh.vertices()) vertices.insert(vertices.end(), {v.x, v.y, v.z});
        indices = mesh.triangles();
        // Bullet keeps the pointers, so vertices and indices must not change after this. Both
        // strides are 12 bytes, three values of four bytes.
        arrays = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(indices.size() / 3), indices.data(), 3 * static_cast<int>(sizeof(int)),
            static_cast<int>(mesh.vertices().size()), vertices.data(), 3 * static_cast<int>(sizeof(float)));
        tile = std::make_unique<btBvhTriangleMeshShape>(arrays.get(), true);
        if (batched)
            AddChunks();
        else
            AddTiles();
        constexpr int kAcross = 25;
        // Bullet scales spin by (1 - damping)^step. This value, about 0.049, makes that factor 1 /
        // (1 + 0.02 * 0.05) = 1 / 1.001 for one step.
        const float angularDamping = 1.f - std::pow(1.f + kStep * 0.05f, -1.f / kStep);
        for (int i = 0; i < kBodies; ++i) {
            const int column = i % kAcross, row = i / kAcross;
            const Vector3 at =
                TileCentre(column * 2 + 1, row * 2 + 1) + Vector3{0.1f * (i % 7), 1.f + 0.2f * (i % 11), 0.f};
            auto& shape = shapes.emplace_back(std::make_unique<btSphereShape>(0.3f));
            btVector3 inertia;
            // A solid sphere of mass 1 and radius 0.3 gives 0.4 * 0.09 = 0.036 per axis; with zero
            // inertia the ball would not rotate.
            shape->calculateLocalInertia(1.f, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, shape.get(), inertia);
            auto body = std::make_unique<btRigidBody>(info);
            // There is no motion state to supply a pose, so it is set here, before the world works
            // out the body's bounds on adding it.
            body->setWorldTransform(btTransform(btQuaternion::getIdentity(), {at.x, at.y, at.z}));
            body->setDamping(0.f, angularDamping);
            world.addRigidBody(body.get());
            objects.push_back(std::move(body));
        }
    }
    void AddStatic(btCollisionShape& shape, const btTransform& frame) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(&shape);
        object->setWorldTransform(frame);
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        // A new collision object starts out active; forced to sleep, it is skipped when bounds are
        // refreshed. Its own bounds are computed on adding, so the shape and transform have to be
        // set first.
        object->forceActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(object.get());
        objects.push_back(std::move(object));
    }
    void AddTiles() {
        for (int row = 0; row < kTilesPerSide; ++row)
            for (int column = 0; column < kTilesPerSide; ++column) {
                // A light wrapper at scale 1 for each tile, so that 2,500 objects share a single
                // triangle tree.
                auto& shape = shapes.emplace_back(
                    std::make_unique<btScaledBvhTriangleMeshShape>(tile.get(), btVector3(1, 1, 1)));
                const Vector3 at = TileCentre(column, row);
                AddStatic(*shape, btTransform(btQuaternion::getIdentity(), {at.x, at.y, at.z}));
            }
    }
    void AddChunks() {
        std::map<std::pair<int, int>, std::vector<Vector3>> squares;
        for (int row = 0; row < kTilesPerSide; ++row)
            for (int column = 0; column < kTilesPerSide; ++column) {
                const Vector3 at = TileCentre(column, row);
                // A tile goes to the square that holds its centre, even if its edge hangs over.
                // Centres reach about x = 85.7 and z = 73.5, which gives 3 by 3 squares.
                squares[{static_cast<int>(std::floor(at.x / 32.f)),
                         static_cast<int>(std::floor(at.z / 32.f))}]
                    .push_back(at);
            }
        for (const auto& [square, centres] : squares) {
            auto& chunk = chunkVertices.emplace_back();
            // Vertices are moved into world coordinates, so the chunk itself sits at the identity
            // transform.
            for (const Vector3& at : centres)
                for (size_t i = 0; i < vertices.size(); i += 3)
                    chunk.insert(chunk.end(),
                                 {vertices[i] + at.x, vertices[i + 1] + at.y, vertices[i + 2] + at.z});
            auto& parts = chunkArrays.emplace_back(std::make_unique<btTriangleIndexVertexArray>());
            // Part t starts t * 36 floats into the chunk and reuses the tile's indices, which
            // count from its own first vertex. The addresses are taken after the chunk is filled,
            // since growing it could move the data.
            for (size_t t = 0; t < centres.size(); ++t) {
                btIndexedMesh part;
                part.m_numTriangles = static_cast<int>(indices.size() / 3);
                part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
                part.m_triangleIndexStride = 3 * static_cast<int>(sizeof(int));
                part.m_numVertices = static_cast<int>(vertices.size() / 3);
                part.m_vertexBase =
                    reinterpret_cast<const unsigned char*>(chunk.data() + t * vertices.size());
                part.m_vertexStride = 3 * static_cast<int>(sizeof(float));
                parts->addIndexedMesh(part, PHY_INTEGER);
            }
            auto& shape = shapes.emplace_back(std::make_unique<btBvhTriangleMeshShape>(parts.get(), true));
            AddStatic(*shape, btTransform::getIdentity());
        }
    }
    ~RawWorld() {
        // The world holds plain pointers, and the objects are destroyed before it, so they have to
        // be taken out first.
        for (auto& object : objects) world.removeCollisionObject(object.get());
    }
};

void BM_RawBulletSpheresOnHexFloor(benchmark::State& state) {
    auto mesh = HexPrism();
    for (auto _ : state) {
        state.PauseTiming();
        auto raw = std::make_unique<RawWorld>(*mesh, state.range(0) == 1);
        state.ResumeTiming();
        // With zero substeps Bullet advances by exactly the time given, one step of 0.02 s per
        // call, and carries no remainder over.
        for (int i = 0; i < 50; ++i) raw->world.stepSimulation(kStep, 0, kStep);
        // Tearing down the world is kept off the clock, as building it is.
        state.PauseTiming();
        raw.reset();
        state.ResumeTiming();
    }
    state.counters["step"] =
        benchmark::Counter(50, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RawBulletSpheresOnHexFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
