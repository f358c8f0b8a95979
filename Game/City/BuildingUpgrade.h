#pragma once
// What a building gives the player: a stat bonus for the hero or a technology. Authored on the building
// template as one polymorphic value; applied by the city each time it registers the building.
#include <memory>
#include <string>

#include <boost/describe.hpp>

#include "Engine/Core/Event.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"

class PlayerCity;
class Director;

class BuildingUpgrade {
public:
    using BuildingUpgradeEvent = Engine::Event<BuildingUpgrade&>;

    // Raised for upgrades applied in play, not for those restored from a save.
    static inline BuildingUpgradeEvent OnApply;

    // The type name of the technology that must already stand in the city, or "None".
    std::string linkedTechnology = "None";

    virtual ~BuildingUpgrade() = default;

    const std::string& LinkedTechnology() const { return linkedTechnology; }

    // A field-by-field copy of the same class.
    virtual std::unique_ptr<BuildingUpgrade> Clone() const;
    virtual void Apply(PlayerCity& city, bool applyFromLoad);
    // The upgrade's text for the player, and its value part alone.
    virtual std::string ToString() const = 0;
    virtual std::string GetDisplayValue() const = 0;

    // The registered full name of the upgrade's class.
    std::string TypeName() const;
    bool IsSameType(const std::string& typeName) const { return TypeName() == typeName; }

    // Numbers in the texts: the single-precision value rounded to 6 significant digits, shortest form.
    static std::string FormatValue(float value);

private:
    BOOST_DESCRIBE_CLASS(BuildingUpgrade, (), (linkedTechnology), (), ())
};

// A bonus of one float value on one hero stat.
#define VANDREL_STAT_UPGRADE(Name, field, defaultValue)                \
    class Name : public BuildingUpgrade {                              \
    public:                                                            \
        float field = defaultValue;                                    \
        void Apply(PlayerCity& city, bool applyFromLoad) override;     \
        std::string ToString() const override;                         \
        std::string GetDisplayValue() const override;                  \
                                                                       \
    private:                                                           \
        BOOST_DESCRIBE_CLASS(Name, (BuildingUpgrade), (field), (), ()) \
    };

VANDREL_STAT_UPGRADE(AttackPowerUpgrade, attackPowerUpgrade, 0.125f)
VANDREL_STAT_UPGRADE(AttackSpeedUpgrade, attackSpeedUpgrade, 0.125f)
VANDREL_STAT_UPGRADE(CriticalChanceUpgrade, criticalChanceBonus, 0.25f)
VANDREL_STAT_UPGRADE(CriticalPowerUpgrade, criticalPowerBonus, 0.3f)
VANDREL_STAT_UPGRADE(DefenseUpgrade, defenseUpgrade, 0.125f)
VANDREL_STAT_UPGRADE(HarvestSpeedUpgrade, harvestSpeedBonus, 0.15f)
VANDREL_STAT_UPGRADE(HealthUpgrade, healthUpgrade, 5.f)
VANDREL_STAT_UPGRADE(MoveSpeedUpgrade, speedBonusPercentage, 20.f)
VANDREL_STAT_UPGRADE(ProjectileSpeedUpgrade, projectileSpeedBonus, 5.f)

#undef VANDREL_STAT_UPGRADE

// A new capacity rather than a bonus.
class BuildingTechnology : public BuildingUpgrade {
public:
    std::string ToString() const override { return "Empty Technology"; }
    std::string GetDisplayValue() const override { return "Empty Technology"; }

private:
    BOOST_DESCRIBE_CLASS(BuildingTechnology, (BuildingUpgrade), (), (), ())
};

class CriticalStrikeTechnology : public BuildingTechnology {
public:
    void Apply(PlayerCity& city, bool applyFromLoad) override;
    std::string ToString() const override { return "Critical Hits Unlocked!"; }
    std::string GetDisplayValue() const override { return {}; }

private:
    BOOST_DESCRIBE_CLASS(CriticalStrikeTechnology, (BuildingTechnology), (), (), ())
};

// Grants a piece of equipment: held equipment joins the hero's switcher at once; what is worn is put on
// when the build sequence ends (at once when restored from a save, or when no sequence will come).
class EquipmentTechnology : public BuildingTechnology {
public:
    Engine::Ref<Engine::GameObject> equipment;  // authored equipment template
    std::string displayString;
    float equipVolume = 1.f;  // authored; not read here

    Engine::GameObject* Equipment() const { return equipment.get(); }

    void Apply(PlayerCity& city, bool applyFromLoad) override;
    std::string ToString() const override { return displayString; }
    // The equipment's own text: its name.
    std::string GetDisplayValue() const override;
    void EquipEquipment();

private:
    Engine::Ref<PlayerCity> city;
    Engine::Ref<Director> director;

    BOOST_DESCRIBE_CLASS(EquipmentTechnology, (BuildingTechnology), (equipment, displayString, equipVolume),
                         (), ())
};
