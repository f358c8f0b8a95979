/*
 * Drives the level's hero and two spawned wolves through a walk, a fight, a death and a respawn,
 * and samples the camera rig at each stage. The script only sets positions, combatants and damage;
 * the frames it runs let the rig, the indicators and the respawn camera respond by themselves.
 * PrintMoment takes the same readings each time, so the stages can be compared. The rig and the
 * hero are required, while the indicator panel and the combat manager may be absent.
 */
#include "App/Demo/CameraDemo.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "App/Demo/DemoFrame.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Layers.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Text.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/Rigidbody.h"
#include "Game/Characters/Character.h"
#include "Game/Characters/CombatManager.h"
#include "Game/Characters/PlayerCharacter.h"
#include "Game/Interface/CameraController.h"
#include "Game/Interface/CameraTarget.h"
#include "Game/Interface/OutOfViewObject.h"
#include "Game/Interface/OutOfViewPanel.h"
#include "Game/Interface/RespawnCamera.h"

namespace Demo {
namespace {

using Engine::Vector3;

// The wolves are placed relative to this point as well, so moving it shifts the whole scene and
// keeps the distances.
constexpr Vector3 kHeroStart{5.f, 0.f, 20.f};

// Settings the demo's own characters keep for the whole run.
std::vector<std::unique_ptr<CharacterSettings>>& KeptSettings() {
    // A wolf keeps a raw pointer to its settings, so they must outlive it. Each is held by
    // unique_ptr, and its address therefore stays the same when the vector grows.
    static std::vector<std::unique_ptr<CharacterSettings>> kept;
    return kept;
}

std::string Position(const Vector3& v) {
    return "(" + Engine::Text::Format(v.x, "F2") + ", " + Engine::Text::Format(v.y, "F2") + ", " +
           Engine::Text::Format(v.z, "F2") + ")";
}

std::string Seconds() {
    return Engine::Text::Format(Engine::Time::time(), "F2") + " s";
}

// The level's hero, put at the start of the walk; the script moves him itself.
PlayerCharacter* LevelHero() {
    PlayerCharacter* hero = Engine::FindObjectOfType<PlayerCharacter>();
    if (!hero) return nullptr;
    // Without this, gravity would act on the hero between the positions that Walk sets.
    hero->SetApplyGravity(false);
    hero->Teleport(kHeroStart);
    return hero;
}

Game::Character& SpawnWolf(const std::string& name, const Vector3& at) {
    Engine::GameObject& go = Engine::GameObject::Create(name);
    go.SetLayer(Engine::Layers::NameToLayer("Opponent"));
    go.transform().SetPosition(at);
    // The object stays inactive until its settings and components are in place, so the wolf does
    // not wake half-built.
    go.SetActive(false);
    go.AddComponent<Engine::CapsuleCollider>();
    go.AddComponent<Engine::Rigidbody>().SetIsKinematic(true);
    auto& wolf = go.AddComponent<Game::Character>();
    KeptSettings().push_back(std::make_unique<CharacterSettings>());
    wolf.characterSettings = KeptSettings().back().get();
    go.AddComponent<CameraTarget>();
    go.AddComponent<OutOfViewOpponent>();
    go.SetActive(true);
    return wolf;
}

// Lists the panel's followers, shown or hidden. A follower whose object is gone prints a question
// mark, and without a panel no line is printed.
void PrintIndicators(const OutOfViewPanel* panel) {
    if (!panel) return;
    std::string line = "    indicators:";
    for (const auto& follower : panel->Followers()) {
        const OutOfViewObject* marker = follower->Followed();
        line += " " + (marker ? marker->gameObject().name() : std::string("?"));
        line += follower->IsEnable() ? " shown, alpha " + Engine::Text::Format(follower->CurrentAlpha(), "F2")
                                     : " hidden";
        line += ";";
    }
    std::printf("%s\n", line.c_str());
}

void PrintMoment(const char* moment, const CameraController& rig, const OutOfViewPanel* panel) {
    std::printf("    %s at %s: camera %s, follow point %s, %d targets\n", moment, Seconds().c_str(),
                Position(rig.transform().position()).c_str(), Position(rig.FollowPosition()).c_str(),
                static_cast<int>(rig.CurrentTargets().size()));
    PrintIndicators(panel);
}

// Moves the hero by a fixed step per frame. The frame count is rounded to the nearest whole: 2
// seconds at 0.03 is 66.67 and becomes 67 frames, so at 3 units a second he covers 6.03 units.
void Walk(PlayerCharacter& hero, const Vector3& perSecond, float seconds, float frameTime) {
    const int frames = static_cast<int>(seconds / frameTime + 0.5f);
    for (int frame = 0; frame < frames; ++frame) {
        hero.transform().SetPosition(hero.transform().position() + perSecond * frameTime);
        Tick(frameTime);
    }
}

}  // namespace

void RunCameraDemo(float frameTime) {
    std::printf("  cameras and indicators:\n");
    CameraController* rig = Engine::FindObjectOfType<CameraController>(true);
    if (!rig) {
        std::printf("    no camera rig in the scene\n");
        return;
    }
    PlayerCharacter* levelHero = LevelHero();
    if (!levelHero) {
        std::printf("    no hero in the scene\n");
        return;
    }
    PlayerCharacter& hero = *levelHero;
    OutOfViewPanel* panel = Engine::FindObjectOfType<OutOfViewPanel>();
    if (panel) panel->player = &hero.transform();
    // The rig must know the hero before Snap, which places it relative to him.
    rig->player = &hero;
    rig->Snap();  // onto its rest offset behind the hero
    // The wolves start about 6.7 and 8.5 units from the hero, on opposite sides of him.
    Game::Character& first = SpawnWolf("Wolf1", kHeroStart + Vector3{6.f, 0.f, 3.f});
    Game::Character& second = SpawnWolf("Wolf2", kHeroStart + Vector3{-6.f, 0.f, 6.f});
    // One frame passes before the first reading, so the rig and the indicators have taken in the
    // new wolves.
    Tick(frameTime);
    PrintMoment("start", *rig, panel);

    Walk(hero, {3.f, 0.f, 0.f}, 2.f, frameTime);
    PrintMoment("walking", *rig, panel);

    // Both wolves close in and fight him: the camera frames the three of them.
    first.transform().SetPosition(hero.transform().position() + Vector3{2.f, 0.f, 2.f});
    second.transform().SetPosition(hero.transform().position() + Vector3{-2.f, 0.f, 3.f});
    // The wolves are entered as combatants by hand, so the fight does not depend on their noticing
    // the hero. Without a combat manager they just stand near him.
    if (CombatManager* combat = hero.CombatManager()) {
        combat->AddCombatant(hero);
        combat->AddCombatant(first);
        combat->AddCombatant(second);
    }
    Engine::Application::RunFrames(static_cast<int>(1.5f / frameTime + 0.5f), frameTime);
    PrintMoment("combat", *rig, panel);

    int respawns = 0;
    hero.OnRespawn.Add(&hero, [&respawns] { ++respawns; });
    first.TakeDamage(Damage(1000.f, &hero));
    hero.TakeDamage(Damage(1000.f, &second));
    std::printf("    the hero falls at %s\n", Seconds().c_str());
    const RespawnCamera* respawnCamera = Engine::FindObjectOfType<RespawnCamera>();
    bool live = false;
    // Runs until the respawn is reported, but for no more than 5 seconds of game time, so the demo
    // goes on even if it does not come.
    for (int frame = 0; frame < static_cast<int>(5.f / frameTime) && respawns == 0; ++frame) {
        Tick(frameTime);
        // The respawn camera counts as live when its priority equals the live value; a missing
        // camera counts as not live.
        const bool nowLive = respawnCamera && respawnCamera->Camera() &&
                             respawnCamera->Camera()->priority == RespawnCamera::kLivePriority;
        // Compares with the previous frame, so the line is printed when the camera turns live and
        // not for each frame it stays so.
        if (nowLive && !live) std::printf("    the respawn camera goes live at %s\n", Seconds().c_str());
        live = nowLive;
    }
    std::printf("    the hero respawns at %s\n", Seconds().c_str());
    PrintMoment("respawned", *rig, panel);
    // Another second of frames gives the rig time to move back to the hero before the last
    // reading.
    Engine::Application::RunFrames(static_cast<int>(1.f / frameTime + 0.5f), frameTime);
    PrintMoment("after respawn", *rig, panel);
}

}  // namespace Demo
