// Engine overhead: a frame of many behaviours with an empty Update, and an event raise.
#include <benchmark/benchmark.h>

#include "Bench/AllocationCounter.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"

namespace {

struct Empty : Engine::Behaviour {
    void Update() override {}
};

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
    for (auto _ : state) Engine::Application::Tick(0.001f);  // below the fixed step: frame phases only
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["ns_per_behaviour"] = benchmark::Counter(
        static_cast<double>(state.iterations() * state.range(0)),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
    Engine::Application::Reset();
}
BENCHMARK(BM_FrameOverhead)->Arg(10000)->Unit(benchmark::kMicrosecond);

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
