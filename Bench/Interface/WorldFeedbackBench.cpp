// One frame of the world feedback: 300 health gauges whose characters' health moves every frame (bars shown,
// resized and numbered), and a steady flow of floating texts (two new hits a frame, about 100 rising and
// fading at once, each ending after its life). Each benchmark ticks a whole frame of a scene holding only
// those pieces.
#define VANDREL_ALLOCATIONS_COUNTED_ELSEWHERE
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "Bench/AllocationCounter.h"
#include "Engine/Animation/AnimationCurve.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/Shapes.h"
#include "Engine/Rendering/TextMesh.h"
#include "Engine/UI/UIText.h"
#include "Game/Characters/IHaveHealth.h"
#include "Game/City/PlayerCity.h"
#include "Game/Interface/GaugeHP.h"
#include "Game/Interface/TextFeedback.h"

namespace {

using Engine::GameObject;

constexpr int kGauges = 300;
constexpr int kTexts = 100;
constexpr int kTextsPerFrame = 2;
constexpr float kFrameTime = 1.f / 60.f;

class BenchHealth : public Engine::Behaviour, public IHaveHealth {
public:
    float current = 50.f;
    float GetMaxHealth() const override { return 100.f; }
    float GetCurrentHealth() const override { return current; }
};

void Camera() {
    GameObject& eye = GameObject::Create("Main Camera");
    eye.SetTag("MainCamera");
    eye.AddComponent<Engine::Camera>();
}

std::vector<BenchHealth*> BuildGauges() {
    std::vector<BenchHealth*> healths;
    for (int i = 0; i < kGauges; ++i) {
        GameObject& character = GameObject::Create("Character" + std::to_string(i));
        character.transform().SetPosition({static_cast<float>(i % 20), 0.f, static_cast<float>(i / 20)});
        auto& health = character.AddComponent<BenchHealth>();
        healths.push_back(&health);
        GameObject& object = GameObject::Create("Gauge", &character.transform());
        object.SetActive(false);
        auto& gauge = object.AddComponent<GaugeHP>();
        gauge.gauge = &GameObject::Create("Front", &object.transform()).AddComponent<Engine::Rectangle>();
        gauge.gaugeBackground =
            &GameObject::Create("Back", &object.transform()).AddComponent<Engine::Rectangle>();
        gauge.numbers = &GameObject::Create("Numbers", &object.transform()).AddComponent<Engine::TextMesh>();
        gauge.showNumbers = true;
        gauge.healthObject = &health;
        gauge.OnValidate();
        object.SetActive(true);
    }
    return healths;
}

void BM_WorldGaugesFrame(benchmark::State& state) {
    Engine::Console::SetStderrEnabled(false);
    Engine::Application::Reset();
    Camera();
    std::vector<BenchHealth*> healths = BuildGauges();
    int frame = 0;
    // Health swings between 30 and 70 so every bar stays shown and moves each frame.
    auto swing = [&] {
        const float h = 50.f + 20.f * std::sin(static_cast<float>(frame++) * 0.05f);
        for (BenchHealth* health : healths) health->current = h;
        Engine::Application::Tick(kFrameTime);
    };
    for (int warm = 0; warm < 90; ++warm) swing();
    const long before = allocations.load();
    for (auto _ : state) swing();
    state.counters["gauges"] = kGauges;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kGauges);
    Engine::Application::Reset();
}
BENCHMARK(BM_WorldGaugesFrame)->Unit(benchmark::kMicrosecond);

void BM_FloatingTextsFrame(benchmark::State& state) {
    Engine::Console::SetStderrEnabled(false);
    Engine::Application::Reset();
    Camera();
    GameObject::Create("City").AddComponent<PlayerCity>();
    auto& text = GameObject::CreateTemplate("Text").AddComponent<Engine::UIText>();
    GameObject& point = GameObject::Create("Feedback");
    point.SetActive(false);
    auto& feedback = point.AddComponent<TextFeedback>();
    feedback.usedForUpgrades = false;
    feedback.prefabTextMesh = &text;
    // Each text lives just under the frames it takes the flow to reach kTexts, so about kTexts rise at once.
    feedback.lifeSpan = (static_cast<float>(kTexts / kTextsPerFrame) - 0.5f) * kFrameTime;
    feedback.disappearByFading = true;
    feedback.yMovement = Engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 2.f);
    feedback.normalizedAlphaCurve = Engine::AnimationCurve::Linear(0.f, 1.f, 1.f, 0.f);
    feedback.criticalSizeCurve = Engine::AnimationCurve::Linear(0.f, 1.f, 1.f, 2.f);
    point.SetActive(true);
    Engine::Application::Tick(kFrameTime);
    int hit = 0;
    auto frame = [&] {
        for (int i = 0; i < kTextsPerFrame; ++i, ++hit)
            feedback.SpawnHealthFeedback(-static_cast<float>(hit % 1000), hit % 4 == 0);
        Engine::Application::Tick(kFrameTime);
    };
    // Past the first texts' end, so the flow runs at its working size.
    for (int warm = 0; warm < 3 * kTexts / kTextsPerFrame; ++warm) frame();
    const long before = allocations.load();
    for (auto _ : state) frame();
    state.counters["texts"] = kTexts;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kTextsPerFrame);
    Engine::Application::Reset();
}
BENCHMARK(BM_FloatingTextsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
