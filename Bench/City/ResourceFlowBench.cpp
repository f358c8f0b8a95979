// The resource flow under load: 500 pickups flying into the hero at once, and a site paid 1,000 units at a
// frame time of 0.016 s. Both report the cost of a frame and the allocations it makes.
#include <benchmark/benchmark.h>

#include <vector>

#include "Bench/World/AllocationCounter.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Physics/SphereCollider.h"
#include "Game/City/IPlayerCharacter.h"
#include "Game/City/ObjectPicker.h"
#include "Game/City/PaymentModule.h"
#include "Game/City/PlayerTriggerArea.h"
#include "Game/City/ResourceStacker.h"
#include "Game/City/ResourcesContainer.h"
#include "Game/City/ResourcesPoolObjects.h"
#include "Z_External/QuorvelFramework/Mobile/HapticsManager.h"

namespace {

using Engine::GameObject;
using Kind = Resource::ResourceType;

// Gives the hero object the player interface with calls that do nothing, so bonuses and equipment
// add no work to the measured frames.
class BenchHero : public Engine::Behaviour, public IPlayerCharacter {
public:
    void AddAttackPowerBonus(float) override {}
    void AddAttackSpeedBonus(float) override {}
    void AddCriticalChanceBonus(float) override {}
    void AddCriticalBonus(float) override {}
    void AddDefenseBonus(float) override {}
    void AddHarvestSpeedBonus(float) override {}
    void AddMaxHealthBonus(float) override {}
    void AddMoveSpeedBonus(float) override {}
    void AddProjectileSpeedBonus(float) override {}
    void UnlockCriticalStrike() override {}
    EquipmentKind KindOf(const GameObject&) const override { return EquipmentKind::None; }
    void AddEquipment(GameObject&) override {}
    void Equip(GameObject&) override {}
};

ResourcesPoolObjects& MakePools() {
    GameObject& pickup = GameObject::CreateTemplate("Pickup");
    pickup.AddComponent<PickableResource>().resourceType = Kind::Stone;
    pickup.AddComponent<Engine::SphereCollider>().isTrigger = true;
    GameObject& token = GameObject::CreateTemplate("Token");
    GameObject& holder = GameObject::Create("Pools");
    // Inactive until the pool's data and size are set, so that activation sees the finished
    // configuration. The wallet and the picker are built the same way.
    holder.SetActive(false);
    auto& pools = holder.AddComponent<ResourcesPoolObjects>();
    pools.resourceData = {{Kind::Stone, &pickup, &token}};
    // Above the 500 pickups and 1,000 tokens that the two benchmarks request.
    pools.maxPoolSize = 2000;
    holder.SetActive(true);
    return pools;
}

// Plain pointers into the scene; this struct owns neither object.
struct BenchHeroObjects {
    GameObject* root = nullptr;
    ResourcesContainer* wallet = nullptr;
};

// The stone argument is the wallet's starting entry: 0 when pickups are to be collected, the full
// price when a site is to be paid.
BenchHeroObjects MakeHero(int stone) {
    BenchHeroObjects hero;
    hero.root = &GameObject::Create("Hero");
    hero.root->SetTag("Player");
    hero.root->AddComponent<Engine::Rigidbody>().SetIsKinematic(true);
    hero.root->AddComponent<Engine::CapsuleCollider>();
    hero.root->AddComponent<BenchHero>();
    GameObject& walletObject = GameObject::Create("Wallet", &hero.root->transform());
    walletObject.SetActive(false);
    hero.wallet = &walletObject.AddComponent<ResourcesContainer>();
    hero.wallet->defaultResourcesValue = {{Kind::Stone, 100000, stone}};
    walletObject.SetActive(true);
    return hero;
}

// Call it right after the measuring loop, because it reads the counter itself and would include
// any work done in between. The frame count must not be zero.
void ReportPerFrame(benchmark::State& state, long allocationsBefore, long frames) {
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCount() - allocationsBefore) / static_cast<double>(frames);
}

void BM_PickupsInFlight(benchmark::State& state) {
    Engine::Console::SetStderrEnabled(false);
    Engine::Application::Reset();
    const int count = static_cast<int>(state.range(0));
    ResourcesPoolObjects& pools = MakePools();
    BenchHeroObjects hero = MakeHero(0);
    GameObject& pickerObject = GameObject::Create("Picker", &hero.root->transform());
    pickerObject.SetActive(false);
    auto& picker = pickerObject.AddComponent<ObjectPicker>();
    picker.resourcesContainer = hero.wallet;
    picker.collectingSpeed = 1e-5f;  // the flights outlast the measurement
    pickerObject.SetActive(true);
    Engine::Application::Tick(1.f / 60.f);
    for (int i = 0; i < count; ++i) {
        // 500 steps of 0.0125 make 6.25, just under a full turn, so the pickups form one ring of
        // radius 40 around the hero, who is left at the origin, and start equally far away.
        const float angle = static_cast<float>(i) * 0.0125f;
        PickableResource* pickup =
            pools.InstantiatePickable(Kind::Stone, {40.f * std::cos(angle), 0.f, 40.f * std::sin(angle)});
        // Handed straight to the picker, since at 40 units no trigger contact would start the
        // flight.
        picker.TryPickPickable(*pickup);
    }
    // Lets the work of the first frames pass before the allocation baseline is read.
    for (int i = 0; i < 3; ++i) Engine::Application::Tick(1.f / 60.f);
    const long before = AllocationCount();
    long frames = 0;
    for (auto _ : state) {
        Engine::Application::Tick(1.f / 60.f);
        ++frames;
    }
    ReportPerFrame(state, before, frames);
    // Shows whether the load held: a value below the requested count means that some flights ended
    // or never began. It has to be read before the reset.
    state.counters["in_flight"] = picker.PickedInFlight();
    Engine::Application::Reset();
}
BENCHMARK(BM_PickupsInFlight)->Arg(500)->Unit(benchmark::kMicrosecond);

// One whole payment per iteration; the time is divided by its frames.
void BM_Payment(benchmark::State& state) {
    Engine::Console::SetStderrEnabled(false);
    const int units = static_cast<int>(state.range(0));
    constexpr float kFrame = 0.016f;
    long frames = 0;
    long allocationsDuringPayments = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Engine::Application::Reset();
        ResourcesPoolObjects& pools = MakePools();
        // The tokens exist before the payment, as they would after the level's first payments.
        std::vector<GameObject*> warm;
        // The whole batch is taken out before any token goes back. Returning each one at once
        // would let the pool hand out the same token again and leave it with far fewer than the
        // payment needs.
        for (int i = 0; i < units; ++i) warm.push_back(pools.InstantiateNonPickable(Kind::Stone));
        for (GameObject* token : warm) pools.DestroyResource(*token);
        // The wallet holds exactly the price set in Initialize below, so the payment can be
        // completed and uses up the stone.
        BenchHeroObjects hero = MakeHero(units);
        GameObject::Create("Haptics").AddComponent<Quorvel::Mobile::HapticsManager>();
        GameObject& floor = GameObject::CreateTemplate("Floor");
        for (int p = 0; p < 4; ++p) GameObject::Create("Point", &floor.transform());
        GameObject& stackTemplate = GameObject::CreateTemplate("Stack");
        auto& grid = stackTemplate.AddComponent<ResourceStackingGrid>();
        grid.resourceType = Kind::Stone;
        grid.prefabsStackingFloor = {&floor};
        grid.floorOffset = {0.f, 0.3f, 0.f};
        GameObject& site = GameObject::Create("Site");
        GameObject& place = GameObject::Create("Place", &site.transform());
        auto& zone = GameObject::Create("Zone", &site.transform()).AddComponent<PlayerTriggerArea>();
        auto& container = site.AddComponent<ResourcesContainer>();
        // Unlike the hero's wallet, this container is given no default values here.
        container.initializeExternally = true;
        auto& stacker = site.AddComponent<ResourceStacker>();
        stacker.prefabsStackingGrids = {&grid};
        stacker.stackingsPositions = {{{&place.transform()}}};
        auto& module = site.AddComponent<PaymentModule>();
        module.triggerArea = &zone;
        module.paymentContainer = &container;
        module.resourceStacker = &stacker;
        // A curve that is 1 throughout, so the animation leaves the scale unchanged.
        module.scaleAnimation = Engine::AnimationCurve::Constant(0.f, 1.f, 1.f);
        // Comes after the module's area, container and stacker are assigned, so it can rely on
        // them.
        module.Initialize({{Kind::Stone, units}});
        Engine::Application::Tick(kFrame);
        // Puts the hero inside by a direct call instead of walking him into the zone. The tick
        // before it lets the new objects start first, outside the measurement.
        module.SetCharacterInside(*hero.root->GetComponent<Engine::CapsuleCollider>());
        const long before = AllocationCount();
        state.ResumeTiming();
        // The frame limit stops a payment that never completes from hanging the run. The counter
        // is not reset between iterations, so the limit covers all payments together.
        while (!module.CheckIfFullyPaid() && frames < 1000000) {
            Engine::Application::Tick(kFrame);
            ++frames;
        }
        state.PauseTiming();
        allocationsDuringPayments += AllocationCount() - before;
        state.ResumeTiming();
    }
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    // The rate flag divides the frames by the measured time and the invert flag turns that around:
    // 3,000 frames in 1.5 s are 2,000 a second, reported as 0.5 ms a frame.
    state.counters["time_per_frame"] = benchmark::Counter(
        static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
    // With no frames at all the divisor becomes 1 and the result is 0 instead of a division by
    // zero.
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocationsDuringPayments) / static_cast<double>(frames ? frames : 1);
    // Relates the same allocations to the units paid, 3 * 1,000 in a full run, so the figure does
    // not depend on how many frames a payment takes.
    state.counters["allocs_per_unit"] =
        static_cast<double>(allocationsDuringPayments) / static_cast<double>(units * state.iterations());
    Engine::Application::Reset();
}
// An iteration is a whole payment with its own scene, so the count is fixed at three instead of
// being chosen by the library.
BENCHMARK(BM_Payment)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
