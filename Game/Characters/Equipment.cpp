/*
 * Applies equipment to its owner and takes it off again: armor toggles the owner's armor or
 * helmet, while held items set the stance on the owner's animator.
 */
#include "Game/Characters/Equipment.h"

#include "Engine/Core/TypeRegistry.h"
#include "Game/Characters/Character.h"
#include "Game/Characters/CharacterAnimator.h"

ENGINE_REGISTER_TYPE(Equipment, Engine::Behaviour, "Equipment")
ENGINE_REGISTER_TYPE(Armor, Equipment, "Armor")
ENGINE_REGISTER_TYPE(HeldEquipment, Equipment, "HeldEquipment")

void Equipment::OnEquip(Game::Character& owner) {
    character = owner;
}

void Armor::OnEquip(Game::Character& owner) {
    Equipment::OnEquip(owner);
    // Any piece other than Armor is treated as the helmet, here and in OnUnequip.
    if (armorPiece == ArmorPiece::Armor)
        owner.SetActiveArmor(true);
    else
        owner.SetActiveHelmet(true);
}

void Armor::OnUnequip(Game::Character& owner) {
    if (armorPiece == ArmorPiece::Armor)
        owner.SetActiveArmor(false);
    else
        owner.SetActiveHelmet(false);
}

void HeldEquipment::OnEquip(Game::Character& owner) {
    Equipment::OnEquip(owner);
    // Remembered so that OnUnequip resets the same animator without looking at its argument; it
    // may be null.
    characterAnimator = owner.GetComponent<::CharacterAnimator>();
    if (::CharacterAnimator* animator = characterAnimator.get()) animator->SetCurrentStance(holdingStance);
}

void HeldEquipment::OnUnequip(Game::Character&) {
    if (::CharacterAnimator* animator = characterAnimator.get()) animator->ResetCurrentState();
    characterAnimator = nullptr;
}
