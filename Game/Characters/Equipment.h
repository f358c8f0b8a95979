#pragma once
// What a character wears or holds: armour pieces that show parts of the body model and reduce damage, and
// held equipment that sits in a hand socket and sets the character animator's stance.
#include <string>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Transform.h"

class CharacterAnimator;
namespace Game {
class Character;
}

class Equipment : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<Engine::Transform> handleSlot;  // where the item is held, inside the item
    std::string socketName;                     // the socket it goes to

    Engine::Transform* HandleSlot() const { return handleSlot.get(); }
    const std::string& SocketName() const { return socketName; }
    Game::Character* Character() const { return character.get(); }
    // Set once equipped; unequipping keeps it, so the manager's IsEquipped tells the current state.
    bool IsEquipped() const { return character.IsSet(); }
    static bool IsEquipmentEquipped(const Equipment* equipment) {
        return equipment && equipment->IsEquipped();
    }

    virtual void OnEquip(Game::Character& owner);
    virtual void OnUnequip(Game::Character&) {}

    void Awake() final { EquipmentAwake(); }
    void OnDestroy() final { EquipmentDestroy(); }

protected:
    virtual void EquipmentAwake() {}
    virtual void EquipmentDestroy() {}

    Engine::Ref<Game::Character> character;

    BOOST_DESCRIBE_CLASS(Equipment, (Engine::Behaviour), (handleSlot, socketName), (), ())
};

class Armor : public Equipment {
public:
    enum class ArmorPiece { Armor = 0, Helmet = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(ArmorPiece, Armor, Helmet)

    // Authored.
    float defenseValue = 0.f;
    ArmorPiece armorPiece = ArmorPiece::Armor;

    float DefenseValue() const { return defenseValue; }
    ArmorPiece Piece() const { return armorPiece; }

    void OnEquip(Game::Character& owner) override;
    void OnUnequip(Game::Character& owner) override;

    BOOST_DESCRIBE_CLASS(Armor, (Equipment), (defenseValue, armorPiece), (), ())
};

class HeldEquipment : public Equipment {
public:
    enum class HoldingHand { None = -1, LeftHand = 0, RightHand = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(HoldingHand, None, LeftHand, RightHand)

    HoldingHand holdingStance = HoldingHand::LeftHand;  // authored

    HoldingHand HoldingStance() const { return holdingStance; }
    ::CharacterAnimator* CharacterAnimator() const { return characterAnimator.get(); }

    void OnEquip(Game::Character& owner) override;
    void OnUnequip(Game::Character& owner) override;

protected:
    Engine::Ref<::CharacterAnimator> characterAnimator;

    BOOST_DESCRIBE_CLASS(HeldEquipment, (Equipment), (holdingStance), (), ())
};
