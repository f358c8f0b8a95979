#pragma once
// The cells a city owns, with the ring of cells around them and the owned cells that touch that ring.
// Both rings are rebuilt whenever a cell is added or removed, which happens a few times per building.
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Vector3.h"
#include "Game/World/HexMap/CellDictionnary.h"
#include "Game/World/HexMap/HexCell.h"
#include "Game/World/HexMap/HexGrid.h"

class Territory {
public:
    using TerritoryEvent = Engine::Event<>;
    using TerritoryCellEvent = Engine::Event<Quorvel::HexMap::HexCell&>;
    using TerritoryCellGroupEvent = Engine::Event<const std::vector<Quorvel::HexMap::HexCell*>&>;

    TerritoryEvent OnTerritoryChange;
    TerritoryCellEvent OnAddCell;
    TerritoryCellEvent OnLoseCell;
    TerritoryCellEvent OnLoseCity;
    // Declared for listeners; nothing raises them.
    TerritoryCellGroupEvent OnVisibilityGained;
    TerritoryCellGroupEvent OnVisibilityLost;

    std::vector<Quorvel::HexMap::HexCell*> Possessed() const { return possessed.Cells(); }
    std::vector<Quorvel::HexMap::HexCell*> Neighbors() const { return neighbors.Cells(); }
    std::vector<Quorvel::HexMap::HexCell*> Borders() const { return borders.Cells(); }
    // The first cell ever added, until that cell is removed.
    Quorvel::HexMap::HexCell* City() const { return city.get(); }
    Quorvel::HexMap::HexGrid* Grid() const { return grid.get(); }
    int Count() const { return possessed.Count(); }

    void AddCell(Quorvel::HexMap::HexCell& cell);
    void RemoveCell(Quorvel::HexMap::HexCell& cell);
    bool IsPossessed(const Quorvel::HexMap::HexCell* cell) const { return possessed.Contains(cell); }
    bool IsNeighbour(const Quorvel::HexMap::HexCell* cell) const { return neighbors.Contains(cell); }

    // The cell nearest to the position by squared distance; the last of equally near cells wins.
    static Quorvel::HexMap::HexCell* GetClosestCell(const Engine::Vector3& position,
                                                    const std::vector<Quorvel::HexMap::HexCell*>& cells);

private:
    // False (logged) for a cell of another grid than the territory's.
    bool SameGrid(const Quorvel::HexMap::HexCell& cell);
    void Rebuild();

    Quorvel::HexMap::CellDictionnary possessed{4};
    Quorvel::HexMap::CellDictionnary neighbors{0};
    Quorvel::HexMap::CellDictionnary borders{0};
    Engine::Ref<Quorvel::HexMap::HexCell> city;
    Engine::Ref<Quorvel::HexMap::HexGrid> grid;
};
