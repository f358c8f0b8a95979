// One frame of 300 characters whose animators pose 20 bones each: a walk on the base layer and an
// upper-body wave at half weight behind a mask, some of them blending from the walk into a run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Animation/Animator.h"
#include "Engine/Animation/AvatarMask.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"

namespace Engine {
namespace {

// The clip paths, the mask and the bone objects are all built from this count, so they stay in
// step when it changes.
constexpr int kBones = 20;

struct PosedCrowd {
    std::vector<std::unique_ptr<AnimationClip>> clips;
    AvatarMask upperBody{"UpperBody"};
    AnimatorController controller{"Crowd"};
    std::vector<Animator*> animators;

    // A chain of bones "Armature/Bone0/Bone1/..." with every clip animating each of them.
    static std::string PathOf(int bone) {
        // Bone 2 gives "Armature/Bone0/Bone1/Bone2". The path starts below the character, so it
        // must match the names and nesting of the objects the constructor creates.
        std::string path = "Armature";
        for (int i = 0; i <= bone; ++i) path += "/Bone" + std::to_string(i);
        return path;
    }

    AnimationClip& Clip(const char* name, float length, float amplitude) {
        // The returned reference and the states' pointers stay valid when later clips are added,
        // since the vector moves only the owning pointers.
        clips.push_back(std::make_unique<AnimationClip>(name, length, true));
        AnimationClip& clip = *clips.back();
        for (int b = 0; b < kBones; ++b) {
            BoneCurves& curves = clip.CurvesOf(PathOf(b));
            // The height starts and ends at 0.1, the same offset the bones are created with, and
            // peaks at 0.12 halfway, so the loop closes without a jump.
            curves.positionY =
                AnimationCurve({Keyframe(0.f, 0.1f), Keyframe(length / 2, 0.12f), Keyframe(length, 0.1f)});
            curves.rotationX = AnimationCurve::EaseInOut(0.f, -amplitude, length, amplitude);
            // For the walk, with length 1 and amplitude 20, this swings from 0 to 20 at one third,
            // to -20 at two thirds and back to 0.
            curves.rotationZ = AnimationCurve({Keyframe(0.f, 0.f), Keyframe(length / 3, amplitude),
                                               Keyframe(2 * length / 3, -amplitude), Keyframe(length, 0.f)});
        }
        return clip;
    }

    explicit PosedCrowd(int count) {
        // With 20 bones this lists the first ten: Bone0 to Bone4 as off and Bone5 to Bone9 as on.
        // Bone10 to Bone19 get no entry.
        for (int b = 0; b < kBones / 2; ++b) upperBody.AddTransformPath(PathOf(b), b >= kBones / 4);
        controller.AddParameter("Run", AnimatorControllerParameterType::Bool);
        AnimationClip& walk = Clip("Walk", 1.f, 20.f);
        AnimationClip& run = Clip("Run", 0.7f, 35.f);
        AnimationClip& wave = Clip("Wave", 1.3f, 50.f);
        auto& base = controller.AddLayer("Base Layer");
        for (AnimationClip* clip : {&walk, &run}) {
            AnimatorState state;
            state.name = clip->name();
            state.clip = clip;
            state.loop = true;
            base.states.push_back(state);
        }
        AnimatorStateTransition toRun;
        toRun.destinationState = "Run";
        toRun.conditions.push_back({AnimatorConditionMode::If, "Run", 0.f});
        // At 1/60 s a frame, 1000 s lasts 60000 frames, during which a running character samples
        // both walk and run.
        toRun.duration = 1000.f;  // blends for the whole run of the benchmark
        // Index 0 is the walk because the loop above adds it first. The base layer is finished
        // before the next layer is added, so its reference is not used after that.
        base.states[0].transitions.push_back(toRun);
        auto& upper = controller.AddLayer("Upper Body Override", 0.5f);
        // The layer points at this object's own mask, just as the animators point at its
        // controller, so the crowd must stay in place while they run.
        upper.avatarMask = &upperBody;
        AnimatorState waving;
        waving.name = "Wave";
        waving.clip = &wave;
        waving.loop = true;
        upper.states.push_back(waving);

        for (int i = 0; i < count; ++i) {
            GameObject& go = GameObject::Create("Character");
            Transform* parent = &GameObject::Create("Armature", &go.transform()).transform();
            for (int b = 0; b < kBones; ++b) {
                // Each new bone becomes the parent of the next, which makes one chain 20 deep
                // instead of 20 siblings.
                parent = &GameObject::Create("Bone" + std::to_string(b), parent).transform();
                parent->SetLocalPosition({0, 0.1f, 0});
            }
            Animator& animator = go.AddComponent<Animator>();
            animator.SetRuntimeAnimatorController(&controller);
            // Every third character blends into the run, 100 out of 300; the others stay in the
            // walk.
            animator.SetBool("Run", i % 3 == 0);
            animators.push_back(&animator);
        }
    }
};

void BM_BonePosedAnimatorsOneFrame(benchmark::State& state) {
    Console::SetStderrEnabled(false);
    Application::Reset();
    PosedCrowd crowd(static_cast<int>(state.range(0)));
    Application::Tick(1.f / 60.f);  // starts everything and binds the bones
    for (auto _ : state) Application::Tick(1.f / 60.f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // Clears the world before crowd is destroyed, since the animators still refer to its
    // controller, mask and clips.
    Application::Reset();
}
BENCHMARK(BM_BonePosedAnimatorsOneFrame)->Arg(300)->Unit(benchmark::kMicrosecond);

// The animator pass alone: state machines, curve sampling, blending and writing the bones.
void BM_BonePosedAnimatorPassOnly(benchmark::State& state) {
    Console::SetStderrEnabled(false);
    Application::Reset();
    PosedCrowd crowd(static_cast<int>(state.range(0)));
    // Starts the animators and binds their bones outside the timed loop, so the loop measures only
    // steady evaluation.
    Application::Tick(1.f / 60.f);
    for (auto _ : state)
        for (Animator* animator : crowd.animators) animator->Evaluate(1.f / 60.f);
    // Items are characters, not bones: one pass over 300 characters counts 300 items although it
    // poses 6000 bones.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Application::Reset();
}
BENCHMARK(BM_BonePosedAnimatorPassOnly)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Engine
