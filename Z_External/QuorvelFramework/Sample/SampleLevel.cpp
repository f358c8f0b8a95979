/*
 * Builds a runner level from a seed and carries it from waiting to a win or a loss. Start
 * generates the scene; the StartLevel event then sets the player moving, and Update feeds it the
 * analog value and measures its distance. A trigger contact comes back through the player's event
 * to Lose, while passing the distance calls Win. Win dispatches LevelWin, which this class also
 * listens to: its handler frees the camera and leads to LevelFinished, at once or after the ending
 * animation.
 */
#include "Z_External/QuorvelFramework/Sample/SampleLevel.h"

#include <climits>
#include <cstdio>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Rendering/Primitives.h"
#include "Engine/Rendering/Shader.h"
#include "Z_External/QuorvelFramework/ComponentUtils.h"
#include "Z_External/QuorvelFramework/Game/GlobalGameEvents.h"

ENGINE_REGISTER_TYPE(Quorvel::Sample::SamplePlayerController, Engine::Behaviour,
                     "Quorvel.Sample.SamplePlayerController")
ENGINE_REGISTER_TYPE(Quorvel::Sample::SampleLevel, Engine::Behaviour, "Quorvel.Sample.SampleLevel")

namespace Quorvel::Sample {

using Game::GlobalGameEvents;
namespace Events = Game::GlobalEvent;

// ---- Player

void SamplePlayerController::AnalogInput(float analogValue) {
    currentAnalogInput = Engine::Mathf::Clamp(analogValue, -1.f, 1.f);
}

void SamplePlayerController::Awake() {
    // The body is fully frozen, so physics neither pushes nor turns the player; movement comes
    // from the Translate calls in Update.
    auto& body = ::ComponentUtils::GetOrAddComponent<Engine::Rigidbody>(gameObject());
    body.SetConstraints(Engine::RigidbodyConstraints::FreezeAll);
}

void SamplePlayerController::Update() {
    if (!isActive) return;
    const float dt = Engine::Time::deltaTime();
    // Forward motion uses the world axis, so turning the player does not change its course, while
    // the sideways step follows the player's own right. With both speeds at 10, a frame of 0.02 s
    // and an input of 0.5, the player moves 0.2 forward and 0.1 sideways.
    transform().Translate(Engine::Vector3::forward() * forwardSpeed * dt, Engine::Space::World);
    transform().Translate(Engine::Vector3::right() * currentAnalogInput * rightSpeed * dt,
                          Engine::Space::Self);
}

void SamplePlayerController::LateUpdate() {
    // An input lasts for one frame, so the player stops drifting when nobody steers. A value given
    // between Update and LateUpdate is dropped unused, so the caller must run before this player's
    // Update.
    currentAnalogInput = 0.f;
}

// The collider is not examined: whichever trigger is entered counts as a building. The ground and
// the finish are made without colliders, so they do not raise this.
void SamplePlayerController::OnTriggerEnter(Engine::Collider&) {
    OnTouchBuilding.Raise();
}

// ---- Level

namespace {

// A primitive-free surface: an object that only draws with a material.
Engine::GameObject& MakeSurface(const std::string& name, Engine::Transform* parent,
                                Engine::Material* material) {
    // A null parent leaves the object without one, as for the finish. The material is passed as a
    // plain pointer and stays owned by the caller, which must keep it alive while the surface
    // draws.
    Engine::GameObject& surface = Engine::GameObject::Create(name, parent);
    surface.AddComponent<Engine::MeshRenderer>().sharedMaterials = {material};
    return surface;
}

}  // namespace

void SampleLevel::Awake() {
    currentLevelState = LevelState::eWaiting;
    GlobalGameEvents::RegisterEvent(Events::Game::StartLevel, this, &SampleLevel::Event_StartLevel);
    GlobalGameEvents::RegisterEvent(Events::Game::LevelWin, this, &SampleLevel::Event_EndingAnimation);
}

// Mirrors Awake with the same event, object and method for both handlers, so no event keeps a
// pointer to a destroyed level. The touch subscription exists only once GenerateLevel has run,
// hence the test of the token.
void SampleLevel::OnDestroy() {
    GlobalGameEvents::UnregisterEvent(Events::Game::StartLevel, this, &SampleLevel::Event_StartLevel);
    GlobalGameEvents::UnregisterEvent(Events::Game::LevelWin, this, &SampleLevel::Event_EndingAnimation);
    if (playerController && touchToken) playerController->OnTouchBuilding.Remove(touchToken);
}

// Must run before Start, because GenerateLevel reads both the number and the colour chosen here.
// With the six default colours, level 0 takes white and level 1 takes red, while level 6 is past
// the end and gets a seeded pick. An empty list leaves the colour as it was.
void SampleLevel::SetupLevel(int levelNumber) {
    currentLevelNumber = levelNumber;
    const int count = static_cast<int>(levelColors.size());
    if (levelNumber >= 0 && levelNumber < count) {
        currentLevelColor = levelColors[static_cast<size_t>(levelNumber)];
        return;
    }
    if (count == 0) return;
    // A level past the list (or below it) draws its colour from its own number, the same on every run,
    // without disturbing the game's random sequence.
    const Engine::Random::State saved = Engine::Random::state();
    Engine::Random::InitState(levelNumber);
    currentLevelColor = levelColors[static_cast<size_t>(Engine::Random::Range(0, count))];
    Engine::Random::SetState(saved);
}

void SampleLevel::Start() {
    GenerateLevel();
    // The search takes the first analog and the first panel found. Either may be missing, and
    // Update tests for both.
    auto analogs = Engine::FindObjectsOfType<Mobile::OneAxisAnalog>(true);
    oneAxisAnalog = analogs.empty() ? nullptr : analogs.front();
    auto panels = Engine::FindObjectsOfType<UI::DefaultLevelMenu::DefaultLevelPanel>(true);
    defaultLevelPanel = panels.empty() ? nullptr : panels.front();
}

void SampleLevel::GenerateLevel() {
    // The shared random state is put aside here and restored on the last line, so no early return
    // may be added between them. The level number seeds one draw, which becomes levelSeed and
    // seeds the layout; the same number and settings therefore give the same level again.
    const Engine::Random::State saved = Engine::Random::state();
    Engine::Random::InitState(currentLevelNumber);
    levelSeed = Engine::Random::Range(0, INT_MAX);
    Engine::Random::InitState(levelSeed);

    Engine::GameObject& environment = Engine::GameObject::Create("Environment");
    groundMaterial = std::make_unique<Engine::Material>(Engine::Shader::Find("Standard"));
    groundMaterial->SetColor(currentLevelColor);
    Engine::GameObject& ground = MakeSurface("Ground", &environment.transform(), groundMaterial.get());
    ground.transform().SetLocalScale({100, 100, 100});
    ground.transform().SetPosition({0, -0.5f, 0});

    for (int i = 0; i < buildingCount; ++i) {
        // The three draws per building form one sequence. Adding, removing or reordering a draw
        // changes the layout of existing levels, as does any draw placed before this loop.
        const float x = Engine::Random::Range(0.f, levelWidth);
        const float z = Engine::Random::Range(buildingStartZOffset, levelWinDistance + 25.f);
        const float height = Engine::Random::Range(2.5f, 8.f);
        Engine::GameObject& building = Engine::CreatePrimitive(Engine::PrimitiveType::Cube);
        char name[32];
        std::snprintf(name, sizeof name, "Building_%03d", i);
        building.SetName(name);
        building.transform().SetParent(&environment.transform(), false);
        building.transform().SetLocalScale({1, height, 1});
        // Odd indices go to the right and even ones to the left. Subtracting 0.5 puts the base of
        // each cube on the ground at -0.5 whatever its height: a height of 4 gives a centre of
        // 1.5, reaching from -0.5 to 3.5.
        building.transform().SetPosition({i % 2 == 1 ? x : -x, height * 0.5f - 0.5f, z});
        ::ComponentUtils::GetOrAddComponent<Engine::BoxCollider>(building).SetIsTrigger(true);
    }

    // A player already placed in the scene is reused with its authored speeds; a plain cube is
    // made only when there is none.
    auto players = Engine::FindObjectsOfType<SamplePlayerController>(true);
    SamplePlayerController* player = players.empty() ? nullptr : players.front();
    if (!player) {
        Engine::GameObject& cube = Engine::CreatePrimitive(Engine::PrimitiveType::Cube);
        player = &cube.AddComponent<SamplePlayerController>();
    }
    playerController = player;
    playerObject = &player->gameObject();
    playerObject->SetName("Player");
    // The callback captures this level, so the token is kept for OnDestroy to remove it before the
    // pointer goes stale.
    touchToken = player->OnTouchBuilding.Add(this, [this] { Lose(); });
    // As a child of the player the camera follows it without code of its own, until the ending
    // detaches it.
    if (Engine::Camera* camera = Engine::Camera::main()) camera->transform().SetParent(&player->transform());
    // Progress is measured from this point, so the player must be in its starting place before the
    // level is generated.
    playerStartZPosition = player->transform().position().z;

    constexpr int kChecker = 128;
    checkerTexture = std::make_unique<Engine::Texture2D>(kChecker, kChecker);
    // Squares are one texel wide, so point filtering is what keeps them black and white; blending
    // neighbours would turn the pattern grey.
    checkerTexture->filterMode = Engine::FilterMode::Point;
    for (int y = 0; y < kChecker; ++y)
        for (int x = 0; x < kChecker; ++x)
            checkerTexture->SetPixel(x, y,
                                     (x + y) % 2 == 0 ? Engine::Color::white() : Engine::Color::black());
    checkerTexture->Apply();
    Engine::Shader* transparent = Engine::Shader::Find("Transparent/Diffuse");
    // When the lookup fails, the shader is registered under the same name with the two properties
    // that the material needs for its tint and its checker texture.
    if (!transparent) transparent = &Engine::Shader::Register("Transparent/Diffuse", {"_Color", "_MainTex"});
    finalMaterial = std::make_unique<Engine::Material>(transparent);
    finalMaterial->SetColor({1, 1, 1, 0.5f});
    finalMaterial->SetTexture("_MainTex", checkerTexture.get());
    Engine::GameObject& finish = MakeSurface("Final", nullptr, finalMaterial.get());
    finish.transform().SetLocalScale({20, 20, 20});
    finish.transform().SetRotation(Engine::Quaternion::Euler(-90, 0, 0));
    // The surface stands one unit short of the win distance, at 49 ahead of the player by default,
    // so the player goes through it just before the win is called.
    finish.transform().SetPosition(player->transform().position() +
                                   Engine::Vector3::forward() * (levelWinDistance - 1.f));

    Engine::Random::SetState(saved);
}

void SampleLevel::Update() {
    if (currentLevelState != LevelState::ePlaying) return;
    if (oneAxisAnalog && playerController)
        playerController->AnalogInput(Engine::Mathf::Clamp(oneAxisAnalog->GetAnalogValue(), -1.f, 1.f));
    if (defaultLevelPanel && playerObject) {
        // A player that started at z = 10 and is now at 35 has covered 25 of 50, giving 0.5. The
        // win needs more than 1, so standing exactly on the distance is not enough.
        // levelWinDistance must not be zero, as it is the divisor.
        const float progression =
            (playerObject->transform().position().z - playerStartZPosition) / levelWinDistance;
        defaultLevelPanel->UpdateSlider(progression);
        if (progression > 1.f) Win();
    }
}

void SampleLevel::Event_StartLevel() {
    currentLevelState = LevelState::ePlaying;
    if (playerController) playerController->SetPlayerActive(true);
}

void SampleLevel::Lose() {
    GlobalGameEvents::DispatchEvent(Events::Game::LevelLose, this);
    if (playerController) playerController->SetPlayerActive(false);
    currentLevelState = LevelState::eLosed;
}

// Leaving ePlaying is what stops Update from calling this again on the next frame, since the
// progress stays above 1 after the win.
void SampleLevel::Win() {
    GlobalGameEvents::DispatchEvent(Events::Game::LevelWin, this);
    if (playerController) playerController->SetPlayerActive(false);
    currentLevelState = LevelState::eWon;
}

void SampleLevel::Event_EndingAnimation() {
    // The camera is detached first because the ending spins the player, and a child camera would
    // spin with it.
    if (Engine::Camera* camera = Engine::Camera::main()) camera->transform().SetParent(nullptr);
    if (!playEndingAnimation) {
        // Without the animation the level finishes here; otherwise EndingRoutine dispatches the
        // same event at its end, so a listener gets it in both cases.
        GlobalGameEvents::DispatchEvent(Events::Game::LevelFinished, this);
        return;
    }
    StartRoutine(EndingRoutine());
}

// Blends the player's colour towards the level colour while turning it about the vertical axis,
// then reports the level finished. Progress is scaled by the duration: a 0.016 s frame adds 0.02,
// so the ending takes about 50 frames, and at 0.5 the player has turned 180 degrees. A missing
// renderer or material skips the colour but not the wait or the final event.
Engine::Routine SampleLevel::EndingRoutine() {
    Engine::MeshRenderer* renderer =
        playerObject ? playerObject->GetComponent<Engine::MeshRenderer>() : nullptr;
    Engine::Material* material = renderer ? renderer->material() : nullptr;
    const Engine::Color startColor = material ? material->color() : Engine::Color::white();
    float factor = 0.f;
    while (factor < 1.f) {
        if (material) material->SetColor(Engine::Color::Lerp(startColor, currentLevelColor, factor));
        // Tested anew on each pass, because the player may have gone while the coroutine was
        // suspended.
        if (playerObject)
            playerObject->transform().SetRotation(
                Engine::Quaternion::AngleAxis(factor * 360.f, Engine::Vector3::up()));
        factor += Engine::Time::deltaTime() / kEndingDuration;
        co_await Engine::NextFrame{};
    }
    GlobalGameEvents::DispatchEvent(Events::Game::LevelFinished, this);
}

}  // namespace Quorvel::Sample
