/*
 * Creates buildings from templates and ties them to their cell. The factory instantiates a
 * template and records it on the new building; IsInstancedFrom later uses that record to match the
 * two. Initialize is a separate step, which stores the cell and applies the upgrade.
 */
#include "Game/City/Building.h"

#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Instantiate.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Quaternion.h"
#include "Game/City/ConstructionDataList.h"
#include "Game/City/PlayerCity.h"

ENGINE_REGISTER_TYPE(Building, Engine::Behaviour, "Building")

void Building::Initialize(Quorvel::HexMap::HexCell& onCell, City& city, bool initializeFromLoad) {
    cell = &onCell;
    auto* playerCity = dynamic_cast<PlayerCity*>(&city);
    // In another kind of city, or without an upgrade, only the cell is stored. The load flag is
    // passed on for the upgrade to interpret.
    if (playerCity && upgrade) upgrade->Apply(*playerCity, initializeFromLoad);
}

bool Building::IsInstancedFrom(const Building& instance) const {
    if (!gameObject().isTemplate()) {
        Engine::Console::LogWarning("Trying to check instance from a non prefab object", &gameObject());
        return false;
    }
    // A recorded template decides alone; names are compared only when there is no record.
    if (const Building* origin = instance.Template()) return origin == this;
    return ConstructionDataList::WithoutClone(instance.gameObject().name()) == gameObject().name();
}

Building* BuildingFactory::Create(const Engine::GameObject& buildingTemplate,
                                  const Engine::Vector3& position) {
    Engine::GameObject& made =
        Engine::Instantiate(buildingTemplate, position, Engine::Quaternion::identity());
    auto* building = made.GetComponent<Building>();
    if (!building) {
        Engine::Console::LogError("The building template " + buildingTemplate.name() + " has no Building",
                                  &made);
        return nullptr;
    }
    // The template's own component is stored, the same pointer IsInstancedFrom compares with
    // `this`.
    building->madeFrom = buildingTemplate.GetComponent<Building>();
    return building;
}
