#pragma once
// Draws the border of a city's territory as coloured lines: the outer edges of the territory's cells, set
// in by half the line width, chained into polylines that loop where they close. Renderers are made as
// needed and kept; the ones a smaller territory does not need stay inactive.
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Rendering/LineRenderer.h"
#include "Game/World/HexMap/HexCell.h"

class City;
class Territory;

class FrontierDisplay : public Engine::Behaviour {
public:
    // Authored.
    int cornerVertices = 5;
    int endCapVertices = 0;
    float width = 0.5f;
    bool castShadows = false;
    float displayHeight = 0.5f;
    bool flattenFrontiers = false;
    Engine::Color color{0.f, 1.f, 0.f, 1.f};
    Engine::Ref<Engine::LineRenderer> prefabLineRenderer;

    void Start() override;
    void OnDestroy() override;

    // The territory of the given city, or none.
    const Territory* DisplayedTerritory() const;
    void SetTerritory(City* owner);
    void RefreshDisplay();
    void AddFrontiers(const Quorvel::HexMap::HexCell& cell,
                      std::vector<Quorvel::HexMap::HexCell::Frontier>& list) const;
    Engine::LineRenderer* GetLineRenderer(size_t index);
    Engine::LineRenderer* GenerateLineRenderer();
    void ClearCurrentRenderers();
    std::vector<Engine::LineRenderer*> Renderers() const;

private:
    void Chain(std::vector<Engine::Vector3>& points);

    Engine::Ref<City> territoryOwner;
    std::vector<Engine::Ref<Engine::LineRenderer>> renderers;
    // Scratch of a refresh, kept so that redrawing a steady territory allocates nothing new.
    std::vector<Quorvel::HexMap::HexCell::Frontier> edges;
    std::vector<Engine::Vector3> front;
    std::vector<Engine::Vector3> points;

    BOOST_DESCRIBE_CLASS(FrontierDisplay, (Engine::Behaviour),
                         (cornerVertices, endCapVertices, width, castShadows, displayHeight, flattenFrontiers,
                          color, prefabLineRenderer),
                         (), ())
};
