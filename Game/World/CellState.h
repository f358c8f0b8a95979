#pragma once
// The game state of one cell: its terrain and resource as generated, and the decoration standing on it.
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Game/City/Resource.h"
#include "Game/World/HexMap/HexCell.h"
#include "Game/World/LevelGenerationData.h"
#include "Game/World/Terrain.h"

class City;

class CellState : public Engine::Behaviour {
public:
    // Written by the generator.
    ::Terrain::Type terrain = ::Terrain::Type::Field;
    Resource::ResourceType cellResource = Resource::InvalidResource;

    ::Terrain::Type Terrain() const { return terrain; }
    Resource::ResourceType CellResource() const { return cellResource; }
    Quorvel::HexMap::HexCell* Cell() const { return hexCell.get(); }
    const std::vector<Engine::Ref<Engine::GameObject>>& CellProps() const { return cellProps; }
    // The city whose territory holds the cell; none while it belongs to nobody.
    City* Owner() const;
    void SetOwner(City* city);

    void Awake() override;

    void InitializeFromData(const LevelGenerationData::CellData& record);
    // A decoration instantiated under the cell; nothing for none.
    void AddProps(const Engine::GameObject* propsTemplate);
    void SetCellPropsEnabled(bool enabled);
    // The obstacle objects under the cell: direct children with both a mesh collider and an obstacle.
    void SetMountainsCollidersEnabled(bool enabled);

private:
    std::vector<Engine::Ref<Engine::GameObject>> cellProps;
    Engine::Ref<Quorvel::HexMap::HexCell> hexCell;
    Engine::Ref<Engine::Behaviour> owner;

    BOOST_DESCRIBE_CLASS(CellState, (Engine::Behaviour), (terrain, cellResource), (), ())
};
