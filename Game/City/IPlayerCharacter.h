#pragma once
// The hero as the city's buildings see him: the stat bonuses and technologies a building grants, and the
// equipment an equipment technology hands over. The hero's character component implements it; the city
// finds the first such component in the scene.
namespace Engine {
class GameObject;
}

class IPlayerCharacter {
public:
    enum class EquipmentKind { None = 0, Armor = 1, Held = 2, HarvestTool = 3 };

    virtual ~IPlayerCharacter() = default;

    virtual void AddAttackPowerBonus(float value) = 0;
    virtual void AddAttackSpeedBonus(float value) = 0;
    virtual void AddCriticalChanceBonus(float value) = 0;
    virtual void AddCriticalBonus(float value) = 0;
    virtual void AddDefenseBonus(float value) = 0;
    virtual void AddHarvestSpeedBonus(float value) = 0;
    virtual void AddMaxHealthBonus(float value) = 0;
    virtual void AddMoveSpeedBonus(float value) = 0;
    virtual void AddProjectileSpeedBonus(float value) = 0;
    virtual void UnlockCriticalStrike() = 0;

    // What an equipment template is to the hero: armour, held equipment, or a harvest tool (also held).
    virtual EquipmentKind KindOf(const Engine::GameObject& equipment) const = 0;
    // Makes held equipment available in the hero's equipment switcher.
    virtual void AddEquipment(Engine::GameObject& equipment) = 0;
    // Puts the equipment on.
    virtual void Equip(Engine::GameObject& equipment) = 0;

    // What a payment asks before it takes a unit: a hero that cannot tell stands still, at peace and alive.
    virtual bool IsMoving() const { return false; }
    virtual bool IsCombating() const { return false; }
    virtual bool IsDead() const { return false; }
};
