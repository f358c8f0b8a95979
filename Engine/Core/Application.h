#pragma once
// The application: runs one frame at a time in the engine's fixed order, notifies pause, focus and quit,
// and owns the start-up hooks that run before the first scene loads.
#include <functional>
#include <string>

namespace Engine {

class EngineSystem;

enum class RuntimePlatform {
    LinuxPlayer = 13,
    Android = 11,
    IPhonePlayer = 8,
    WindowsPlayer = 2,
    OSXPlayer = 1
};

class Application {
public:
    // One frame: input; pending scene loads; Start phase; 0..N fixed steps (FixedUpdate, physics, callbacks,
    // fixed-step routines); Update; routines; animators and directors; LateUpdate; cameras; render and OnGUI;
    // end-of-frame routines; destruction flush.
    static void Tick(float deltaTime);
    // Runs `frames` frames at a fixed frame time (the headless runner).
    static void RunFrames(int frames, float frameTime);

    // Runs the start-up hooks once, in their order (called by the first Tick if nobody did).
    static void Start();
    // Registers a hook that runs before the first scene loads. Lower order runs first; same order by name.
    static void AddStartupHook(std::string name, int order, std::function<void()> hook);

    static void RegisterSystem(EngineSystem& system);
    static void UnregisterSystem(EngineSystem& system);

    static void NotifyPause(bool paused);
    static void NotifyFocus(bool focused);
    // Sends OnApplicationQuit and marks the application as quitting.
    static void Quit();
    static bool isQuitting();
    static bool isPlaying() { return true; }

    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform value);
    static std::string platformName();
    static int targetFrameRate();
    static void SetTargetFrameRate(int value);
    static bool isMobilePlatform();

    // Destroys every object and scene and returns every clock, system and queue to its start state.
    // Start-up hooks run again at the next Start.
    static void Reset();
};

}  // namespace Engine
