#include "App/Demo/CityDemo.h"

#include <cstdio>

#include "App/Demo/DemoText.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Time.h"
#include "Engine/Particles/ParticleSystem.h"
#include "Game/City/Building.h"
#include "Game/City/ConstructionSite.h"
#include "Game/City/PlayerCity.h"
#include "Game/City/ResourcesContainer.h"
#include "Game/World/CellState.h"
#include "Game/World/Director.h"
#include "Game/World/HexMap/HexCell.h"

namespace Demo {
namespace {

int PropsShownOnTier(const PlayerCity& city, int32_t tierId) {
    int shown = 0;
    for (const Quorvel::HexMap::HexCell* cell : city.GetTierCells(tierId))
        if (const auto* state = cell ? cell->GetComponent<CellState>() : nullptr)
            for (const auto& props : state->CellProps())
                if (props.get() && props->activeSelf()) {
                    ++shown;
                    break;
                }
    return shown;
}

}  // namespace

void PrintCity(const PlayerCity& city) {
    std::printf("  city: territory of %d cells, %d buildings, %d sites\n", city.Territory().Count(),
                city.BuildingCount(), static_cast<int>(city.ConstructionSites().size()));
    for (const PlayerCity::Tier& tier : city.TierList()) {
        const auto cells = city.GetTierCells(tier.tierId);
        std::printf("  tier %d: %d cells, %s (needs %d buildings), props shown on %d cells\n", tier.tierId,
                    static_cast<int>(cells.size()), city.IsActiveTier(tier.tierId) ? "unlocked" : "locked",
                    tier.buildingCountToUnlock, PropsShownOnTier(city, tier.tierId));
    }
    for (const Building* building : city.Buildings())
        std::printf("  building %s on %s\n", building->gameObject().name().c_str(),
                    At(building->Cell()).c_str());
}

// The first cell of an unlocked tier that offers a building the city may start now.
Quorvel::HexMap::HexCell* FirstBuildableCell(const PlayerCity& city) {
    for (Quorvel::HexMap::HexCell* cell : city.RetrieveAllConstructibleCells())
        if (city.GetConstructionData(cell) && city.IsUnlocked(cell)) return cell;
    return nullptr;
}

// Moves the costs from the wallet into the site unit by unit, as the payment does.
void Pay(ResourcesContainer& wallet, ConstructionSite& site) {
    ResourcesContainer* payment = site.PaymentContainer();
    if (!payment) return;
    for (ResourceValue* slot : payment->CurrentValues())
        while (!slot->IsFull() && wallet.GetCurrentAmount(slot->Type()) > 0) {
            wallet.RemoveResource(slot->Type(), 1);
            payment->AddResource(slot->Type(), 1);
        }
}

// Drives one construction headlessly and prints each of its moments as it happens.
void DriveConstruction(PlayerCity& city, float frameTime) {
    using Engine::Time;
    Engine::GameObject* walletObject = Engine::GameObject::Find("Wallet");
    ResourcesContainer* wallet = walletObject ? walletObject->GetComponent<ResourcesContainer>() : nullptr;
    Quorvel::HexMap::HexCell* cell = FirstBuildableCell(city);
    if (!wallet || !cell) {
        std::printf("  construction: %s\n", wallet ? "no cell to build on" : "no wallet in the scene");
        return;
    }
    const auto data = city.GetConstructionData(cell);
    auto frame = [] { return Time::frameCount(); };
    const auto paid = ConstructionSite::OnFinishPayment.Add(
        [&](ConstructionSite&, Building*) { std::printf("  [frame %d] payment complete\n", frame()); });
    const auto built = ConstructionSite::OnBuild.Add([&](ConstructionSite& spawnedBy, Building* building) {
        std::printf("  [frame %d] building %s spawned\n", frame(),
                    building ? building->gameObject().name().c_str() : "none");
        for (const auto* particles :
             spawnedBy.gameObject().GetComponentsInChildren<Engine::ParticleSystem>(true))
            std::printf("  [frame %d] effect %s starts in %s\n", frame(),
                        particles->gameObject().name().c_str(), ColorText(particles->startColor).c_str());
    });
    const auto registered = city.OnBuild.Add([&](Building& building) {
        std::printf("  [frame %d] city registered %s on %s (%s); %d to the next tier\n", frame(),
                    building.gameObject().name().c_str(), At(building.Cell()).c_str(),
                    building.Upgrade() ? building.Upgrade()->ToString().c_str() : "no upgrade",
                    city.GetBuildingCountToNextTier());
    });
    const auto unlocked = city.OnTierUnlock.Add(
        [&](int32_t tier) { std::printf("  [frame %d] tier %d unlocked\n", frame(), tier); });
    const auto grown = city.Territory().OnTerritoryChange.Add(
        [&] { std::printf("  [frame %d] territory now %d cells\n", frame(), city.Territory().Count()); });
    Director* director = Engine::FindObjectOfType<Director>();
    Engine::EventToken started, finished;
    if (director) {
        started = director->OnConstructionTimelineStarted.Add(
            [&] { std::printf("  [frame %d] build sequence started\n", frame()); });
        finished = director->OnConstructionTimelineFinished.Add(
            [&] { std::printf("  [frame %d] build sequence finished\n", frame()); });
    }

    ConstructionSite* site = city.CreateConstructionSite(*cell, *data, false);
    if (!site) {
        std::printf("  construction: the site was refused on %s\n", At(cell).c_str());
        return;
    }
    std::printf("  [frame %d] site for %s on %s (tier %d), costs %s\n", frame(), data->BuildingName().c_str(),
                At(cell).c_str(), city.GetCellTier(cell), CostsText(data->Costs()).c_str());
    const int32_t nextTier = city.GetNextTierId();
    Engine::Ref<ConstructionSite> alive = site;
    Pay(*wallet, *site);
    int frames = 0;
    while (alive && frames < 600) {
        Engine::Application::RunFrames(1, frameTime);
        ++frames;
    }
    std::printf("  [frame %d] site %s\n", frame(), alive ? "still standing" : "removed");
    if (const int32_t locked = city.GetNextTierId(); locked != -1 && locked != nextTier)
        std::printf("  next locked tier %d: props shown on %d of %d cells\n", locked,
                    PropsShownOnTier(city, locked), static_cast<int>(city.GetTierCells(locked).size()));
    std::printf("  wallet after paying:");
    for (const ResourceValue* value : wallet->CurrentValues())
        std::printf(" %s %d", Resource::TypeName(value->Type()).c_str(), value->Current());
    std::printf("\n");

    ConstructionSite::OnFinishPayment.Remove(paid);
    ConstructionSite::OnBuild.Remove(built);
    city.OnBuild.Remove(registered);
    city.OnTierUnlock.Remove(unlocked);
    city.Territory().OnTerritoryChange.Remove(grown);
    if (director) {
        director->OnConstructionTimelineStarted.Remove(started);
        director->OnConstructionTimelineFinished.Remove(finished);
    }
}

}  // namespace Demo
