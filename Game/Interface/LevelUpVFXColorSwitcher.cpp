/*
 * Each time the effect is enabled, it takes the last building in the city's list, picks one colour
 * for it and writes that as the start colour of every particle system. The colour is set anew on
 * each enable, so the same effect object can serve one building after another.
 */
#include "Game/Interface/LevelUpVFXColorSwitcher.h"

#include <typeinfo>

#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/TypeRegistry.h"
#include "Game/City/Building.h"
#include "Game/City/BuildingUpgrade.h"
#include "Game/City/ConstructionDataList.h"

ENGINE_REGISTER_TYPE(LevelUpVFXColorSwitcher, Engine::Behaviour, "LevelUpVFXColorSwitcher")

namespace {

// The construction effect colour of the record the building was made from, scaled on every channel; white
// when no record is known.
Engine::Color TintOf(const Building& building, float factor) {
    const ConstructionDataList* list = ConstructionDataList::Instance();
    const ConstructionData* data =
        list ? list->GetConstructionFromBuildingInstance(building.gameObject()) : nullptr;
    if (!data) return Engine::Color::white();
    const Engine::Color& c = data->ConstructionEffectColor();
    // Alpha is scaled too: with a factor of 0.3, a channel of 0.5 becomes 0.15 and an alpha of 1
    // becomes 0.3.
    return {c.r * factor, c.g * factor, c.b * factor, c.a * factor};
}

}  // namespace

void LevelUpVFXColorSwitcher::OnEnable() {
    if (!playerCity) playerCity = Engine::FindObjectOfType<PlayerCity>();
    const PlayerCity* city = playerCity.get();
    // back() on an empty list is undefined, so a city without buildings leaves the particle
    // colours as they were.
    if (!city || city->BuildingCount() == 0) return;
    const Building* last = city->Buildings().back();
    if (!last) return;
    const BuildingUpgrade* upgrade = last->Upgrade();
    // Matches the exact type; a class derived from EquipmentTechnology would get the tint.
    const bool equipment = upgrade && typeid(*upgrade) == typeid(EquipmentTechnology);
    const Engine::Color colour = equipment ? Engine::Color::white() : TintOf(*last, lighteningFactor);
    for (const Engine::Ref<Engine::ParticleSystem>& system : particles)
        if (system) system->startColor = colour;
}
