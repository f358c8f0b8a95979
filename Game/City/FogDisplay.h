#pragma once
// Paints the fog of war into the alpha channel of the cell meshes' vertex colours: `withFog` on fogged
// cells, `withoutFog` on visible ones, fading between the two when cells gain or lose visibility. The
// display only paints when asked; in this game every cell is visible and no cell is always visible.
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Math/Color.h"
#include "Engine/Rendering/MeshFilter.h"
#include "Game/World/HexMap/HexCell.h"
#include "Game/World/Terrain.h"
#include "Z_External/QuorvelFramework/LibUtils.h"
#include "Z_External/QuorvelFramework/SingletonBehaviour.h"

class CellState;

class FogDisplay : public Quorvel::SingleBehaviour<FogDisplay> {
public:
    using HexCell = Quorvel::HexMap::HexCell;

    // A cell to paint on some of its edges (or on all but them), with the mesh filter found on first use.
    struct PaintingFrontier {
        Engine::Ref<HexCell> cell;
        int cellDirection = 0;  // a CellFrontiers mask
        Engine::MeshFilter* Filter();

    private:
        Engine::Ref<Engine::MeshFilter> filter;
    };

    // Authored.
    float animationDuration = 1.f;
    bool removeFogOnSpecialCells = true;
    bool removeFogOnCity = true;
    std::vector<::Terrain::Type> removeFogOnTerrain{::Terrain::Type::Mountains, ::Terrain::Type::Water};
    bool hideOwnedSpecialCells = true;
    bool loseVisibility = true;
    float withFog = 1.f;
    float withoutFog = 0.f;
    std::vector<Engine::Ref<HexCell>> alwaysVisiblesCells;

    Engine::Color WithFog() const { return {0.f, 0.f, 0.f, withFog}; }
    Engine::Color WithoutFog() const { return {0.f, 0.f, 0.f, withoutFog}; }
    static LibUtils::ColorMask PaintingMask() { return LibUtils::ColorMask::A; }

    bool IsVisible(const HexCell* cell) const;
    std::vector<HexCell*> GetVisibles() const;
    void SetCellAlwaysVisible(HexCell& cell);
    void RefreshAlwaysVisibles(const Quorvel::HexMap::HexGrid* grid);
    void RefreshGrid();
    void OnOwnerChanged(CellState& cellState);
    void TerritoryGainVisibles(const std::vector<HexCell*>& cells);
    void TerritoryLoseVisibles(const std::vector<HexCell*>& cells);
    void DebugGainVisibility(const std::vector<HexCell*>& cells);
    void DebugLoseVisibility(const std::vector<HexCell*>& cells);

private:
    bool IsAlwaysVisible(const HexCell* cell) const;
    Engine::Routine Fade(std::vector<Engine::Ref<Engine::MeshFilter>> fullCells,
                         std::vector<PaintingFrontier> interiorPaints, float cellSize, float start,
                         float end);

    BOOST_DESCRIBE_CLASS(FogDisplay, (Quorvel::SingleBehaviour<FogDisplay>),
                         (animationDuration, removeFogOnSpecialCells, removeFogOnCity, removeFogOnTerrain,
                          hideOwnedSpecialCells, loseVisibility, withFog, withoutFog, alwaysVisiblesCells),
                         (), ())
};
