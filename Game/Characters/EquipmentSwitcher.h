#pragma once
// The hero's owned weapons, harvest tools and tools, and which weapon he prefers: picks the right item to
// hold for attacking, for harvesting a given node, or for building.
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"
#include "Game/Characters/Tool.h"
#include "Game/Characters/Weapon.h"

class EquipmentManager;
class Harvestable;

class EquipmentSwitcher : public Engine::Behaviour {
public:
    using HarvestToolEvent = Engine::Event<HarvestTool&>;

    HarvestToolEvent OnHarvestToolAdded;

    // Authored.
    std::vector<Engine::Ref<Weapon>> weapons;
    std::vector<Engine::Ref<HarvestTool>> harvestTools;
    std::vector<Engine::Ref<Tool>> tools;

    void AddEquipment(HeldEquipment* held);
    void EquipWeapon();
    void EquipHarvestTool(const Harvestable& harvestable);
    HarvestTool* RetrieveHarvestTool(const Harvestable& harvestable) const;
    void EquipConstructionTool();
    void ResetWeapons();

    std::vector<Weapon*> Weapons() const;
    std::vector<HarvestTool*> HarvestTools() const;
    std::vector<Tool*> Tools() const;
    Weapon* FavoriteWeapon() const { return favoriteWeapon.get(); }

protected:
    void Awake() override;
    void Start() override;

private:
    void Equip(Equipment* equipment);

    std::vector<Engine::Ref<Weapon>> defaultWeapons;
    Engine::Ref<EquipmentManager> equipmentManager;
    Engine::Ref<Weapon> favoriteWeapon;

    BOOST_DESCRIBE_CLASS(EquipmentSwitcher, (Engine::Behaviour), (weapons, harvestTools, tools), (), ())
};
