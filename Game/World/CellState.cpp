/*
 * Holds a map cell's generated terrain and resource, its owner and its props, and switches groups
 * of objects under it on and off. Props added through AddProps are remembered for
 * SetCellPropsEnabled, while the mountain obstacles are found afresh among the children at each
 * call.
 */
#include "Game/World/CellState.h"

#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Navigation/NavMeshObstacle.h"
#include "Engine/Physics/MeshCollider.h"
#include "Game/City/City.h"

ENGINE_REGISTER_TYPE(CellState, Engine::Behaviour, "CellState")

void CellState::Awake() {
    hexCell = GetComponent<Quorvel::HexMap::HexCell>();
}

void CellState::InitializeFromData(const LevelGenerationData::CellData& record) {
    terrain = record.terrain;
    cellResource = record.resourceType;
}

void CellState::AddProps(const Engine::GameObject* propsTemplate) {
    if (!propsTemplate) return;
    cellProps.emplace_back(&Engine::Instantiate(*propsTemplate, &transform(), false));
}

void CellState::SetCellPropsEnabled(bool enabled) {
    for (const auto& props : cellProps)
        if (Engine::GameObject* object = props.get()) object->SetActive(enabled);
}

void CellState::SetMountainsCollidersEnabled(bool enabled) {
    // Iterates over a copy of the child list, so a change to the hierarchy during SetActive cannot
    // invalidate the loop.
    for (Engine::Transform* child : std::vector<Engine::Transform*>(transform().children())) {
        Engine::GameObject& object = child->gameObject();
        if (object.GetComponent<Engine::MeshCollider>() && object.GetComponent<Engine::NavMeshObstacle>())
            object.SetActive(enabled);
    }
}

City* CellState::Owner() const {
    // The cast holds because SetOwner, which takes only a City, is what writes `owner`.
    return static_cast<City*>(owner.get());
}

void CellState::SetOwner(City* city) {
    owner = city;
}
