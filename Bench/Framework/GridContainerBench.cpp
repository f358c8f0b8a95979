// The opponents' grid: every opponent re-filed each frame, then the wake-up rectangles around the hero.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Z_External/QuorvelFramework/Utils/GridContainer.h"

namespace {

using Grid = Quorvel::Utils::GridContainer<int>;

// Walkers whose index is also their id in the grid. The grid's position lookup captures this, so a
// Crowd must not be copied or moved: the new grid would still read the old object's positions.
struct Crowd {
    std::vector<Engine::Vector3> positions;
    std::vector<Engine::Vector3> velocities;
    Grid grid{20.f, [this](const int& id) { return positions[static_cast<size_t>(id)]; }};

    explicit Crowd(int count) {
        uint32_t seed = 12345;
        auto next = [&seed] {
            // A fixed seed and unsigned wrap-around give the same crowd on each run. The top 24
            // bits divided by 2^24 give a float from 0 up to but not including 1, without
            // rounding.
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int i = 0; i < count; ++i) {
            // The position is stored before the id is added, so the lookup can already answer for
            // it.
            positions.push_back({next() * 1000.f - 500.f, 0.f, next() * 1000.f - 500.f});
            velocities.push_back({next() * 8.f - 4.f, 0.f, next() * 8.f - 4.f});
            grid.AddObject(i);
        }
    }

    // One frame of walking inside a 1000 x 1000 area.
    void Move(float dt) {
        for (size_t i = 0; i < positions.size(); ++i) {
            Engine::Vector3& p = positions[i];
            p += velocities[i] * dt;
            // A walker may pass the edge by up to one step; turned round, it takes about the same
            // step back with the same dt.
            if (std::fabs(p.x) > 500.f) velocities[i].x = -velocities[i].x;
            if (std::fabs(p.z) > 500.f) velocities[i].z = -velocities[i].z;
        }
    }
};

void BM_GridFrame(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)));
    std::vector<Grid::GridNode*> nodes;
    nodes.reserve(64);
    int frame = 0;
    size_t seen = 0;
    for (auto _ : state) {
        crowd.Move(1.f / 60.f);
        // Filing follows the move and precedes the queries, so they see this frame's positions.
        for (int id = 0; id < static_cast<int>(crowd.positions.size()); ++id) crowd.grid.RefreshObject(id);
        for (int q = 0; q < 100; ++q) {
            // 60 x 60 rectangles spread over the area, moving a little every frame.
            const float x = static_cast<float>((q * 97 + frame) % 900) - 450.f;
            // With q = 10 and frame = 0, x is 970 % 900 - 450 = -380 and z is 530 % 900 - 450 =
            // 80.
            const float z = static_cast<float>((q * 53 + frame * 3) % 900) - 450.f;
            crowd.grid.RetrieveNodes(Engine::Rect{x - 30.f, z - 30.f, 60.f, 60.f}, nodes);
            // Counts everything in the returned nodes, including items that may lie outside the
            // rectangle itself.
            for (const Grid::GridNode* node : nodes) seen += node->items.size();
        }
        ++frame;
    }
    benchmark::DoNotOptimize(seen);
    state.counters["items_in_queried_nodes_per_frame"] =
        static_cast<double>(seen) / static_cast<double>(frame);
}
BENCHMARK(BM_GridFrame)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The queries alone, to split the frame cost.
void BM_GridQueries(benchmark::State& state) {
    // The same crowd size as BM_GridFrame, but nobody moves or is re-filed.
    Crowd crowd(2000);
    std::vector<Grid::GridNode*> nodes;
    int frame = 0;
    for (auto _ : state) {
        for (int q = 0; q < 100; ++q) {
            const float x = static_cast<float>((q * 97 + frame) % 900) - 450.f;
            const float z = static_cast<float>((q * 53 + frame * 3) % 900) - 450.f;
            crowd.grid.RetrieveNodes(Engine::Rect{x - 30.f, z - 30.f, 60.f, 60.f}, nodes);
            benchmark::DoNotOptimize(nodes.data());
        }
        ++frame;
    }
}
BENCHMARK(BM_GridQueries)->Unit(benchmark::kMicrosecond);

}  // namespace
