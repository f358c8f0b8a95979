/*
 * Takes a construction site from its price to a standing building. Initialize copies the record
 * and subscribes to the payment; completion reaches OnPaymentCompleted, which starts a director
 * sequence, and the sequence's hit calls SpawnBuilding. That spawns the building, reports it,
 * starts Rise and schedules the site's own destruction. Initialize must run first, since it sets
 * up the payment, the director and the city that the later steps read. The paid flag keeps the
 * build from starting twice.
 */
#include "Game/City/ConstructionSite.h"

#include <algorithm>

#include "Engine/Core/Console.h"
#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Particles/ParticleSystem.h"
#include "Game/City/Building.h"
#include "Game/City/PlayerCity.h"
#include "Game/World/Director.h"
#include "Game/World/HexMap/HexGrid.h"
#include "Z_External/QuorvelFramework/Manager/Analytics/GameAnalyticsManager.h"
#include "Z_External/QuorvelFramework/Timer.h"
#include "Z_External/QuorvelFramework/Utils/Interpolation.h"

ENGINE_REGISTER_TYPE(ConstructionSite, Engine::Behaviour, "ConstructionSite")

namespace {

using Quorvel::Manager::Analytics::GameAnalyticsManager;

// Events are dropped silently when there is no valid analytics manager.
void SendAnalytics(const Quorvel::Analytics::AnalyticsEvents::Event& event) {
    if (GameAnalyticsManager::IsValid()) GameAnalyticsManager::Instance()->CustomEvent(event);
}

// A null upgrade gives false, as dynamic_cast passes null through. PlayBuildSequence makes its own
// test against BuildingTechnology, so a new kind of technology has to be considered in both
// places.
bool IsTechnology(const BuildingUpgrade* upgrade) {
    return dynamic_cast<const EquipmentTechnology*>(upgrade) ||
           dynamic_cast<const CriticalStrikeTechnology*>(upgrade);
}

// Reads the upgrade from the template rather than a spawned building, so it is known before
// anything is built. A missing template or Building component gives null.
const BuildingUpgrade* UpgradeOf(const ConstructionData& data) {
    const Engine::GameObject* buildingTemplate = data.PrefabBuilding();
    const Building* building = buildingTemplate ? buildingTemplate->GetComponent<Building>() : nullptr;
    return building ? building->Upgrade() : nullptr;
}

}  // namespace

void ConstructionSite::OnDestroy() {
    if (::PaymentModule* module = paymentModule.get())
        module->OnPaymentCompleted.Remove(this, &ConstructionSite::OnModulePaymentCompleted);
    if (PlayerCity* city = playerCity.get()) city->OnBuild.Remove(this, &ConstructionSite::RefreshLevel);
    // The site can go away between payment and hit, while SpawnBuilding is still subscribed.
    if (Director* sequences = director.get())
        sequences->OnConstructionHit.Remove(this, &ConstructionSite::SpawnBuilding);
}

void ConstructionSite::Initialize(const ConstructionData& data) {
    // A second call would add the handlers again and replace the record under a payment already in
    // progress.
    if (initialized) {
        Engine::Console::LogError("Trying to initialize an already initialized site", &gameObject());
        return;
    }
    initialized = true;
    constructionData = data;
    if (::PaymentModule* module = paymentModule.get()) {
        module->Initialize(constructionData.Costs());
        module->OnPaymentCompleted.Add(this, &ConstructionSite::OnModulePaymentCompleted);
        // A container filled directly (a restored or scripted payment) completes the site as well.
        if (ResourcesContainer* payment = module->PaymentContainer())
            payment->OnFilled.Add(this, &ConstructionSite::OnPaymentCompleted);
    } else if (ResourcesContainer* payment = paymentContainer.get()) {
        std::vector<ResourceValue> slots;
        for (const Cost& cost : constructionData.Costs())
            slots.emplace_back(cost.resourceType, cost.amount, 0);
        payment->InitializeResourceContainer(slots);
        payment->OnFilled.Add(this, &ConstructionSite::OnPaymentCompleted);
    }
    director = Engine::FindObjectOfType<Director>();
    playerCity = Engine::FindObjectOfType<PlayerCity>();

    const BuildingUpgrade* upgrade = UpgradeOf(constructionData);
    // Must be settled before the level below, which stays 0 for technologies; RefreshLevel relies
    // on the same flag.
    technologySite = IsTechnology(upgrade);
    PlayerCity* city = playerCity.get();
    displayedLevel = !technologySite && upgrade && city ? city->GetUpgradeLevel(upgrade->TypeName()) : 0;
    if (city) city->OnBuild.Add(this, &ConstructionSite::RefreshLevel);
    if (CostDisplayBackground* background = costBackground.get())
        background->Initialize(technologySite, constructionData.ConstructionEffectColor());
}

// Any building raised in the city can change the count this site shows, so the level is read again
// and the argument is ignored.
void ConstructionSite::RefreshLevel(Building&) {
    const BuildingUpgrade* upgrade = UpgradeOf(constructionData);
    PlayerCity* city = playerCity.get();
    if (!technologySite && upgrade && city) displayedLevel = city->GetUpgradeLevel(upgrade->TypeName());
}

// Needs Initialize to have run, because the slots are created there. With a payment module the
// whole list is passed on and the checks below do not apply.
void ConstructionSite::SetCurrentPaymentValue(const std::vector<ResourceValue>& payment) {
    if (::PaymentModule* module = paymentModule.get()) {
        module->SetCurrentPaymentValue(payment);
        return;
    }
    ResourcesContainer* container = paymentContainer.get();
    if (!container) return;
    for (const ResourceValue& saved : payment) {
        if (!Resource::IsValidType(saved.type)) {
            Engine::Console::LogError("Unknown resource kind " + Resource::TypeName(saved.type) +
                                          " in the saved payment of " + constructionData.Title(),
                                      &gameObject());
            continue;
        }
        const int32_t room = container->GetRemainingAmount(saved.type);
        // With room for 8, a saved 12 puts in 8 and a saved -3 puts in nothing. The room must not
        // be negative, as std::clamp requires its lower bound not to exceed the upper.
        const int32_t accepted = std::clamp(saved.current, 0, room);
        if (accepted > 0) container->AddResource(saved.type, accepted);
    }
}

// Adapts the module's event, which carries no arguments, to the container handler. Without a
// container the completion is ignored.
void ConstructionSite::OnModulePaymentCompleted() {
    if (ResourcesContainer* container = PaymentContainer()) OnPaymentCompleted(*container);
}

void ConstructionSite::OnPaymentCompleted(ResourcesContainer&) {
    // With a module, both its completion event and the container's OnFilled lead here, so one
    // payment can arrive twice; only the first goes on.
    if (paid) return;
    // The stack the hero walks through to reach the cell stops blocking him.
    if (const ::PaymentModule* module = paymentModule.get())
        if (::ResourceStacker* stacker = module->ResourceStacker())
            if (ResourceStackingGrid* stack =
                    stacker->GetMatchingResourceStackingGrid(Resource::ResourceType::PineWood, false))
                stack->ActivateCollider(false);
    // Set before the event is raised, so a listener that causes another completion signal cannot
    // start a second build.
    paid = true;
    if (Engine::GameObject* display = costDisplay.get()) display->SetActive(false);
    OnFinishPayment.Raise(*this, nullptr);
    PlayBuildSequence();
}

void ConstructionSite::PlayBuildSequence() {
    Director* sequences = director.get();
    Engine::PlayableDirector* sequence = nullptr;
    Engine::PlayableDirector* technologySequence = nullptr;
    if (sequences) {
        if (dynamic_cast<const BuildingTechnology*>(UpgradeOf(constructionData)))
            technologySequence = sequences->BuildTechnologyDirector();
        // A technology falls back to the upgrade sequence when the director has no technology one;
        // the reveal model is then left unset.
        sequence = technologySequence ? technologySequence : sequences->BuildUpgradeDirector();
    }
    // Without a sequence nothing will signal the hit, so the building rises now.
    if (!sequence) {
        SpawnBuilding();
        return;
    }
    // The technology sequence shows the model of what is being built.
    if (technologySequence)
        if (TechnologyRevealDisplay* reveal = sequences->technologyRevealDisplay.get())
            reveal->SetRevealObjectPrefab(constructionData.TechnologyRevealPrefab());
    // Subscribed before Play so that a hit at the very start of the sequence is not missed. The
    // sequence belongs to the director rather than to this site, so it is stopped first in case it
    // is still running.
    sequences->OnConstructionHit.Add(this, &ConstructionSite::SpawnBuilding);
    sequence->Stop();
    sequence->Play();
}

void ConstructionSite::SpawnBuilding() {
    // The director's event is shared between sites. Unsubscribing at the first hit keeps a later
    // site's sequence from spawning this building again.
    if (Director* sequences = director.get())
        sequences->OnConstructionHit.Remove(this, &ConstructionSite::SpawnBuilding);
    if (Quorvel::Mobile::HapticsManager::IsValid())
        Quorvel::Mobile::HapticsManager::Instance()->Trigger(constructionHitHaptics);
    else
        Engine::Console::LogError("No valid Haptics Manager found.", &gameObject());
    if (const Engine::GameObject* effect = fxPrefab.get()) {
        Engine::GameObject& made = Engine::Instantiate(*effect, &transform(), false);
        made.transform().SetLocalPosition(Engine::Vector3::zero());
        // The smoke takes the colour of what is being built.
        for (Engine::ParticleSystem* particles : made.GetComponentsInChildren<Engine::ParticleSystem>(true))
            if (particles->gameObject().name().find(smokeParticlesName) != std::string::npos)
                particles->startColor = constructionData.ConstructionEffectColor();
    }

    // A site that was never initialized has only a default record, so it is treated as having no
    // building and ends in the error below.
    const Engine::GameObject* buildingTemplate = initialized ? constructionData.PrefabBuilding() : nullptr;
    if (!buildingTemplate) {
        Engine::Console::LogError("Trying to spawn a null data building", &gameObject());
        return;
    }
    const Engine::Transform& pivot = buildingPivot ? *buildingPivot.get() : transform();
    Building* building = BuildingFactory::Create(*buildingTemplate, pivot.position());
    if (!building) return;
    // Raised before the completeness check further down, so listeners have already handled the new
    // building when the city is asked.
    OnBuild.Raise(*this, building);

    if (Engine::GameObject* group = constructionGroup.get()) group->SetActive(false);
    if (::PaymentModule* module = paymentModule.get()) module->ReleaseResources();
    PlayerCity* city = playerCity.get();
    const Quorvel::HexMap::HexGrid* grid = Engine::FindObjectOfType<Quorvel::HexMap::HexGrid>();
    const Quorvel::HexMap::HexCell* cell = grid ? grid->GetCellWithWorldPos(transform().position()) : nullptr;
    if (const BuildingUpgrade* upgrade = building->Upgrade(); upgrade && cell) {
        const Engine::Vector2Int at = cell->Coordinate();
        // Tier 2, an upgrade type named "Foo" and cell (3, 4) give "City:Tier2:Foo34"; without a
        // city the tier reads -1. No event is sent when the grid, the cell or the upgrade is
        // missing.
        SendAnalytics(Quorvel::Analytics::AnalyticsEvents::ProgressionEvent(
            Quorvel::Analytics::AnalyticsEvents::ProgressionStatus::Complete,
            "City:Tier" + std::to_string(city ? city->GetCellTier(cell) : -1) + ":" + upgrade->TypeName() +
                std::to_string(at.x) + std::to_string(at.y)));
    }
    if (city && city->IsCityComplete()) {
        SendAnalytics(Quorvel::Analytics::AnalyticsEvents::DesignEvent(
            "CityFinished", static_cast<float>(GameAnalyticsManager::GetTotalGameplaySeconds())));
        Engine::Console::Log("City Finished");
    }
    // Runs on the building because the site is about to be destroyed. With the default spawnTimer
    // of 0.5 the rise takes about half a second and the site goes after 3.5.
    building->StartRoutine(Rise(building));
    Engine::Destroy(gameObject(), spawnTimer + 3.f);
}

Engine::Routine ConstructionSite::Rise(Engine::Ref<Building> building) {
    // The site's spawnTimer is read here, before the first wait. Later steps use only locals and
    // the building, and should stay that way, since the routine does not run on the site.
    Timer timer(spawnTimer, false);
    const float end = building->transform().position().y;
    // A building spawned at height 0 starts at -2 and eases back up to 0.
    const float start = end - 2.f;
    while (!timer.IsOver()) {
        // Fetched again each frame, because the building may be destroyed while the routine waits.
        Building* rising = building.get();
        if (!rising) co_return;
        Engine::Vector3 at = rising->transform().position();
        at.y = Quorvel::Utils::Interpolation::EaseInBounce(start, end, timer.NormalizedElapsed());
        rising->transform().SetPosition(at);
        timer.Update(Engine::Time::deltaTime());
        co_await Engine::NextFrame{};
    }
    if (Building* risen = building.get()) {
        Engine::Vector3 at = risen->transform().position();
        at.y = 0.f;
        risen->transform().SetPosition(at);
    }
}
