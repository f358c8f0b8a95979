/*
 * Drives the engine's frame: Tick advances the clocks, then runs the registered systems, the
 * Lifecycle phases and the routine passes in one fixed order. The static methods share one State,
 * which holds the systems sorted by SystemOrder, the start-up hooks and the started and quitting
 * flags. ForSystems walks a copy of the system list, so a system may change the registrations from
 * inside a hook. Reset clears the flags but leaves systems and hooks registered, so the next Tick
 * starts afresh with the same set.
 */
#include "Engine/Core/Application.h"

#include <algorithm>
#include <vector>

#include "Engine/Core/Console.h"
#include "Engine/Core/EngineSystem.h"
#include "Engine/Core/Layers.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/SystemInfo.h"
#include "Engine/Core/Time.h"

namespace Engine {
namespace {

struct StartupHook {
    std::string name;
    int order;
    std::function<void()> hook;
};

struct State {
    // Not owned. A system unregistered during a pass is still called if its turn in that pass is
    // yet to come, so it must outlive the pass.
    std::vector<EngineSystem*> systems;
    std::vector<StartupHook> hooks;
    bool started = false;
    bool quitting = false;
    int targetFrameRate = -1;
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
};

State& GetState() {
    static State s;
    return s;
}

// The systems as they stood when the current pass began: a system may register or unregister another
// while running, which takes effect from the next pass. The copy is kept between passes and taken again
// only after a change, so a frame copies nothing.
struct SystemPasses {
    std::vector<EngineSystem*> snapshot;
    uint64_t version = 0;  // rises with each change to the registered systems
    // Differs from `version` at the start, so the first pass takes a copy.
    uint64_t snapshotVersion = ~uint64_t{0};
    int depth = 0;  // passes under way (a system's hook may start another)
};

SystemPasses& GetPasses() {
    static SystemPasses p;
    return p;
}

template <class F>
void ForSystems(F&& f) {
    SystemPasses& passes = GetPasses();
    if (passes.depth > 0 && passes.snapshotVersion != passes.version) {
        // Inside a pass, after a change: the outer pass still walks the old copy.
        std::vector<EngineSystem*> systems = GetState().systems;
        for (EngineSystem* s : systems) f(*s);
        return;
    }
    // A stale copy gets this far only at depth 0, so replacing it can't pull the list from under a
    // running pass.
    if (passes.snapshotVersion != passes.version) {
        passes.snapshot = GetState().systems;
        passes.snapshotVersion = passes.version;
    }
    ++passes.depth;
    // Lowers the depth even when a hook throws. A depth stuck above 0 would keep the snapshot from
    // ever being refreshed, and after a change each pass would copy the list again.
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{passes.depth};
    const std::vector<EngineSystem*>& systems = passes.snapshot;
    for (size_t i = 0; i < systems.size(); ++i) f(*systems[i]);
}

}  // namespace

// The first hook under a name stays; a later one is dropped even if its order differs. As names
// are unique, sorting by order and then name makes the run order independent of the registration
// order: b at 10, z at 5 and a at 10 run as z, a, b.
void Application::AddStartupHook(std::string name, int order, std::function<void()> hook) {
    auto& hooks = GetState().hooks;
    for (auto& h : hooks)
        if (h.name == name) return;  // registered once
    hooks.push_back({std::move(name), order, std::move(hook)});
    std::stable_sort(hooks.begin(), hooks.end(), [](const StartupHook& a, const StartupHook& b) {
        return a.order != b.order ? a.order < b.order : a.name < b.name;
    });
}

void Application::Start() {
    State& s = GetState();
    if (s.started) return;
    // Set before the hooks run, so a hook that reaches Start again, directly or through Tick,
    // doesn't run them twice.
    s.started = true;
    // A copy, because a hook may call AddStartupHook and so move the elements of the original. A
    // hook added that way waits for the first Start after a Reset.
    std::vector<StartupHook> hooks = s.hooks;
    for (auto& h : hooks) {
        try {
            h.hook();
        } catch (const std::exception& e) {
            Console::LogError("Start-up hook '" + h.name + "' failed: " + e.what());
        }
    }
}

void Application::RegisterSystem(EngineSystem& system) {
    auto& systems = GetState().systems;
    if (std::find(systems.begin(), systems.end(), &system) != systems.end()) return;
    systems.push_back(&system);
    ++GetPasses().version;
    // The sort is stable, so systems of equal SystemOrder keep the order in which they registered.
    std::stable_sort(systems.begin(), systems.end(),
                     [](EngineSystem* a, EngineSystem* b) { return a->SystemOrder() < b->SystemOrder(); });
}

void Application::UnregisterSystem(EngineSystem& system) {
    std::erase(GetState().systems, &system);
    ++GetPasses().version;
}

void Application::Tick(float dt) {
    Start();
    if (dt < 0.f) dt = 0.f;
    ++Time::frames;
    Time::unscaledDelta = dt;
    // The cap applies to the scaled clock only, and before scaling. With maxDelta 0.1 and scale
    // 0.5, a frame of 0.3 s gives a delta of 0.05, while the unscaled and real clocks advance by
    // 0.3. It also bounds how many fixed steps one long frame can cause.
    Time::delta = std::min(dt, Time::maxDelta) * Time::scale;
    Time::timeValue += Time::delta;
    Time::unscaledTimeValue += dt;
    Time::realtime += dt;

    ForSystems([](EngineSystem& s) { s.SampleInput(); });
    ForSystems([](EngineSystem& s) { s.ProcessSceneLoads(); });
    Lifecycle::RunStartPhase();

    // Fixed steps catch the fixed clock up with the scaled clock.
    const double epsilon = 1e-9;
    // The epsilon lets a step run when rounding leaves the scaled clock a hair short of it. With
    // fixedDelta 0.02 and both clocks at 0 before the frame, a delta of 0.05 runs the steps to
    // 0.02 and 0.04; the remaining 0.01 counts towards the next frame.
    while (Time::fixedTimeValue + Time::fixedDelta <= Time::timeValue + epsilon) {
        // Advanced before the hooks, so FixedUpdate and the systems see the time at the end of
        // their step.
        Time::fixedTimeValue += Time::fixedDelta;
        Time::inFixedStep = true;
        Lifecycle::RunPhase(HookPhase::FixedUpdate);
        const float step = Time::fixedDelta;
        ForSystems([step](EngineSystem& s) { s.FixedStep(step); });
        RoutineScheduler::NoteFixedStepDone();
        RoutineScheduler::RunPass(RoutineScheduler::Pass::Fixed);
        Time::inFixedStep = false;
    }

    Lifecycle::RunPhase(HookPhase::Update);
    RoutineScheduler::RunPass(RoutineScheduler::Pass::Frame);
    ForSystems([](EngineSystem& s) { s.Animate(); });
    Lifecycle::RunPhase(HookPhase::LateUpdate);
    ForSystems([](EngineSystem& s) { s.CameraPhase(); });
    ForSystems([](EngineSystem& s) { s.Render(); });
    Lifecycle::RunPhase(HookPhase::OnGUI);
    RoutineScheduler::RunPass(RoutineScheduler::Pass::EndOfFrame);
    Lifecycle::Flush();
    ForSystems([](EngineSystem& s) { s.EndFrame(); });
}

void Application::RunFrames(int frames, float frameTime) {
    // The flag is tested between frames, so a frame that calls Quit still runs to its end.
    for (int i = 0; i < frames && !GetState().quitting; ++i) Tick(frameTime);
}

void Application::NotifyPause(bool paused) {
    Lifecycle::NotifyApplication(Lifecycle::ApplicationNotice::Pause, paused);
}
void Application::NotifyFocus(bool focused) {
    Lifecycle::NotifyApplication(Lifecycle::ApplicationNotice::Focus, focused);
}

void Application::Quit() {
    State& s = GetState();
    if (s.quitting) return;
    // Set before the notice goes out, so a handler that calls Quit again returns at once and
    // isQuitting() is already true for it.
    s.quitting = true;
    Lifecycle::NotifyApplication(Lifecycle::ApplicationNotice::Quit);
}

bool Application::isQuitting() {
    return GetState().quitting;
}

RuntimePlatform Application::platform() {
    return GetState().platform;
}
void Application::SetPlatform(RuntimePlatform value) {
    GetState().platform = value;
}

std::string Application::platformName() {
    switch (platform()) {
        case RuntimePlatform::Android:
            return "Android";
        case RuntimePlatform::IPhonePlayer:
            return "IPhonePlayer";
        case RuntimePlatform::WindowsPlayer:
            return "WindowsPlayer";
        case RuntimePlatform::OSXPlayer:
            return "OSXPlayer";
        case RuntimePlatform::LinuxPlayer:
            break;
    }
    return "LinuxPlayer";
}

bool Application::isMobilePlatform() {
    return platform() == RuntimePlatform::Android || platform() == RuntimePlatform::IPhonePlayer;
}

int Application::targetFrameRate() {
    return GetState().targetFrameRate;
}
void Application::SetTargetFrameRate(int value) {
    // Zero and every negative value are stored as -1, the same as the initial state.
    GetState().targetFrameRate = value <= 0 ? -1 : value;
}

void Application::Reset() {
    // Objects go first, while the systems, scenes and clocks that their teardown may use have not
    // been reset yet.
    Lifecycle::DestroyEverything();
    RoutineScheduler::Reset();
    ForSystems([](EngineSystem& s) { s.Reset(); });
    SceneRegistry::Reset();
    Time::Reset();
    Random::Reset();
    Layers::Reset();
    SystemInfo::Reset();
    State& s = GetState();
    s.started = false;
    s.quitting = false;
    s.targetFrameRate = -1;
    s.platform = RuntimePlatform::LinuxPlayer;
}

}  // namespace Engine
