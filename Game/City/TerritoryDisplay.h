#pragma once
// Lays a constructible surface on every cell just outside the player's territory where a building may be
// started, rebuilt whole whenever a construction starts or the territory changes.
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Game/World/HexMap/HexCell.h"

class ConstructionSite;
class PlayerCity;

class TerritoryDisplay : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<Engine::GameObject> constructibleSurfacePrefab;
    float deltaPosition = 0.5f;

    void Start() override;
    void OnDestroy() override;

    void RefreshInstances(const std::vector<Quorvel::HexMap::HexCell*>& cells);
    const std::vector<Engine::Ref<Engine::GameObject>>& Instances() const { return instances; }

private:
    void City_OnStartConstruction(ConstructionSite& site);
    void Territory_OnTerritoryChange();

    Engine::Ref<PlayerCity> city;
    std::vector<Engine::Ref<Engine::GameObject>> instances;

    BOOST_DESCRIBE_CLASS(TerritoryDisplay, (Engine::Behaviour), (constructibleSurfacePrefab, deltaPosition),
                         (), ())
};
