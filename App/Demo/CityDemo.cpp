/*
 * Prints a snapshot of the city: its totals, then each tier, then each building with its cell. It
 * only reads the city and runs no frames, so it can be called at any point and shows the state of
 * that moment.
 */
#include "App/Demo/CityDemo.h"

#include <cstdio>

#include "App/Demo/DemoText.h"
#include "Game/City/Building.h"
#include "Game/City/PlayerCity.h"
#include "Game/World/CellState.h"
#include "Game/World/HexMap/HexCell.h"

namespace Demo {
namespace {

// Counts cells, not props: a cell with three active props adds 1, because the search stops at the
// first one. Null cells, cells without a CellState and empty prop slots add nothing.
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
    // Locked tiers are listed too, so the building count that each one needs can be set against
    // the total above.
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

}  // namespace Demo
