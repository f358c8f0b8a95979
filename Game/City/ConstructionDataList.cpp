/*
 * Loads the shared catalogue and resolves keys, titles, building templates and spawned buildings
 * to construction records. The single-record lookups differ only in the test they pass to
 * FindFirst, which fixes the search order for them. Failed lookups give a null record or key 0,
 * except that GetNameFromKey answers with text.
 */
#include "Game/City/ConstructionDataList.h"

#include "Engine/Core/TypeRegistry.h"
#include "Engine/Resources/Resources.h"
#include "Game/City/Building.h"
#include "Z_External/QuorvelFramework/Utils/UniqueIdentifierGenerator.h"

ENGINE_REGISTER_TYPE(ConstructionDataList, Engine::Object, "ConstructionDataList")

ConstructionDataList* ConstructionDataList::Instance() {
    if (ConstructionDataList* cached = instance.get()) return cached;
    const auto found = Engine::Resources::LoadAll<ConstructionDataList>("Quorvel");
    if (!found.empty()) instance = found.front();
    return instance.get();
}

std::string ConstructionDataList::WithoutClone(std::string_view name) {
    std::string plain(name);
    static constexpr std::string_view clone = "(Clone)";
    // The search resumes at the erased position because the rest of the name has moved there:
    // "Hut(Clone)(Clone)" becomes "Hut(Clone)", then "Hut", both found at 3.
    for (size_t at = plain.find(clone); at != std::string::npos; at = plain.find(clone, at))
        plain.erase(at, clone.size());
    return plain;
}

ConstructionDataList::ConstructionDataList()
    : key(Quorvel::Utils::UniqueIdentifierGenerator::GenerateInt()) {}

// The result points into one of the two vectors, so adding or removing records can leave it
// dangling.
template <class Match>
const ConstructionData* ConstructionDataList::FindFirst(Match match) const {
    for (const auto* list : {&upgradesConstructionDatas, &technologiesConstructionDatas})
        for (const ConstructionData& data : *list)
            if (match(data)) return &data;
    return nullptr;
}

// The vector is the caller's own, but its pointers lead to the catalogue's records and last only
// while the two lists stay unchanged.
std::vector<const ConstructionData*> ConstructionDataList::AllConstructionsData() const {
    std::vector<const ConstructionData*> all;
    all.reserve(upgradesConstructionDatas.size() + technologiesConstructionDatas.size());
    for (const ConstructionData& data : upgradesConstructionDatas) all.push_back(&data);
    for (const ConstructionData& data : technologiesConstructionDatas) all.push_back(&data);
    return all;
}

const ConstructionData* ConstructionDataList::RetrieveConstructionData(int32_t identifier) const {
    return FindFirst([&](const ConstructionData& data) { return data.identifier == identifier; });
}

std::string ConstructionDataList::GetNameFromKey(int32_t identifier) const {
    if (identifier == 0) return {};
    const ConstructionData* data = RetrieveConstructionData(identifier);
    return data ? data->title : "Unknown";
}

// Titles need not be unique: records that still carry the default title all resolve to the first
// of them.
int32_t ConstructionDataList::GetKeyFromName(std::string_view name) const {
    const ConstructionData* data = FindFirst([&](const ConstructionData& d) { return d.title == name; });
    return data ? data->identifier : 0;
}

int32_t ConstructionDataList::GetKeyFromPrefabBuildingName(std::string_view name, bool formatText) const {
    const std::string wanted = formatText ? WithoutClone(name) : std::string(name);
    const ConstructionData* data = FindFirst([&](const ConstructionData& d) {
        const Engine::GameObject* building = d.prefabBuilding.get();
        return building && building->name() == wanted;
    });
    return data ? data->identifier : 0;
}

const ConstructionData* ConstructionDataList::GetConstructionFromBuildingPrefab(
    const Engine::GameObject* buildingTemplate) const {
    // Without this check a null argument would match the first record that has no building
    // template.
    if (!buildingTemplate) return nullptr;
    return FindFirst([&](const ConstructionData& d) { return d.prefabBuilding.get() == buildingTemplate; });
}

const ConstructionData* ConstructionDataList::GetConstructionFromBuildingInstance(
    const Engine::GameObject& building) const {
    const Building* instance = building.GetComponent<Building>();
    const std::string plainName = WithoutClone(building.name());
    return FindFirst([&](const ConstructionData& d) {
        const Engine::GameObject* buildingTemplate = d.prefabBuilding.get();
        if (!buildingTemplate) return false;
        const Building* origin = buildingTemplate->GetComponent<Building>();
        // When both sides carry a Building, its answer is final and names are not compared. The
        // name test decides only when either one lacks the component.
        if (origin && instance) return origin->IsInstancedFrom(*instance);
        return buildingTemplate->name() == plainName;
    });
}
