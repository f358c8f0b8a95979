/*
 * Keeps the owned weapons, harvest tools and other tools, and hands the chosen one to the
 * equipment manager on the same object. Awake remembers the authored weapons for ResetWeapons, and
 * Start fills an empty weapon list from the manager's defaults before equipping the favourite.
 * AddEquipment sorts a held item into a list by its class and makes an added weapon the new
 * favourite.
 */
#include "Game/Characters/EquipmentSwitcher.h"

#include <algorithm>

#include "Engine/Core/TypeRegistry.h"
#include "Game/Characters/EquipmentManager.h"

ENGINE_REGISTER_TYPE(EquipmentSwitcher, Engine::Behaviour, "EquipmentSwitcher")

namespace {

template <class T>
bool Owns(const std::vector<Engine::Ref<T>>& list, const T* item) {
    return std::any_of(list.begin(), list.end(), [&](const auto& owned) { return owned.get() == item; });
}

// Leaves out references whose object is gone, so callers get no null pointers.
template <class T>
std::vector<T*> Live(const std::vector<Engine::Ref<T>>& list) {
    std::vector<T*> items;
    for (const auto& owned : list)
        if (T* item = owned.get()) items.push_back(item);
    return items;
}

}  // namespace

void EquipmentSwitcher::Awake() {
    // Copied before Start may fill the list from the manager, so this holds only the weapons
    // authored here.
    defaultWeapons.insert(defaultWeapons.end(), weapons.begin(), weapons.end());
}

void EquipmentSwitcher::Start() {
    equipmentManager = GetComponent<EquipmentManager>();
    if (weapons.empty() && equipmentManager)
        for (const auto& equipment : equipmentManager->DefaultEquipments())
            if (auto* weapon = dynamic_cast<Weapon*>(equipment.get())) weapons.emplace_back(*weapon);
    EquipWeapon();
}

void EquipmentSwitcher::Equip(Equipment* equipment) {
    // A call that comes before Start has stored the manager still works, because the component is
    // then looked up on the spot.
    if (EquipmentManager* manager =
            equipmentManager ? equipmentManager.get() : GetComponent<EquipmentManager>())
        manager->Equip(equipment);
}

void EquipmentSwitcher::AddEquipment(HeldEquipment* held) {
    if (auto* weapon = dynamic_cast<Weapon*>(held)) {
        if (!Owns<Weapon>(weapons, weapon)) weapons.emplace_back(*weapon);
        // Set even if the weapon was already owned, so adding it again makes it the favourite.
        favoriteWeapon = weapon;
    } else if (auto* harvestTool = dynamic_cast<HarvestTool*>(held)) {
        if (!Owns<HarvestTool>(harvestTools, harvestTool)) harvestTools.emplace_back(*harvestTool);
        // Raised for a tool already in the list too, so listeners can hear of the same tool twice.
        OnHarvestToolAdded.Raise(*harvestTool);
    } else if (auto* tool = dynamic_cast<Tool*>(held)) {
        if (!Owns<Tool>(tools, tool)) tools.emplace_back(*tool);
    }
}

void EquipmentSwitcher::EquipWeapon() {
    // The favourite stays while it exists; otherwise the first live weapon in list order takes its
    // place. With no weapon at all, nothing is equipped.
    if (!favoriteWeapon)
        for (const auto& weapon : weapons)
            if (weapon) {
                favoriteWeapon = weapon.get();
                break;
            }
    if (Weapon* favorite = favoriteWeapon.get()) Equip(favorite);
}

HarvestTool* EquipmentSwitcher::RetrieveHarvestTool(const Harvestable& harvestable) const {
    for (const auto& tool : harvestTools)
        if (tool && tool->CanHarvest(harvestable)) return tool.get();
    return nullptr;
}

void EquipmentSwitcher::EquipHarvestTool(const Harvestable& harvestable) {
    if (HarvestTool* tool = RetrieveHarvestTool(harvestable)) Equip(tool);
}

void EquipmentSwitcher::EquipConstructionTool() {
    for (const auto& tool : tools)
        if (tool) {
            Equip(tool.get());
            return;
        }
}

void EquipmentSwitcher::ResetWeapons() {
    weapons.clear();
    favoriteWeapon = nullptr;
    // Each added weapon becomes the favourite in turn, so with defaults A and B the favourite ends
    // up as B. Nothing changes hands until EquipWeapon is called.
    for (const auto& weapon : defaultWeapons) AddEquipment(weapon.get());
}

std::vector<Weapon*> EquipmentSwitcher::Weapons() const {
    return Live(weapons);
}
std::vector<HarvestTool*> EquipmentSwitcher::HarvestTools() const {
    return Live(harvestTools);
}
std::vector<Tool*> EquipmentSwitcher::Tools() const {
    return Live(tools);
}
