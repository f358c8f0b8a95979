// One frame of the off-screen indicators with 100 markers around the hero, all out of view so that every
// arrow is placed, turned and faded: the panel's corners cast onto the ground, then each shown arrow.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "Bench/AllocationCounter.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/Screen.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Game/Interface/OutOfViewObject.h"
#include "Game/Interface/OutOfViewPanel.h"

namespace {

using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vector3;

// Sets the size of the ring and the number of items behind the reported rate.
constexpr int kMarkers = 100;
constexpr float kFrameTime = 1.f / 60.f;

// Builds the arrow as a template object with an image of 80 by 80 and a child "Pivot" with an
// image of its own. The scene's panel gets its address, so it has to live until the benchmark's
// closing Reset.
RectTransform& ArrowTemplate() {
    GameObject& go = GameObject::CreateTemplate("Arrow");
    auto& rect = go.AddComponent<RectTransform>();
    rect.sizeDelta = {80.f, 80.f};
    go.AddComponent<Engine::Image>();
    GameObject& pivot = GameObject::Create("Pivot", &go.transform());
    pivot.AddComponent<RectTransform>();
    pivot.AddComponent<Engine::Image>();
    return rect;
}

// Builds the camera, the hero at the centre, the canvas with its panel, and the ring of markers,
// then runs one tick. The caller resets the application first, so the scene holds nothing else.
OutOfViewPanel& BuildScene() {
    Engine::Screen::SetResolution(1080, 1920);
    GameObject& eye = GameObject::Create("Main Camera");
    eye.SetTag("MainCamera");
    eye.transform().SetPositionAndRotation({0.f, 12.f, -9.f}, Engine::Quaternion::Euler(50.f, 0.f, 0.f));
    eye.AddComponent<Engine::Camera>();
    GameObject& hero = GameObject::Create("Hero");
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Engine::Canvas>();
    GameObject& go = GameObject::Create("Panel", &canvas.transform());
    auto& bounds = go.AddComponent<RectTransform>();
    bounds.anchorMin = Engine::Vector2::zero();
    bounds.anchorMax = Engine::Vector2::one();
    bounds.sizeDelta = Engine::Vector2::zero();
    // The panel is added while its object is inactive, so player and arrow template are set before
    // it is activated.
    go.SetActive(false);
    auto& panel = go.AddComponent<OutOfViewPanel>();
    panel.player = &hero.transform();
    panel.prefabDefaultArrow = &ArrowTemplate();
    go.SetActive(true);
    // A ring of markers 30 to 60 units out: beyond the view on every side, some behind the camera.
    for (int i = 0; i < kMarkers; ++i) {
        // Marker 25 sits at 90 degrees with radius 30 + 1 * 10, so at about (0, 0, 40); marker 75
        // at 270 degrees with radius 60, at about (0, 0, -60), which is behind the camera at z =
        // -9.
        const float angle = static_cast<float>(i) * 2.f * 3.14159265f / kMarkers;
        const float radius = 30.f + static_cast<float>(i % 4) * 10.f;
        GameObject& marker = GameObject::Create("Marker" + std::to_string(i));
        marker.transform().SetPosition({radius * std::cos(angle), 0.f, radius * std::sin(angle)});
        marker.AddComponent<OutOfViewObject>();
    }
    Engine::Application::Tick(kFrameTime);  // the markers register
    return panel;
}

void BM_OutOfViewPanelFrame(benchmark::State& state) {
    Engine::Console::SetStderrEnabled(false);
    Engine::Application::Reset();
    OutOfViewPanel& panel = BuildScene();
    std::array<Vector3, 4> projected{};
    // Three untimed rounds keep allocations made only on an arrow's first updates out of the
    // count.
    for (int warm = 0; warm < 3; ++warm)
        for (OutOfViewPanel::Follower* follower : panel.ActiveFollowers())
            panel.UpdateArrow(*follower, kFrameTime);
    const long before = allocations.load();
    for (auto _ : state) {
        // The panel's methods are called directly instead of through a tick, so the rest of the
        // engine's frame stays out of the time.
        panel.GetPanelProjectedWorldPosition(Vector3::zero(), projected);
        for (OutOfViewPanel::Follower* follower : panel.ActiveFollowers())
            panel.UpdateArrow(*follower, kFrameTime);
        benchmark::DoNotOptimize(projected);
    }
    // The number of followers really active, read before Reset ends the scene. The item rate below
    // assumes kMarkers, so it is per arrow only when this shows 100.
    state.counters["arrows"] = static_cast<double>(panel.ActiveFollowers().size());
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kMarkers);
    Engine::Application::Reset();
}
BENCHMARK(BM_OutOfViewPanelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
