#pragma once
// Answers whether the player can see a cell. The whole map is visible: every cell answers yes, with or
// without the manager in the scene.
#include <boost/describe.hpp>

#include "Z_External/QuorvelFramework/SingletonBehaviour.h"

namespace Quorvel::HexMap {
class HexCell;
}

class LevelVisibility : public Quorvel::SingletonBehaviour<LevelVisibility> {
public:
    static bool IsCellVisible(const Quorvel::HexMap::HexCell* cell);
    bool GetCellVisibility(const Quorvel::HexMap::HexCell* cell) const;

private:
    BOOST_DESCRIBE_CLASS(LevelVisibility, (Quorvel::SingletonBehaviour<LevelVisibility>), (), (), ())
};
