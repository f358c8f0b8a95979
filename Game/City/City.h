#pragma once
// A city: the territory it owns on the hex grid.
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Game/City/Territory.h"
#include "Game/World/HexMap/HexCell.h"

class City : public Engine::Behaviour {
public:
    ::Territory& Territory() { return territory; }
    const ::Territory& Territory() const { return territory; }
    Quorvel::HexMap::HexCell* MainCell() const { return mainCell.get(); }

    // Takes an unowned walkable cell with a cell state into the territory and becomes its owner.
    void AddCell(Quorvel::HexMap::HexCell& cell);
    void AddCells(const std::vector<Quorvel::HexMap::HexCell*>& cells);
    // A cell state and no owner yet, whatever the terrain.
    bool CanAddCell(const Quorvel::HexMap::HexCell& cell) const;

private:
    ::Territory territory;
    Engine::Ref<Quorvel::HexMap::HexCell> mainCell;

    BOOST_DESCRIBE_CLASS(City, (Engine::Behaviour), (), (), ())
};
