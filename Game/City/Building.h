#pragma once
// A finished construction standing on its cell, carrying the upgrade it gives the player.
#include <memory>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Game/City/BuildingUpgrade.h"
#include "Game/World/HexMap/HexCell.h"

class City;

class Building : public Engine::Behaviour {
public:
    std::unique_ptr<BuildingUpgrade> upgrade;  // authored

    BuildingUpgrade* Upgrade() const { return upgrade.get(); }
    Quorvel::HexMap::HexCell* Cell() const { return cell.get(); }
    // The template this building was instantiated from, when it was.
    Building* Template() const { return madeFrom.get(); }

    // Stores the cell; in the player's city the upgrade is applied.
    virtual void Initialize(Quorvel::HexMap::HexCell& onCell, City& city, bool initializeFromLoad);
    // Called on a template: whether the instance was made from it (or, for an instance made elsewhere,
    // carries its name with "(Clone)" removed).
    bool IsInstancedFrom(const Building& instance) const;

private:
    Engine::Ref<Quorvel::HexMap::HexCell> cell;
    Engine::Ref<Building> madeFrom;

    friend class BuildingFactory;

    BOOST_DESCRIBE_CLASS(Building, (Engine::Behaviour), (upgrade), (), ())
};

// Creates buildings from their templates, remembering which template each came from.
class BuildingFactory {
public:
    static Building* Create(const Engine::GameObject& buildingTemplate, const Engine::Vector3& position);
};
