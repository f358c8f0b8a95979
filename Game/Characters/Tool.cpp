/*
 * Connects a held tool to the hero. Equipping a harvest tool finds the owner's harvester,
 * subscribes to the animator's hit event and sets the pace of the animation; from then on each hit
 * event makes the harvester harvest. Unequipping undoes this. A plain tool only plays the
 * construction animation.
 */
#include "Game/Characters/Tool.h"

#include <algorithm>

#include "Engine/Core/TypeRegistry.h"
#include "Game/Characters/CharacterAnimator.h"
#include "Game/Characters/PlayerCharacter.h"
#include "Game/City/Harvestable.h"
#include "Game/City/Harvester.h"

ENGINE_REGISTER_TYPE(Tool, HeldEquipment, "Tool")
ENGINE_REGISTER_TYPE(HarvestTool, HeldEquipment, "HarvestTool")

void Tool::UseTool() {
    if (auto* animator = dynamic_cast<PlayerCharacterAnimator*>(characterAnimator.get()))
        animator->PlayContextualAnimation(PlayerCharacterAnimator::ContextualAnimation::Construction, true);
}

bool HarvestTool::CanHarvest(const Harvestable& harvestable) const {
    // Containers must also hold a resource on the tool's list, so an empty list harvests no
    // container; other kinds need only the matching number.
    if (static_cast<int>(harvestable.Type()) != harvestType) return false;
    if (harvestable.Type() != Harvestable::HarvestableType::ResourceContainer) return true;
    return std::find(resourcesType.begin(), resourcesType.end(), harvestable.ResourceType()) !=
           resourcesType.end();
}

float HarvestTool::HarvestIntervals() const {
    const auto* hero = dynamic_cast<const PlayerCharacter*>(character.get());
    const HarvestingSpeed* speed = hero ? hero->FindHarvestingSpeed(toolType) : nullptr;
    // No hero, no speed entry or a current speed of zero or less leaves the authored interval,
    // which also keeps the division below away from zero.
    if (!speed || speed->speed.currentMaxSpeed <= 0.f) return harvestIntervalsDefault;
    // With a default interval of 0.5, a default speed of 2 and a current speed of 4, the result is
    // 0.5 * (2 / 4) = 0.25.
    return harvestIntervalsDefault * (speed->speed.defaultMaxSpeed / speed->speed.currentMaxSpeed);
}

void HarvestTool::OnEquip(Game::Character& owner) {
    HeldEquipment::OnEquip(owner);
    // The hero's reach usually sits on a child (its own layer), so look below the owner as well.
    harvester = owner.GetComponentInChildren<::Harvester>(true);
    if (auto* animator = dynamic_cast<PlayerCharacterAnimator*>(characterAnimator.get())) {
        animator->OnHarvestHit.Add(this, &HarvestTool::HarvestHit);
        animator->SetHarvestIntervals(HarvestIntervals());
    }
}

void HarvestTool::OnUnequip(Game::Character& owner) {
    // Both animator calls come before the base class lets go of the owner.
    if (auto* animator = dynamic_cast<PlayerCharacterAnimator*>(characterAnimator.get())) {
        animator->ResetHarvestInterval();
        animator->OnHarvestHit.Remove(this, &HarvestTool::HarvestHit);
    }
    harvester = nullptr;
    HeldEquipment::OnUnequip(owner);
}

void HarvestTool::HarvestHit() {
    if (::Harvester* reach = harvester.get()) reach->Harvest();
}
