// The window's frame on the demo world (its 32 x 32 level) at 1280 x 720: a game frame followed by its
// drawing, and the drawing alone, each waited for to the last pixel. The allocations counter shows that
// the renderer's steady frame allocates nothing. Needs a display (run it under xvfb-run where there is none).
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include "Bench/AllocationCounter.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/Screen.h"
#include "Engine/Scenes/SceneManager.h"
#include "Engine/Window/DesktopWindow.h"
#include "Game/Interface/CameraController.h"
#include "Game/World/HexMap/HexGrid.h"

namespace {

constexpr float kFrameTime = 1.f / 60.f;

// The gameplay camera (its rig starts switched off) over the middle of the level, the whole of it in view.
void AimCamera() {
    if (auto* rig = Engine::FindObjectOfType<CameraController>(true);
        rig && !rig->gameObject().activeInHierarchy())
        (rig->transform().parent() ? rig->transform().parent()->gameObject() : rig->gameObject())
            .SetActive(true);
    Engine::Camera* camera = Engine::Camera::main();
    const auto* grid = Engine::FindObjectOfType<Quorvel::HexMap::HexGrid>();
    if (!camera || !grid) return;
    const Engine::Vector3 middle =
        (grid->GetCellWorldPosition(0, 0) + grid->GetCellWorldPosition(31, 31)) * 0.5f;
    camera->transform().SetPositionAndRotation(middle + Engine::Vector3{0, 80, -68},
                                               Engine::Quaternion::Euler(52, 0, 0));
}

// Opens the window and boots the demo world in it; false (with the benchmark skipped) without a display.
bool BootWorld(benchmark::State& state, Engine::DesktopWindow& window) {
    Engine::Console::SetStderrEnabled(false);
    if (!window.Open("bench_window", 1280, 720)) {
        state.SkipWithError(window.error().c_str());
        return false;
    }
    Engine::Application::Reset();
    Engine::Application::Start();
    Engine::Screen::SetResolution(window.width(), window.height(), false);
    Engine::SceneManager::LoadScene("World");
    for (int frame = 0; frame < 30; ++frame) {  // the boot, then the first upload of every mesh
        Engine::Application::Tick(kFrameTime);
        AimCamera();
        window.Draw();
    }
    glFinish();
    return true;
}

void BM_WindowFrame(benchmark::State& state) {
    Engine::DesktopWindow window;
    if (!BootWorld(state, window)) return;
    for (auto _ : state) {
        Engine::Application::Tick(kFrameTime);
        AimCamera();
        window.Draw();
        glFinish();
    }
    state.counters["meshes"] = window.renderer().stats().meshes;
    Engine::Application::Reset();
}
BENCHMARK(BM_WindowFrame)->Unit(benchmark::kMillisecond);

void BM_WindowDraw(benchmark::State& state) {
    Engine::DesktopWindow window;
    if (!BootWorld(state, window)) return;
    long allocated = 0;
    for (auto _ : state) {
        const long before = allocations.load();
        window.Draw();
        allocated += allocations.load() - before;
        glFinish();
    }
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
    state.counters["meshes"] = window.renderer().stats().meshes;
    Engine::Application::Reset();
}
BENCHMARK(BM_WindowDraw)->Unit(benchmark::kMillisecond);

}  // namespace
