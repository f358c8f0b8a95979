// vandrel: boots a small demo scene built in code and runs it headless at a fixed frame time,
// then prints what happened. The world scene replaces this demo once the game layers land.
#include <cstdio>
#include <string>

#include "Engine/Core/Application.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"

namespace Demo {

// Turns its object around the vertical axis.
class Spinner : public Engine::Behaviour {
public:
    float degreesPerSecond = 90.f;
    void Update() override {
        transform().Rotate(Engine::Vector3::up(), degreesPerSecond * Engine::Time::deltaTime());
    }

    BOOST_DESCRIBE_CLASS(Spinner, (Engine::Behaviour), (degreesPerSecond), (), ())
};

// Spawns a copy of its template every interval and lets each copy live for a while.
class Spawner : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> prefab;
    float interval = 0.5f;
    float lifetime = 1.f;
    int spawned = 0;

    void Start() override { StartRoutine(SpawnLoop()); }

private:
    Engine::Routine SpawnLoop() {
        for (;;) {
            co_await Engine::Seconds{interval};
            if (!prefab) co_return;
            auto& copy = Engine::Instantiate(*prefab, Engine::Vector3{static_cast<float>(spawned), 0.f, 0.f},
                                             Engine::Quaternion::identity());
            Engine::Destroy(copy, lifetime);
            ++spawned;
        }
    }
};

}  // namespace Demo

ENGINE_REGISTER_TYPE(Demo::Spinner, Engine::Behaviour, "Demo.Spinner")

int main() {
    using namespace Engine;
    int errors = 0;
    Console::AddSink([&errors](const ConsoleLine& line) { errors += line.type == LogType::Error; });

    Application::Start();
    GameObject& prefab = GameObject::CreateTemplate("Crate");
    prefab.AddComponent<Demo::Spinner>();
    GameObject& spawnerObject = GameObject::Create("Spawner");
    auto& spawner = spawnerObject.AddComponent<Demo::Spawner>();
    spawner.prefab = &prefab;

    const float frameTime = 1.f / 60.f;
    const int frames = 300;
    Application::RunFrames(frames, frameTime);

    int alive = 0;
    Lifecycle::ForEachObject(false, [&alive](GameObject&) { ++alive; });
    std::printf("vandrel demo: %d frames at %.4f s, game time %s s\n", Time::frameCount(), frameTime,
                std::to_string(Time::time()).c_str());
    std::printf("  crates spawned: %d, alive now: %d (objects in scene: %d), live routines: %d\n",
                spawner.spawned, static_cast<int>(FindObjectsOfType<Demo::Spinner>().size()), alive,
                RoutineScheduler::runningCount());
    std::printf("  errors logged: %d\n", errors);
    Application::Quit();
    return errors == 0 ? 0 : 1;
}
