#pragma once
// The catalogue of constructible buildings: those whose upgrade is a stat bonus, then those whose upgrade
// is a technology. Every lookup searches the upgrade list first, each list in order, first match wins.
// The catalogue is a few dozen authored records, so lookups walk it rather than keep an index that
// authoring would have to keep in step.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/Ref.h"
#include "Game/City/ConstructionData.h"

class ConstructionDataList : public Engine::Object {
public:
    // Drawn when the catalogue is created and kept by authoring; level data remembers the key it last
    // resolved its construction keys against.
    int32_t key = 0;
    std::vector<ConstructionData> upgradesConstructionDatas;
    std::vector<ConstructionData> technologiesConstructionDatas;

    ConstructionDataList();

    // The first catalogue under the resource path "Quorvel", cached; none (searched again next time)
    // when there is none, as there is no default catalogue.
    static ConstructionDataList* Instance();

    int32_t Key() const { return key; }
    const std::vector<ConstructionData>& UpgradesConstructionDatas() const {
        return upgradesConstructionDatas;
    }
    const std::vector<ConstructionData>& TechnologiesConstructionDatas() const {
        return technologiesConstructionDatas;
    }

    // The upgrade list followed by the technology list.
    std::vector<const ConstructionData*> AllConstructionsData() const;
    const ConstructionData* RetrieveConstructionData(int32_t identifier) const;
    bool KeyExist(int32_t identifier) const { return RetrieveConstructionData(identifier) != nullptr; }
    // "" for 0, "Unknown" for a key no record has.
    std::string GetNameFromKey(int32_t identifier) const;
    int32_t GetKeyFromName(std::string_view name) const;
    // With formatText every "(Clone)" is dropped first, so a spawned building's name finds its record.
    int32_t GetKeyFromPrefabBuildingName(std::string_view name, bool formatText) const;
    const ConstructionData* GetConstructionFromBuildingPrefab(
        const Engine::GameObject* buildingTemplate) const;
    // The record whose building template the instance was made from; for an instance made elsewhere, the
    // template whose name equals the instance's with "(Clone)" removed.
    const ConstructionData* GetConstructionFromBuildingInstance(const Engine::GameObject& building) const;

    // The name with every "(Clone)" removed.
    static std::string WithoutClone(std::string_view name);

private:
    template <class Match>
    const ConstructionData* FindFirst(Match match) const;

    static inline Engine::Ref<ConstructionDataList> instance;

    BOOST_DESCRIBE_CLASS(ConstructionDataList, (Engine::Object),
                         (key, upgradesConstructionDatas, technologiesConstructionDatas), (), ())
};
