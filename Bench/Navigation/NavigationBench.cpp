// Navigation on a level the size of a 100 x 100 hex-cell map: building its mesh from the cells' meshes
// (with and without carving obstacles), path queries across it, and a crowd of agents walking it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Navigation/NavMesh.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Navigation/NavMeshObstacle.h"
#include "Engine/Navigation/NavMeshSurface.h"
#include "Engine/Rendering/Mesh.h"

namespace {

using namespace Engine;

constexpr int kCells = 100;
constexpr float kCellSize = 2.f;  // centre to corner
// Centre to the middle of an edge: cos 30 degrees times the corner distance, about 1.732, so
// neighbours in a row lie 2 * kInner, about 3.464, apart.
constexpr float kInner = kCellSize * 0.8660254f;

// The flat top of one hex cell, facing up.
std::unique_ptr<Mesh> MakeHexTop() {
    auto mesh = std::make_unique<Mesh>("HexTop");
    std::vector<Vector3> vertices{Vector3::zero()};
    // Vertex 0 is the centre and 1 to 6 are the corners, at 30, 90 and so on up to 330 degrees,
    // which puts two edges square to the x axis.
    for (int k = 0; k < 6; ++k) {
        const float angle = (30.f + 60.f * k) * Mathf::Deg2Rad;
        vertices.push_back({kCellSize * std::cos(angle), 0.f, kCellSize * std::sin(angle)});
    }
    std::vector<int> triangles;
    // A fan round the centre. The later corner comes before the earlier one so that the cross
    // product of the edges points to +y; k = 5 gives {0, 1, 6}, where the modulo closes the ring.
    for (int k = 0; k < 6; ++k) triangles.insert(triangles.end(), {0, 1 + (k + 1) % 6, 1 + k});
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

// Odd rows shift by half a cell so the hexes interlock: cell (0, 1) lies at x = 1.732, z = 3.
Vector3 CellCentre(int i, int j) {
    return {2.f * kInner * (i + 0.5f * (j & 1)), 0.f, 1.5f * kCellSize * j};
}

// Owns the hex mesh handed to the surface; the surface pointer belongs to the scene. The
// destructor body resets the application before the members go, so the mesh outlives the level
// that was built from it.
struct HexLevel {
    std::unique_ptr<Mesh> hex = MakeHexTop();
    NavMeshSurface* surface = nullptr;

    explicit HexLevel(int obstacles) {
        Console::SetStderrEnabled(false);
        Application::Reset();
        GameObject& root = GameObject::Create("Level");
        surface = &root.AddComponent<NavMeshSurface>();
        for (int j = 0; j < kCells; ++j)
            for (int i = 0; i < kCells; ++i) surface->AddSource(*hex, Matrix4x4::Translate(CellCentre(i, j)));
        // Blocking cells scattered like mountains: box obstacles a cell wide and 10 deep.
        std::mt19937 random(7);
        // The fixed seed repeats the layout from run to run. Cells are drawn with replacement, so
        // two obstacles can share one and fewer cells than obstacles may be blocked.
        for (int n = 0; n < obstacles; ++n) {
            GameObject& go = GameObject::Create("Generated_Collider", &root.transform());
            go.transform().SetPosition(CellCentre(random() % kCells, random() % kCells) +
                                       Vector3{0.f, 5.f, 0.f});
            auto& obstacle = go.AddComponent<NavMeshObstacle>();
            // Cancels the object's height of 5, which brings the box's centre back to y = 0 so
            // that it straddles the floor.
            obstacle.center = {0.f, -5.f, 0.f};
            obstacle.size = {2.5f, 10.f, 2.5f};
            obstacle.carveOnlyStationary = true;
        }
    }
    ~HexLevel() { Application::Reset(); }

    // Gives a cell's centre, which may be one that an obstacle covers. The caller's generator
    // advances, so successive calls differ.
    Vector3 RandomPoint(std::mt19937& random) const {
        std::uniform_int_distribution<int> cell(0, kCells - 1);
        return CellCentre(cell(random), cell(random));
    }
};

void BM_BuildHexLevel(benchmark::State& state) {
    HexLevel level(static_cast<int>(state.range(0)));
    // The level is set up before the loop, so the time covers the mesh build alone, repeated over
    // the same sources.
    for (auto _ : state) benchmark::DoNotOptimize(level.surface->BuildNavMesh());
    state.counters["triangles"] = static_cast<double>(NavMesh::CalculateTriangulation().indices.size() / 3);
}
BENCHMARK(BM_BuildHexLevel)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PathQueries1000(benchmark::State& state) {
    HexLevel level(1000);
    level.surface->BuildNavMesh();
    std::mt19937 random(11);
    std::vector<std::pair<Vector3, Vector3>> pairs;
    // The pairs are drawn ahead of the clock, and each iteration answers the same 1,000 queries.
    for (int i = 0; i < 1000; ++i) pairs.emplace_back(level.RandomPoint(random), level.RandomPoint(random));
    NavMeshPath path;
    int complete = 0;
    for (auto _ : state) {
        // Restarted per iteration so that the counter reports one pass of 1,000 queries, not the
        // sum of them.
        complete = 0;
        for (const auto& [from, to] : pairs)
            if (NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path) &&
                path.status() == NavMeshPathStatus::PathComplete)
                ++complete;
    }
    state.counters["complete"] = complete;
}
BENCHMARK(BM_PathQueries1000)->Unit(benchmark::kMillisecond);

// 200 agents walking to random cells, picking a new one on arrival; 10 simulated seconds per iteration.
void BM_Agents200For10Seconds(benchmark::State& state) {
    HexLevel level(0);
    level.surface->BuildNavMesh();
    std::mt19937 random(13);
    std::vector<NavMeshAgent*> agents;
    const Vector3 middle = CellCentre(kCells / 2, kCells / 2);
    for (int i = 0; i < 200; ++i) {
        // Packed into the middle of the map so they meet and avoid each other.
        GameObject& go = GameObject::Create("Agent");
        // A block of 20 by 10 agents spaced 1.5 apart: x runs from -15 to 13.5 and z from -7.5 to
        // 6 round the middle.
        go.transform().SetPosition(middle + Vector3{(i % 20) * 1.5f - 15.f, 0.f, (i / 20) * 1.5f - 7.5f});
        agents.push_back(&go.AddComponent<NavMeshAgent>());
    }
    // Targets stay within 25 units of the middle on each axis, so the crowd keeps crossing itself
    // instead of thinning out over the map.
    std::uniform_real_distribution<float> offset(-25.f, 25.f);
    auto retarget = [&](NavMeshAgent& agent) {
        agent.SetDestination(middle + Vector3{offset(random), 0.f, offset(random)});
    };
    for (NavMeshAgent* agent : agents) retarget(*agent);
    constexpr int kFrames = 600;
    double worstFrame = 0.0;
    double totalMs = 0.0;
    int frames = 0;
    for (auto _ : state) {
        // The inner clock covers the tick alone; choosing new targets counts towards the
        // iteration's time but not towards the frame counters. Agents carry on from where the
        // previous iteration left them.
        for (int frame = 0; frame < kFrames; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            Application::Tick(1.f / 60.f);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            worstFrame = std::max(worstFrame, ms);
            totalMs += ms;
            ++frames;
            for (NavMeshAgent* agent : agents)
                if (!agent->pathPending() && agent->remainingDistance() <= 0.5f) retarget(*agent);
        }
    }
    state.counters["ms_per_frame"] = totalMs / std::max(1, frames);
    state.counters["worst_frame_ms"] = worstFrame;
}
BENCHMARK(BM_Agents200For10Seconds)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
