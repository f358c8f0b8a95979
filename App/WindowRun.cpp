#include "App/WindowRun.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Time.h"
#include "Engine/Rendering/Screen.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Scenes/SceneManager.h"
#include "Engine/Window/DesktopWindow.h"
#include "Game/Characters/PlayerCharacter.h"
#include "Game/City/PlayerCity.h"
#include "Game/Interface/CameraController.h"
#include "Game/Interface/CameraTarget.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// A slow frame (a stall, the window being dragged) plays as at most this much game time.
constexpr float kLongestFrame = 1.f / 15.f;

// The scene holds no hero and leaves its camera rig off; the hero starts on the first cell of the player's
// city (where the demo's camera part puts him when there is none) and the gameplay camera follows him.
constexpr Engine::Vector3 kHeroStart{5.f, 0.f, 20.f};

Engine::Vector3 HeroStart() {
    if (const PlayerCity* city = Engine::FindObjectOfType<PlayerCity>()) {
        for (int32_t tier = 0; tier < 8; ++tier) {
            const std::vector<Quorvel::HexMap::HexCell*> cells = city->GetTierCells(tier);
            if (!cells.empty() && cells.front()) return cells.front()->transform().position();
        }
    }
    return kHeroStart;
}

void PlaceHero() {
    PlayerCharacter* hero = Engine::FindObjectOfType<PlayerCharacter>();
    if (!hero) {
        auto* heroTemplate = Engine::Resources::Load<Engine::GameObject>("Characters/Hero/Hero");
        if (!heroTemplate) {
            std::fprintf(stderr, "vandrel: the hero template is missing; the world plays without him\n");
            return;
        }
        Engine::GameObject& object =
            Engine::Instantiate(*heroTemplate, HeroStart(), Engine::Quaternion::identity());
        object.SetName("Hero");
        hero = object.GetComponent<PlayerCharacter>();
        if (!hero) return;
    }
    // The level's plane carries him, as in the demo's parts.
    hero->SetApplyGravity(false);
    if (!hero->gameObject().GetComponent<CameraTarget>())
        hero->gameObject().AddComponent<CameraTarget>().isPlayer = true;
    if (CameraController* rig = Engine::FindObjectOfType<CameraController>(true)) {
        rig->player = hero;
        rig->Snap();
        Engine::Transform* root = rig->transform().parent();
        (root ? root->gameObject() : rig->gameObject()).SetActive(true);
    }
}

}  // namespace

int RunWindow() {
    using namespace Engine;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int errors = 0;
    Console::AddSink([&errors](const ConsoleLine& line) {
        errors += line.type == LogType::Error || line.type == LogType::Exception;
    });
    DesktopWindow window;
    if (!window.Open("Vandrel", kWidth, kHeight)) {
        std::fprintf(stderr, "vandrel: %s\n", window.error().c_str());
        return EXIT_FAILURE;
    }
    Application::Start();
    Screen::SetResolution(window.width(), window.height(), false);
    SceneManager::LoadScene("World");
    Application::Tick(1.f / 60.f);  // loads the scene and boots the level
    PlaceHero();
    std::printf(
        "vandrel: the world in a %d x %d window; the left button steers (hold Alt to pinch), the "
        "arrows and WASD walk, closing the window quits\n",
        window.width(), window.height());
    Uint64 last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    while (window.PumpEvents()) {
        const Uint64 now = SDL_GetPerformanceCounter();
        const float dt = std::clamp(static_cast<float>((now - last) / frequency), 1e-4f, kLongestFrame);
        last = now;
        Application::Tick(dt);
        window.Present();
    }
    std::printf("vandrel: window closed after %d frames, errors logged: %d\n", Time::frameCount(), errors);
    Application::Quit();
    Application::Reset();
    window.Close();
    return errors == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
