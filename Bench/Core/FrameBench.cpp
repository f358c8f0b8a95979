// Engine overhead: frames of many behaviours, with and without objects coming and going, against a plain
// loop of virtual calls over the same behaviours; and an event raise.
#include <benchmark/benchmark.h>

#include <deque>
#include <string>
#include <vector>

#include "Bench/AllocationCounter.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"

namespace {

constexpr float kFrame = 0.001f;  // below the fixed step: frame phases only, nearly every frame

struct Empty : Engine::Behaviour {
    void Update() override {}
};

// The two behaviours every object of the churn world carries.
struct Mover : Engine::Behaviour {
    int frames = 0;
    void Update() override { ++frames; }
};
struct Watcher : Engine::Behaviour {
    int seen = 0;
    void Update() override { seen += 2; }
};

void AllocationCounter(benchmark::State& state, long before) {
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}

void BM_FrameOverhead(benchmark::State& state) {
    Engine::Console::SetStderrEnabled(false);
    Engine::Application::Reset();
    const int objects = 1000;
    const int perObject = static_cast<int>(state.range(0)) / objects;
    for (int i = 0; i < objects; ++i) {
        Engine::GameObject& go = Engine::GameObject::Create("O" + std::to_string(i));
        for (int j = 0; j < perObject; ++j) go.AddComponent<Empty>();
    }
    Engine::Application::Tick(1.f / 60.f);
    Engine::Application::Tick(1.f / 60.f);
    const long before = allocations.load();
    for (auto _ : state) Engine::Application::Tick(kFrame);
    AllocationCounter(state, before);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["ns_per_behaviour"] = benchmark::Counter(
        static_cast<double>(state.iterations() * state.range(0)),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
    Engine::Application::Reset();
}
BENCHMARK(BM_FrameOverhead)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A world of `count` objects with a Mover and a Watcher each, started and settled.
struct ChurnWorld {
    std::deque<Engine::GameObject*> spawned;  // oldest first
    int next = 0;

    explicit ChurnWorld(int count) {
        Engine::Console::SetStderrEnabled(false);
        Engine::Application::Reset();
        for (int i = 0; i < count; ++i) Spawn();
        Engine::Application::Tick(1.f / 60.f);
        Engine::Application::Tick(1.f / 60.f);
    }
    ~ChurnWorld() { Engine::Application::Reset(); }

    void Spawn() {
        Engine::GameObject& go = Engine::GameObject::Create("Unit");
        go.AddComponent<Mover>();
        go.AddComponent<Watcher>();
        spawned.push_back(&go);
        ++next;
    }
    void DestroyOldest() {
        Engine::Destroy(spawned.front());
        spawned.pop_front();
    }
};

void ReportFrame(benchmark::State& state, long before, int behaviours) {
    AllocationCounter(state, before);
    state.counters["ns_per_behaviour"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * behaviours,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

void BM_SteadyFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    ChurnWorld world(count);
    const long before = allocations.load();
    for (auto _ : state) Engine::Application::Tick(kFrame);
    ReportFrame(state, before, 2 * count);
}
BENCHMARK(BM_SteadyFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// `range(1)` objects spawn and as many of the oldest are destroyed every frame.
void BM_SpawnAndDestroyFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int churn = static_cast<int>(state.range(1));
    ChurnWorld world(count);
    const long before = allocations.load();
    for (auto _ : state) {
        for (int i = 0; i < churn; ++i) {
            world.Spawn();
            world.DestroyOldest();
        }
        Engine::Application::Tick(kFrame);
    }
    ReportFrame(state, before, 2 * count);
    // Heap allocations per object spawned and destroyed, the frame's own included.
    state.counters["allocs_per_object"] =
        static_cast<double>(allocations.load() - before) / (static_cast<double>(state.iterations()) * churn);
}
BENCHMARK(BM_SpawnAndDestroyFrame)->Args({10000, 1})->Args({10000, 100})->Unit(benchmark::kMicrosecond);

// One behaviour is switched off or back on every frame.
void BM_SetEnabledFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    ChurnWorld world(count);
    std::vector<Mover*> movers;
    for (Engine::GameObject* go : world.spawned) movers.push_back(go->GetComponent<Mover>());
    size_t frame = 0;
    const long before = allocations.load();
    for (auto _ : state) {
        Mover* m = movers[(frame / 2 * 7919) % movers.size()];
        m->SetEnabled(!m->enabled());
        ++frame;
        Engine::Application::Tick(kFrame);
    }
    ReportFrame(state, before, 2 * count);
}
BENCHMARK(BM_SetEnabledFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The floor for the frame's dispatch: the same behaviours' Update called through their vtables in a loop.
void BM_RawVirtualLoop(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    ChurnWorld world(count);
    std::vector<Engine::Behaviour*> behaviours;
    for (Engine::GameObject* go : world.spawned) {
        behaviours.push_back(go->GetComponent<Mover>());
        behaviours.push_back(go->GetComponent<Watcher>());
    }
    const long before = allocations.load();
    for (auto _ : state) {
        for (Engine::Behaviour* b : behaviours) b->Update();
        benchmark::ClobberMemory();
    }
    ReportFrame(state, before, 2 * count);
}
BENCHMARK(BM_RawVirtualLoop)->Arg(10000)->Unit(benchmark::kMicrosecond);

struct Receiver {
    int hits = 0;
    void On(int v) { hits += v; }
};

void BM_EventRaise10(benchmark::State& state) {
    Engine::Event<int> ev;
    Receiver receivers[10];
    for (auto& r : receivers) ev.Add(&r, &Receiver::On);
    for (auto _ : state) ev.Raise(1);
    benchmark::DoNotOptimize(receivers[0].hits);
}
BENCHMARK(BM_EventRaise10);

}  // namespace
