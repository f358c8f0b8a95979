// Fifty characters fighting: the hero with a sword and 49 opponents on the navigation mesh, each with an
// animator whose swing raises the blade's events, walking to the hero and striking him when close. Ten
// simulated seconds at 60 frames a second; the time per frame and the allocations of the steady state.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "Bench/AllocationCounter.h"
#include "Engine/Animation/AnimationClip.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Animation/AnimatorController.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Layers.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Matrix4x4.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Navigation/NavMeshSurface.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Rendering/Mesh.h"
#include "Game/Characters/CharacterAnimator.h"
#include "Game/Characters/CombatManager.h"
#include "Game/Characters/EquipmentManager.h"
#include "Game/Characters/EquipmentSwitcher.h"
#include "Game/Characters/NavMeshCharacter.h"
#include "Game/Characters/PlayerCharacter.h"
#include "Game/Characters/PlayerController.h"
#include "Game/Characters/Weapon.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;

// What an opponent's AI will do, reduced to the fight: walk to the hero, swing when close.
class BenchBrawler : public Engine::Behaviour {
public:
    // Both refs are resolved afresh in each Update, and a null from either ends that frame's work.
    // MakeOpponent fills them before it activates the object.
    Engine::Ref<NavMeshCharacter> self;
    Engine::Ref<Game::Character> hero;
    // Seconds left until the next destination may be sent. It starts at 0, so the first far Update
    // sends one at once. It also counts down while the opponent is swinging, so one that is pushed
    // out of reach after a second or more walks again without a wait.
    float repath = 0.f;

    void Update() override {
        NavMeshCharacter* me = self.get();
        Game::Character* target = hero.get();
        if (!me || !target || me->IsDead()) return;
        const Vector3 offset = target->transform().position() - me->transform().position();
        repath -= Engine::Time::deltaTime();
        // Compares squares to spare the root: 9 stands for a distance of 3. An offset of (2, 0, 2)
        // gives 8 and leads to a swing, (3, 0, 1) gives 10 and leads to walking.
        if (offset.sqrMagnitude() > 9.f) {
            if (repath <= 0.f) {
                me->SetDestination(target->transform().position(), 2.f, -1);
                // Limits each opponent to about one path request in 60 frames; between requests it
                // heads for where the hero stood at the last one.
                repath = 1.f;
            }
        } else if (Weapon* blade = me->GetComponent<EquipmentManager>()->CurrentWeapon()) {
            // Reached in each frame spent within 3 units, as no timer here spaces the blows. The
            // manager on the way to the blade is used without a null check, so a brawler needs the
            // EquipmentManager that Arm adds.
            blade->Attack(*target);
            me->Attack(*target);
        }
    }

    BOOST_DESCRIBE_CLASS(BenchBrawler, (Engine::Behaviour), (), (), ())
};
ENGINE_REGISTER_TYPE(BenchBrawler, Engine::Behaviour, "Bench.Characters.BenchBrawler")

struct Fight {
    // The scene's components keep plain pointers to the clips, the controller and the settings
    // below, so a Fight must stay at one address and exist for as long as frames are ticked.
    std::vector<std::unique_ptr<Engine::AnimationClip>> clips;
    Engine::AnimatorController controller{"Fighter"};
    std::unique_ptr<Engine::Mesh> floor;
    PlayerCharacterSettings heroSettings;
    CharacterSettings opponentSettings;
    std::vector<Game::Character*> opponents;

    Fight() {
        using P = Engine::AnimatorControllerParameterType;
        // The states built below react to Attack_Use, Attack and AttackSpeed; no transition here
        // reads the other parameters.
        for (const char* trigger :
             {"Attack_Throw", "Attack_Bow", "Attack_Sword", "Attack_Use", "Cancel_Harvest"})
            controller.AddParameter(trigger, P::Trigger);
        controller.AddParameter("Attack", P::Bool);
        controller.AddParameter("Harvest", P::Bool);
        // Starts at 1 because the attack state takes its speed from this parameter.
        controller.AddParameter("AttackSpeed", P::Float).defaultFloat = 1.f;
        controller.AddParameter("HarvestSpeed", P::Float).defaultFloat = 1.f;
        controller.AddParameter("WalkSpeed", P::Float);
        clips.push_back(std::make_unique<Engine::AnimationClip>("Stickman_Attack_Sword_1H", 1.f, true));
        clips.back()->events = {{0.4f, "AttackStart", 0, 0.f, ""}, {0.8f, "AttackFinished", 0, 0.f, ""}};
        // Taken before the next push_back, which may move the vector's elements. The clip itself
        // is on the heap and stays put, so this pointer remains good.
        Engine::AnimationClip* swing = clips.back().get();
        clips.push_back(std::make_unique<Engine::AnimationClip>("Stickman_Idle", 2.f, true));
        // This reference is last used when the states are assigned, before the next AddLayer call,
        // so it need not survive a growing list of layers.
        auto& base = controller.AddLayer("Base Layer");
        Engine::AnimatorState idle;
        idle.name = "Idle";
        idle.clip = clips.back().get();
        idle.loop = true;
        Engine::AnimatorStateTransition toSwing;
        // This is the name of the destination state. The trigger spelled the same way plays no
        // part: the condition is Attack_Use.
        toSwing.destinationState = "Attack_Sword";
        toSwing.conditions.push_back({Engine::AnimatorConditionMode::If, "Attack_Use", 0.f});
        idle.transitions.push_back(toSwing);
        Engine::AnimatorState attack;
        attack.name = "Attack_Sword";
        attack.clip = swing;
        attack.loop = true;
        attack.speedParameter = "AttackSpeed";
        // The way out of the looping swing: the state repeats while Attack is true and returns to
        // Idle once it is false.
        Engine::AnimatorStateTransition back;
        back.destinationState = "Idle";
        back.conditions.push_back({Engine::AnimatorConditionMode::IfNot, "Attack", 0.f});
        attack.transitions.push_back(back);
        // The list holds copies of both states, just as push_back copied the transitions, so each
        // had to be complete by then; a later change to idle or attack would not reach the
        // controller.
        base.states = {idle, attack};
        controller.AddLayer("Left Arm Override");
        controller.AddLayer("Right Arm Override");

        floor = std::make_unique<Engine::Mesh>("Floor");
        floor->SetVertices({{-40.f, 0.f, -40.f}, {-40.f, 0.f, 40.f}, {40.f, 0.f, 40.f}, {40.f, 0.f, -40.f}});
        // Both triangles are wound so that the cross product of their edges points up: for 0, 1, 2
        // the edges (0, 0, 80) and (80, 0, 80) give +y. Reversing the order would turn the floor
        // face down.
        floor->SetTriangles({0, 1, 2, 0, 2, 3});
        auto& surface = GameObject::Create("Level").AddComponent<Engine::NavMeshSurface>();
        surface.AddSource(*floor, Engine::Matrix4x4::identity());
        // Built before the first NavMeshAgent is created, so the opponents find a mesh to stand
        // on.
        surface.BuildNavMesh();
        GameObject& ground = GameObject::Create("Ground");
        // The box is 1 high and centred at -0.5, which puts its top at y = 0, level with the
        // navigation floor.
        ground.transform().SetPosition({0.f, -0.5f, 0.f});
        ground.AddComponent<Engine::BoxCollider>().size = {80.f, 1.f, 80.f};

        GameObject::Create("Combat").AddComponent<CombatManager>();
        opponentSettings.healthPoint = 1000.f;  // long enough to fight the whole ten seconds
        PlayerCharacter& hero = MakeHero();
        for (int i = 0; i < 49; ++i) {
            // 49 steps of 0.128 make 6.27, just under a full turn, so the opponents surround the
            // hero once without overlapping. The radius cycles through 6, 8 and so on to 18:
            // number 10 stands at angle 1.28 and radius 6 + 3 * 2 = 12. Everyone starts outside
            // the swing distance of 3.
            const float angle = static_cast<float>(i) * 0.128f;
            const float radius = 6.f + static_cast<float>(i % 7) * 2.f;
            MakeOpponent(Vector3(std::cos(angle) * radius, 0.f, std::sin(angle) * radius), hero);
        }
    }

    MeleeWeapon& MakeSword(GameObject& hand) {
        GameObject& go = GameObject::Create("Sword", &hand.transform());
        go.AddComponent<Engine::BoxCollider>().isTrigger = true;
        go.AddComponent<Engine::Rigidbody>().isKinematic = true;
        auto& sword = go.AddComponent<MeleeWeapon>();
        // Must match the socket name that Arm registers with the manager.
        sword.socketName = "Hand";
        sword.attackType = Weapon::AttackStyle::Sword;
        sword.range = 8.f;
        return sword;
    }

    // Returns the fighter inactive. The caller adds the remaining components, fills in their
    // fields and then activates it, so that whatever runs on activation finds the settings and
    // weapons in place.
    GameObject& MakeFighter(const char* name, Vector3 at, int layer) {
        GameObject& go = GameObject::Create(name);
        go.SetLayer(layer);
        go.transform().SetPosition(at);
        Make(go, "Aim").transform().SetLocalPosition({0.f, 1.f, 0.f});
        Make(go, "Hand").transform().SetLocalPosition({0.5f, 1.f, 0.5f});
        go.SetActive(false);
        go.AddComponent<Engine::Animator>().controller = &controller;
        return go;
    }

    static GameObject& Make(GameObject& parent, const char* name) {
        return GameObject::Create(name, &parent.transform());
    }

    // Needs the Hand and Aim children made by MakeFighter, which it finds by name. If Hand were
    // missing, the sword would hang on the fighter itself.
    void Arm(GameObject& go, Game::Character& character) {
        auto& manager = go.AddComponent<EquipmentManager>();
        Engine::Transform* hand = go.transform().Find("Hand");
        manager.equipmentSockets.push_back({"Hand", hand});
        manager.defaultEquipments.emplace_back(MakeSword(hand ? hand->gameObject() : go));
        character.weaponAimTarget = go.transform().Find("Aim");
    }

    PlayerCharacter& MakeHero() {
        GameObject& go = MakeFighter("Hero", {}, Engine::Layers::NameToLayer("Player"));
        go.AddComponent<Engine::CharacterController>().center = {0.f, 1.f, 0.f};
        go.AddComponent<PlayerCharacterAnimator>();
        auto& hero = go.AddComponent<PlayerCharacter>();
        hero.characterSettings = &heroSettings;
        // The hero has to outlast 49 attackers, or the load would change in the middle of the
        // measurement.
        hero.SetInvincible(true);
        Arm(go, hero);
        go.AddComponent<EquipmentSwitcher>();
        go.AddComponent<PlayerController>();
        go.SetActive(true);
        hero.SetApplyGravity(false);  // a flat arena: the hero stays on its floor
        return hero;
    }

    void MakeOpponent(Vector3 at, PlayerCharacter& hero) {
        GameObject& go = MakeFighter("Opponent", at, Engine::Layers::NameToLayer("Opponent"));
        go.AddComponent<Engine::CapsuleCollider>();
        go.AddComponent<Engine::Rigidbody>().isKinematic = true;
        // At 3 units a second the inner ring, 6 away, needs at least one second to come within 3
        // units, and the outer ring, 18 away, at least five. The crowd therefore keeps closing in
        // during the measured frames.
        go.AddComponent<Engine::NavMeshAgent>().speed = 3.f;
        go.AddComponent<OpponentCharacterAnimator>();
        auto& opponent = go.AddComponent<NavMeshCharacter>();
        opponent.characterSettings = &opponentSettings;
        Arm(go, opponent);
        auto& brawler = go.AddComponent<BenchBrawler>();
        brawler.self = opponent;
        brawler.hero = hero;
        go.SetActive(true);
        opponents.push_back(&opponent);
    }
};

// Has to run before a Fight is built, since the fighters look up their layers by name and an
// unknown name gives a negative number.
void SetLayers() {
    const char* names[] = {"Player", "PlayerBody", "Opponent", "Dead"};
    // A name that already exists keeps its layer, which makes repeated calls harmless. A missing
    // one gets a fixed slot from its place in the list, so Dead would become 11.
    for (int i = 0; i < 4; ++i)
        if (Engine::Layers::NameToLayer(names[i]) < 0) Engine::Layers::SetName(8 + i, names[i]);
}

void BM_FiftyCharactersFightingTenSeconds(benchmark::State& state) {
    Engine::Console::SetStderrEnabled(false);
    constexpr float kDt = 1.f / 60.f;
    constexpr int kFrames = 600;
    double framesRun = 0.0;
    double fightSeconds = 0.0;
    long steadyAllocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Engine::Application::Reset();
        Engine::Application::Tick(kDt);  // boots the project settings
        SetLayers();
        auto fight = std::make_unique<Fight>();
        // One simulated second that enters neither the time nor the allocation count, so
        // first-frame work stays out of the steady state.
        for (int i = 0; i < 60; ++i) Engine::Application::Tick(kDt);  // everyone started and on the way
        state.ResumeTiming();
        const long before = allocations.load();
        // A clock of its own brackets just the ticks, so the per-frame figure leaves out the cost
        // of pausing and resuming the benchmark's timer.
        const auto start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < kFrames; ++frame) Engine::Application::Tick(kDt);
        fightSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        steadyAllocations += allocations.load() - before;
        framesRun += kFrames;
        state.PauseTiming();
        fight.reset();
        Engine::Application::Reset();
        state.ResumeTiming();
    }
    // Averages over the frames of the whole run: three fights make 1,800 frames, so 9 seconds in
    // total would be reported as 5 ms.
    state.counters["ms_per_frame"] = 1000.0 * fightSeconds / framesRun;
    state.counters["allocs_per_frame"] = static_cast<double>(steadyAllocations) / framesRun;
}
BENCHMARK(BM_FiftyCharactersFightingTenSeconds)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
