// The opponent manager while the hero walks across the level: opponents stand in square nodes of the
// manager's grid, five to a node, each with its brain; per frame only those near the hero run and the
// others sleep. Two level sizes show that the cost follows the opponents near the hero, not the level.
// One iteration is one whole frame; allocations per frame are reported after a warm-up walk.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

// The fight benchmark of this program replaces the allocation functions.
#define VANDREL_ALLOCATIONS_COUNTED_ELSEWHERE
#include "Bench/AllocationCounter.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Game/Characters/CombatManager.h"
#include "Game/Characters/OpponentCharacter.h"
#include "Game/Characters/OpponentCharacterController.h"
#include "Game/Characters/OpponentManager.h"
#include "Game/Characters/PlayerCharacter.h"

namespace {

using Engine::GameObject;

constexpr float kNodeSize = 20.f;
constexpr int kPerNode = 5;
constexpr float kFrame = 1.f / 60.f;
constexpr float kWalkSpeed = 6.f;  // units per second

struct Level {
    std::unique_ptr<OpponentCharacterSettings> opponentSettings =
        std::make_unique<OpponentCharacterSettings>();
    std::unique_ptr<PlayerCharacterSettings> heroSettings = std::make_unique<PlayerCharacterSettings>();
    GameObject* hero = nullptr;
    OpponentManager* manager = nullptr;
};

// A square of side x side nodes, each holding five opponents spread inside it.
void BuildLevel(Level& level, int side) {
    GameObject::Create("Combat").AddComponent<CombatManager>();
    GameObject& hero = GameObject::Create("Hero");
    hero.SetActive(false);
    hero.AddComponent<PlayerCharacter>().characterSettings = level.heroSettings.get();
    hero.SetActive(true);
    hero.transform().SetPosition({10.f, 0.f, 10.f});
    level.hero = &hero;
    level.manager = &GameObject::Create("Opponents").AddComponent<OpponentManager>();
    level.manager->displayDebugInterface = false;
    for (int x = 0; x < side; ++x)
        for (int z = 0; z < side; ++z)
            for (int i = 0; i < kPerNode; ++i) {
                GameObject& go = GameObject::Create("Opponent");
                go.SetActive(false);
                go.transform().SetPosition(
                    {x * kNodeSize + 2.f + 3.f * static_cast<float>(i), 0.f, z * kNodeSize + 10.f});
                auto& opponent = go.AddComponent<OpponentCharacter>();
                opponent.characterSettings = level.opponentSettings.get();
                go.AddComponent<OpponentCharacterController>();
                go.SetActive(true);
            }
}

// Walks the hero along the rows of the level, back and forth.
void Walk(Level& level, int side, long frame) {
    const float span = side * kNodeSize;
    const float travelled = static_cast<float>(frame) * kFrame * kWalkSpeed;
    const int row = static_cast<int>(travelled / span);
    const float along = travelled - static_cast<float>(row) * span;
    const float x = row % 2 == 0 ? along : span - along;
    const float z = static_cast<float>(row % side) * kNodeSize + 10.f;
    level.hero->transform().SetPosition({x, 0.f, z});
}

void BM_OpponentManagerWalk(benchmark::State& state) {
    Engine::Console::SetStderrEnabled(false);
    const int side = static_cast<int>(state.range(0));
    Engine::Application::Reset();
    Level level;
    BuildLevel(level, side);
    long frame = 0;
    // Warm up: one full crossing wakes and puts to sleep every node at least once.
    const long warmUp = static_cast<long>(side * kNodeSize / (kFrame * kWalkSpeed)) + 60;
    for (; frame < warmUp; ++frame) {
        Walk(level, side, frame);
        Engine::Application::Tick(kFrame);
    }
    const long before = allocations.load();
    long frames = 0;
    for (auto _ : state) {
        Walk(level, side, frame++);
        Engine::Application::Tick(kFrame);
        ++frames;
    }
    state.counters["opponents"] = static_cast<double>(level.manager->OpponentCount());
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(frames);
    state.counters["awake"] = static_cast<double>(level.manager->CountOf(OpponentManager::State::Awake));
    Engine::Application::Reset();
}
// 10 x 10 nodes (500 opponents) and 20 x 20 nodes (2,000 opponents).
BENCHMARK(BM_OpponentManagerWalk)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
