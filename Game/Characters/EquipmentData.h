/*
 * Plain holders for equipment numbers: a shared base, a weapon branch that splits into melee and
 * ranged, and a tool branch. The code here only stores and returns values. A new authored field
 * must also go into its class's describe list, because reflection sees only the members named
 * there.
 */
#pragma once
// Authored descriptions of weapons and tools, kept with the equipment templates.
#include <boost/describe.hpp>

#include "Engine/Core/Object.h"

class EquipmentData : public Engine::Object {
    BOOST_DESCRIBE_CLASS(EquipmentData, (Engine::Object), (), (), ())
};

class WeaponData : public EquipmentData {
public:
    float attackCooldown = 0.f;
    float range = 0.f;
    int damage = 0;
    float killingBlowForce = 50.f;

    float AttackCooldown() const { return attackCooldown; }
    float Range() const { return range; }
    int Damage() const { return damage; }
    float KillingBlowForce() const { return killingBlowForce; }

    BOOST_DESCRIBE_CLASS(WeaponData, (EquipmentData), (attackCooldown, range, damage, killingBlowForce), (),
                         ())
};

// Adds no fields; the separate class lets code tell melee data from ranged data by type.
class MeleeWeaponData : public WeaponData {
    BOOST_DESCRIBE_CLASS(MeleeWeaponData, (WeaponData), (), (), ())
};

class RangeWeaponData : public WeaponData {
public:
    float projectileSpeed = 10.f;

    float ProjectileSpeed() const { return projectileSpeed; }

    BOOST_DESCRIBE_CLASS(RangeWeaponData, (WeaponData), (projectileSpeed), (), ())
};

class ToolData : public EquipmentData {
public:
    float harvestSpeed = 1.f;

    float HarvestSpeed() const { return harvestSpeed; }

    BOOST_DESCRIBE_CLASS(ToolData, (EquipmentData), (harvestSpeed), (), ())
};
