#pragma once
// A stand-alone showcase of the hex grid: instead of level data it colours each cell from a noise height
// field cut into bands ("lands"), and blends each cell into the lower bands around it along their shared
// edges. Placing it next to a grid that generates itself is all a scene needs.
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Vector2.h"
#include "Game/World/HexMap/HexCell.h"
#include "Game/World/HexMap/HexGrid.h"

class RandomHexTerrainGenerator : public Engine::Behaviour {
public:
    struct Land {
        float value = -1.f;  // noise threshold of the band
        Engine::Color landColor{0.f, 0.f, 0.f, 1.f};
        std::string landName = "None";
        float heightDisplay = -1.f;  // where an editor preview would draw the band

        bool IsValid() const { return landName != "None" && value != -1.f; }
        static Land Default() { return {}; }

        BOOST_DESCRIBE_CLASS(Land, (), (value, landColor, landName, heightDisplay), (), ())
    };

    // Authored.
    Engine::Ref<Quorvel::HexMap::HexGrid> grid;
    std::vector<Land> lands = {{0.f, {0.f, 0.f, 0.f, 1.f}, "Grasslands", 0.f},
                               {0.5f, {1.f, 1.f, 1.f, 1.f}, "Hills", 0.2f},
                               {0.7f, {1.f, 0.f, 0.f, 1.f}, "Mountains", 1.f}};  // ascending by value
    bool randomNoisePicker = false;
    Engine::Vector2 noiseOffset{0.f, 0.f};
    float noiseResolution = 0.05f;

    Land GetLand(int i, int j) const;
    // The band holding the value; the default land below every band.
    Land RetrieveLand(float value) const;
    // The grid's cell handler: paints the cell in its land's colour, with edges in the colour of lower
    // neighbouring lands.
    void CreateCell(Quorvel::HexMap::HexCell& cell);

protected:
    void Awake() override;

private:
    BOOST_DESCRIBE_CLASS(RandomHexTerrainGenerator, (Engine::Behaviour),
                         (grid, lands, randomNoisePicker, noiseOffset, noiseResolution), (), ())
};

// Turns a decoration about the vertical axis by a random whole number of degrees when it starts.
class RandomRotation : public Engine::Behaviour {
protected:
    void Start() override;

private:
    BOOST_DESCRIBE_CLASS(RandomRotation, (Engine::Behaviour), (), (), ())
};
