#pragma once
// Held tools: a harvest tool lets the hero harvest the kinds of node it is made for and sets the pace of
// his harvesting animation; a plain tool plays the construction animation.
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Ref.h"
#include "Game/Characters/Equipment.h"
#include "Game/City/Resource.h"

class Harvestable;
class Harvester;

class Tool : public HeldEquipment {
public:
    // Plays the hero's construction animation with the arm layers put aside.
    void UseTool();

    BOOST_DESCRIBE_CLASS(Tool, (HeldEquipment), (), (), ())
};

class HarvestTool : public HeldEquipment {
public:
    enum class HarvestToolType { Axe = 0, Pickaxe = 1, Hammer = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(HarvestToolType, Axe, Pickaxe, Hammer)

    // Authored. The harvestable type is stored as its number (ResourceContainer 0, OpponentBuilding 1).
    int harvestType = 0;
    std::vector<Resource::ResourceType> resourcesType;
    HarvestToolType toolType = HarvestToolType::Axe;
    float harvestIntervalsDefault = 0.5f;

    int HarvestableType() const { return harvestType; }
    const std::vector<Resource::ResourceType>& ResourcesType() const { return resourcesType; }
    HarvestToolType ToolType() const { return toolType; }
    ::Harvester* Harvester() const { return harvester.get(); }
    // Shortened by the hero's harvest speed bonus.
    float HarvestIntervals() const;
    bool CanHarvest(const Harvestable& harvestable) const;
    void HarvestHit();

    void OnEquip(Game::Character& owner) override;
    void OnUnequip(Game::Character& owner) override;

private:
    Engine::Ref<::Harvester> harvester;

    BOOST_DESCRIBE_CLASS(HarvestTool, (HeldEquipment),
                         (harvestType, resourcesType, toolType, harvestIntervalsDefault), (), ())
};
