#pragma once
// One constructible building: its key, texts, templates, dependency and costs.
#include <cstdint>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Color.h"
#include "Engine/Rendering/Sprite.h"
#include "Engine/Rendering/Texture.h"
#include "Game/City/Cost.h"

class ConstructionData {
public:
    // The construction key of level data and saves; never 0 (0 means "no construction").
    int32_t identifier = 0;
    std::string title = "New Construction Data";
    Engine::Ref<Engine::GameObject> prefabBuilding;  // the building a finished site spawns
    std::string buildingName;
    std::string buildEffectText;
    Engine::Ref<Engine::Sprite> buildingImage;
    Engine::Ref<Engine::GameObject> hologramPrefab;
    Engine::Ref<Engine::GameObject> technologyRevealPrefab;
    Engine::Ref<Engine::Texture> iconGroundTexture;
    Engine::Ref<Engine::GameObject> constructionCard;
    Engine::Color constructionEffectColor = Engine::Color::white();
    Engine::Ref<Engine::GameObject> constructionDependency;  // must already stand in the city
    std::vector<Cost> costs;

    // A new record draws a fresh identifier; authored records keep their stored one.
    ConstructionData();

    int32_t Identifier() const { return identifier; }
    const std::string& Title() const { return title; }
    Engine::GameObject* PrefabBuilding() const { return prefabBuilding.get(); }
    const std::string& BuildingName() const { return buildingName; }
    const std::string& BuildEffectText() const { return buildEffectText; }
    Engine::Sprite* BuildingImage() const { return buildingImage.get(); }
    Engine::GameObject* prefabHologramDisplay() const { return hologramPrefab.get(); }
    Engine::GameObject* TechnologyRevealPrefab() const { return technologyRevealPrefab.get(); }
    Engine::Texture* IconGroundTexture() const { return iconGroundTexture.get(); }
    Engine::GameObject* ConstructionCard() const { return constructionCard.get(); }
    const Engine::Color& ConstructionEffectColor() const { return constructionEffectColor; }
    Engine::GameObject* ConstructionDependency() const { return constructionDependency.get(); }
    // A copy: changing it leaves the record alone.
    std::vector<Cost> Costs() const { return costs; }

    void SetCosts(const std::vector<Cost>& value) { costs = value; }
    bool IsSame(const ConstructionData& other) const;
    // It exists, costs something and has a building to spawn.
    static bool IsValid(const ConstructionData* data);

private:
    BOOST_DESCRIBE_CLASS(ConstructionData, (),
                         (identifier, title, prefabBuilding, buildingName, buildEffectText, buildingImage,
                          hologramPrefab, technologyRevealPrefab, iconGroundTexture, constructionCard,
                          constructionEffectColor, constructionDependency, costs),
                         (), ())
};
