// One frame of 300 characters, each with a three-layer animator whose clips raise events.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Engine/Animation/AnimationSystem.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"

namespace Engine {
namespace {

// Receives the clips' events. The events in Crowd name these methods as strings, and the describe
// line lists them for lookup by name, so a rename has to be made in all three places.
class StepListener : public Behaviour {
public:
    int hits = 0;
    void AttackStart() { ++hits; }
    void Footstep(int) { ++hits; }

    BOOST_DESCRIBE_CLASS(StepListener, (Behaviour), (AttackStart, Footstep), (), ())
};
ENGINE_REGISTER_TYPE(StepListener, Behaviour, "Bench.Animation.StepListener")

struct Crowd {
    // The states keep raw pointers to these clips. Each clip has its own heap allocation, so the
    // pointers stay valid while the vector grows to nine.
    std::vector<std::unique_ptr<AnimationClip>> clips;
    AnimatorController controller{"Crowd"};
    std::vector<Animator*> animators;

    explicit Crowd(int count) {
        using P = AnimatorControllerParameterType;
        controller.AddParameter("WalkSpeed", P::Float);
        // Every state takes its speed from this parameter and no character sets it, so the default
        // of 1 applies throughout.
        controller.AddParameter("AttackSpeed", P::Float).defaultFloat = 1.f;
        controller.AddParameter("Attack_Use", P::Trigger);
        controller.AddParameter("Harvest", P::Bool);
        const char* layerNames[] = {"Base Layer", "Left Arm Override", "Upper Body Override"};
        for (int l = 0; l < 3; ++l) {
            auto& layer = controller.AddLayer(layerNames[l], 0.85f);
            for (int s = 0; s < 3; ++s) {
                // The three clips of a layer last 0.8, 0.9 and 1.0, so their loops drift apart.
                clips.push_back(std::make_unique<AnimationClip>("Clip", 0.8f + 0.1f * s, true));
                clips.back()->AddEvent({0.3f, s == 1 ? "AttackStart" : "Footstep", 1, 0.f, ""});
                AnimatorState state;
                state.name = "State" + std::to_string(s);
                state.clip = clips.back().get();
                state.loop = true;
                state.speedParameter = "AttackSpeed";
                AnimatorStateTransition next;
                next.destinationState = "State" + std::to_string((s + 1) % 3);
                // The thresholds are 0.5, 1.5 and 2.5 for State0 to State2. Starting from State0,
                // a WalkSpeed of 0 passes none, 1 leads to State1, 2 leads to State2, and 3 passes
                // all three and keeps circling.
                next.conditions.push_back({AnimatorConditionMode::Greater, "WalkSpeed", 0.5f + s});
                state.transitions.push_back(next);
                AnimatorStateTransition attack;
                attack.destinationState = "State1";
                // Nothing in these benchmarks sets Attack_Use or Harvest; their transitions only
                // make the graph larger.
                attack.conditions.push_back({AnimatorConditionMode::If, "Attack_Use", 0.f});
                state.transitions.push_back(attack);
                layer.states.push_back(std::move(state));
            }
            AnimatorStateTransition harvest;
            harvest.destinationState = "State2";
            harvest.conditions.push_back({AnimatorConditionMode::If, "Harvest", 0.f});
            layer.anyStateTransitions.push_back(harvest);
        }
        for (int i = 0; i < count; ++i) {
            GameObject& go = GameObject::Create("Character");
            go.AddComponent<StepListener>();
            Animator& animator = go.AddComponent<Animator>();
            // All characters share this one controller, so it has to outlive them.
            animator.SetRuntimeAnimatorController(&controller);
            // Speeds cycle through 0, 1, 2 and 3, which gives 75 of 300 characters each of the
            // four paths through the states.
            animator.SetFloat("WalkSpeed", static_cast<float>(i % 4));
            animators.push_back(&animator);
        }
    }
};

void BM_ThreeLayerAnimatorsOneFrame(benchmark::State& state) {
    Console::SetStderrEnabled(false);
    // The library may call this function several times while it settles on an iteration count, so
    // each call starts from an empty world.
    Application::Reset();
    Crowd crowd(static_cast<int>(state.range(0)));
    Application::Tick(1.f / 60.f);  // starts everything
    for (auto _ : state) Application::Tick(1.f / 60.f);
    // One item is one character for one frame: 1000 iterations with 300 characters count as 300000
    // items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // Runs while crowd is still alive, because the animators point at its controller and clips.
    Application::Reset();
}
BENCHMARK(BM_ThreeLayerAnimatorsOneFrame)->Arg(300)->Unit(benchmark::kMicrosecond);

// The animator pass alone, without the rest of the frame.
void BM_AnimatorPassOnly(benchmark::State& state) {
    Console::SetStderrEnabled(false);
    Application::Reset();
    Crowd crowd(static_cast<int>(state.range(0)));
    // This untimed frame comes first so that the characters are started before Evaluate is called
    // on them directly.
    Application::Tick(1.f / 60.f);
    for (auto _ : state)
        for (Animator* animator : crowd.animators) animator->Evaluate(1.f / 60.f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Application::Reset();
}
BENCHMARK(BM_AnimatorPassOnly)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Engine
