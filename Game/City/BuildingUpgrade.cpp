/*
 * Turns a building's upgrade into changes to the hero and into text for display. Apply() reaches
 * the hero through the city, adds the bonus or unlock, and the shared base step raises OnApply
 * unless a save is being loaded. Equipment takes a longer path: held gear is handed over at once,
 * but during play putting gear on waits for the director's construction sequence to end. Cloning
 * and type names go through the type registry, so they work from a base reference.
 */
#include "Game/City/BuildingUpgrade.h"

#include <charconv>

#include "Engine/Core/Console.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Reflection/FieldValue.h"
#include "Engine/Reflection/ValueKind.h"
#include "Game/City/PlayerCity.h"
#include "Game/World/Director.h"
#include "Z_External/QuorvelFramework/Audio/AudioManager.h"

ENGINE_REGISTER_TYPE(BuildingUpgrade, void, "BuildingUpgrade")
ENGINE_REGISTER_TYPE(AttackPowerUpgrade, BuildingUpgrade, "AttackPowerUpgrade")
ENGINE_REGISTER_TYPE(AttackSpeedUpgrade, BuildingUpgrade, "AttackSpeedUpgrade")
ENGINE_REGISTER_TYPE(CriticalChanceUpgrade, BuildingUpgrade, "CriticalChanceUpgrade")
ENGINE_REGISTER_TYPE(CriticalPowerUpgrade, BuildingUpgrade, "CriticalPowerUpgrade")
ENGINE_REGISTER_TYPE(DefenseUpgrade, BuildingUpgrade, "DefenseUpgrade")
ENGINE_REGISTER_TYPE(HarvestSpeedUpgrade, BuildingUpgrade, "HarvestSpeedUpgrade")
ENGINE_REGISTER_TYPE(HealthUpgrade, BuildingUpgrade, "HealthUpgrade")
ENGINE_REGISTER_TYPE(MoveSpeedUpgrade, BuildingUpgrade, "MoveSpeedUpgrade")
ENGINE_REGISTER_TYPE(ProjectileSpeedUpgrade, BuildingUpgrade, "ProjectileSpeedUpgrade")
ENGINE_REGISTER_TYPE(BuildingTechnology, BuildingUpgrade, "BuildingTechnology")
ENGINE_REGISTER_TYPE(CriticalStrikeTechnology, BuildingTechnology, "CriticalStrikeTechnology")
ENGINE_REGISTER_TYPE(EquipmentTechnology, BuildingTechnology, "EquipmentTechnology")

std::unique_ptr<BuildingUpgrade> BuildingUpgrade::Clone() const {
    // Looks up the real type of the object, so a clone made through a base pointer keeps its
    // derived class and fields. The result is null when that type is not registered, has no
    // description or cannot be constructed.
    const Engine::TypeInfo* type = Engine::detail::DynamicTypeOf(*this);
    if (!type || !type->description() || !type->construct) return nullptr;
    std::unique_ptr<BuildingUpgrade> copy(Engine::detail::MakeAs<BuildingUpgrade>(*type));
    // The const_cast is sound because the copy was just created here and is not a const object;
    // MostDerived gives the start of the full object, which the field description is relative to.
    Engine::detail::CopyRecord(*type->description(), const_cast<void*>(Engine::detail::MostDerived(*copy)),
                               Engine::detail::MostDerived(*this));
    return copy;
}

// The derived classes call this for the event alone. Their bonuses do not depend on the flag, so
// they are added on load as well, and calling Apply twice adds them twice.
void BuildingUpgrade::Apply(PlayerCity&, bool applyFromLoad) {
    if (!applyFromLoad) OnApply.Raise(*this);
}

std::string BuildingUpgrade::TypeName() const {
    const Engine::TypeInfo* type = Engine::detail::DynamicTypeOf(*this);
    return type ? type->fullName : std::string();
}

std::string BuildingUpgrade::FormatValue(float value) {
    char text[32];
    // Writes six significant digits without regard to locale: 0.5 becomes "0.5" and 1234567
    // becomes "1.23457e+06". to_chars adds no terminating zero, so the string is built from the
    // end pointer.
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    return std::string(text, result.ptr);
}

namespace {

// Applies a stat bonus to the city's hero, when there is one.
template <class Bonus>
void ToHero(PlayerCity& city, Bonus bonus) {
    // Without a hero the bonus is dropped, not kept for later; the callers still run the base
    // step.
    if (IPlayerCharacter* hero = city.Character()) bonus(*hero);
}

// A fraction of 0.15 becomes "15%"; the rounding to six digits also hides small float errors from
// the multiplication.
std::string Percent(float value) {
    return BuildingUpgrade::FormatValue(value * 100.f) + "%";
}

}  // namespace

// Bonuses given as fractions are shown as percentages; the others as they stand.
#define VANDREL_STAT_TEXTS(Name, Label, Shown)         \
    std::string Name::ToString() const {               \
        return std::string(Label) + GetDisplayValue(); \
    }                                                  \
    std::string Name::GetDisplayValue() const {        \
        return Shown;                                  \
    }

// Each line defines both text methods of one class. An attackPowerUpgrade of 0.1 reads "Attack
// Power + 10%", while a criticalPowerBonus of 25 is already in percent and reads "Critical Bonus
// Damage + 25%".
VANDREL_STAT_TEXTS(AttackPowerUpgrade, "Attack Power + ", Percent(attackPowerUpgrade))
VANDREL_STAT_TEXTS(AttackSpeedUpgrade, "Attack Speed + ", Percent(attackSpeedUpgrade))
VANDREL_STAT_TEXTS(CriticalChanceUpgrade, "Critical Chance + ", Percent(criticalChanceBonus))
VANDREL_STAT_TEXTS(CriticalPowerUpgrade, "Critical Bonus Damage + ", FormatValue(criticalPowerBonus) + "%")
VANDREL_STAT_TEXTS(DefenseUpgrade, "Defense + ", Percent(defenseUpgrade))
VANDREL_STAT_TEXTS(HarvestSpeedUpgrade, "Harvest Speed + ", Percent(harvestSpeedBonus))
VANDREL_STAT_TEXTS(HealthUpgrade, "Health + ", FormatValue(healthUpgrade))
VANDREL_STAT_TEXTS(MoveSpeedUpgrade, "Move Speed + ", FormatValue(speedBonusPercentage) + "%")
VANDREL_STAT_TEXTS(ProjectileSpeedUpgrade, "Projectile Speed +", FormatValue(projectileSpeedBonus))

#undef VANDREL_STAT_TEXTS

void AttackPowerUpgrade::Apply(PlayerCity& city, bool applyFromLoad) {
    // The bonus goes in before OnApply is raised, so a listener that reads the hero's stats finds
    // the new value.
    ToHero(city, [&](IPlayerCharacter& hero) { hero.AddAttackPowerBonus(attackPowerUpgrade); });
    BuildingUpgrade::Apply(city, applyFromLoad);
}

void AttackSpeedUpgrade::Apply(PlayerCity& city, bool applyFromLoad) {
    ToHero(city, [&](IPlayerCharacter& hero) { hero.AddAttackSpeedBonus(attackSpeedUpgrade); });
    BuildingUpgrade::Apply(city, applyFromLoad);
}

void CriticalChanceUpgrade::Apply(PlayerCity& city, bool applyFromLoad) {
    // Here the event comes before the bonus, so a listener runs while the hero still has the old
    // chance.
    BuildingUpgrade::Apply(city, applyFromLoad);
    ToHero(city, [&](IPlayerCharacter& hero) { hero.AddCriticalChanceBonus(criticalChanceBonus); });
}

void CriticalPowerUpgrade::Apply(PlayerCity& city, bool applyFromLoad) {
    BuildingUpgrade::Apply(city, applyFromLoad);
    ToHero(city, [&](IPlayerCharacter& hero) { hero.AddCriticalBonus(criticalPowerBonus); });
}

void DefenseUpgrade::Apply(PlayerCity& city, bool applyFromLoad) {
    ToHero(city, [&](IPlayerCharacter& hero) { hero.AddDefenseBonus(defenseUpgrade); });
    BuildingUpgrade::Apply(city, applyFromLoad);
}

void HarvestSpeedUpgrade::Apply(PlayerCity& city, bool applyFromLoad) {
    ToHero(city, [&](IPlayerCharacter& hero) { hero.AddHarvestSpeedBonus(harvestSpeedBonus); });
    BuildingUpgrade::Apply(city, applyFromLoad);
}

void HealthUpgrade::Apply(PlayerCity& city, bool applyFromLoad) {
    ToHero(city, [&](IPlayerCharacter& hero) { hero.AddMaxHealthBonus(healthUpgrade); });
    BuildingUpgrade::Apply(city, applyFromLoad);
}

void MoveSpeedUpgrade::Apply(PlayerCity& city, bool applyFromLoad) {
    ToHero(city, [&](IPlayerCharacter& hero) { hero.AddMoveSpeedBonus(speedBonusPercentage); });
    BuildingUpgrade::Apply(city, applyFromLoad);
}

void ProjectileSpeedUpgrade::Apply(PlayerCity& city, bool applyFromLoad) {
    ToHero(city, [&](IPlayerCharacter& hero) { hero.AddProjectileSpeedBonus(projectileSpeedBonus); });
    BuildingUpgrade::Apply(city, applyFromLoad);
}

void CriticalStrikeTechnology::Apply(PlayerCity& city, bool applyFromLoad) {
    BuildingUpgrade::Apply(city, applyFromLoad);
    // The unlock is repeated on load, like the bonuses; only the event is left out.
    ToHero(city, [](IPlayerCharacter& hero) { hero.UnlockCriticalStrike(); });
}

// Shows the name of the granted object, or an empty text when none is set.
std::string EquipmentTechnology::GetDisplayValue() const {
    const Engine::GameObject* granted = equipment.get();
    return granted ? granted->name() : std::string();
}

// Hands over the equipment and decides when it is put on. The city is remembered because
// EquipEquipment may run much later, as an event receiver without arguments.
void EquipmentTechnology::Apply(PlayerCity& owner, bool applyFromLoad) {
    BuildingUpgrade::Apply(owner, applyFromLoad);
    city = &owner;
    IPlayerCharacter* hero = owner.Character();
    Engine::GameObject* granted = equipment.get();
    // The kind stays None when the hero or the equipment is missing, so a true `held` below also
    // means that both pointers are valid.
    const auto kind = hero && granted ? hero->KindOf(*granted) : IPlayerCharacter::EquipmentKind::None;
    const bool held =
        kind == IPlayerCharacter::EquipmentKind::Held || kind == IPlayerCharacter::EquipmentKind::HarvestTool;
    // Held gear and harvest tools are added to the hero's equipment whether this is play or a
    // load; armor goes only through EquipEquipment.
    if (held) hero->AddEquipment(*granted);
    if (applyFromLoad) {
        // No build sequence is awaited on load, so armor is put on at once, while held gear is
        // added above but not equipped here.
        if (kind == IPlayerCharacter::EquipmentKind::Armor) EquipEquipment();
        return;
    }
    director = Engine::FindObjectOfType<Director>();
    // Without a director no build sequence will end, so the equipment is put on now.
    if (Director* sequences = director.get())
        sequences->OnConstructionTimelineFinished.Add(this, &EquipmentTechnology::EquipEquipment);
    else
        EquipEquipment();
}

void EquipmentTechnology::EquipEquipment() {
    // Unsubscribing first makes this a single response; otherwise the end of the next building's
    // sequence would equip the same item again.
    if (Director* sequences = director.get())
        sequences->OnConstructionTimelineFinished.Remove(this, &EquipmentTechnology::EquipEquipment);
    Engine::GameObject* granted = equipment.get();
    if (!granted) {
        Engine::Console::LogError("Equipment Technology doesn't have an equipment.");
        return;
    }
    PlayerCity* owner = city.get();
    IPlayerCharacter* hero = owner ? owner->Character() : nullptr;
    // A harvest tool was already added in Apply and is not put into use here, so it returns before
    // the sound plays.
    if (!hero || hero->KindOf(*granted) == IPlayerCharacter::EquipmentKind::HarvestTool) return;
    Quorvel::Audio::AudioManager::PlayAudioEvent("EquipGear", Engine::Vector3::zero());
    hero->Equip(*granted);
}
