#pragma once
// Debug label on a cell template: shows the cell's grid coordinate, e.g. "(3, 4)".
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Rendering/TextMesh.h"
#include "Game/World/HexMap/HexCell.h"

namespace Quorvel::HexMap {

class HexCellCoordinateDebug : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<Engine::TextMesh> text;
    Engine::Ref<HexCell> cell;

    // Editing the template: the label follows the cell on this object or above it.
    void OnValidate();

protected:
    void Start() override;

private:
    void Show(const HexCell& shown);

    BOOST_DESCRIBE_CLASS(HexCellCoordinateDebug, (Engine::Behaviour), (text, cell), (), ())
};

}  // namespace Quorvel::HexMap
