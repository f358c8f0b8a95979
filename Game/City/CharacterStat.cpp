/*
 * Applies the hero's stat levels as bonuses and copies stats between the live list and its save
 * form. A stat new to the list goes through Append, which validates it and applies it once, while
 * a held stackable one goes through IncrementStat and Refresh, which apply just the levels gained.
 * Load clones saved stats into an empty list, checks them together and only then applies them. The
 * Apply methods add to the hero's bonuses, so no level may be applied twice.
 */
#include "Game/City/CharacterStat.h"

#include "Engine/Core/Console.h"
#include "Engine/Core/TypeRegistry.h"
#include "Game/City/IPlayerCharacter.h"

ENGINE_REGISTER_TYPE(StatSettings, Engine::Object, "StatSettings")
ENGINE_REGISTER_TYPE(CharacterStat, void, "CharacterStat")
ENGINE_REGISTER_TYPE(StatsSaveData, void, "StatsSaveData")
ENGINE_REGISTER_TYPE(PlayerStats::HealthStat, CharacterStat, "PlayerStats.HealthStat")
ENGINE_REGISTER_TYPE(PlayerStats::MoveSpeedStat, CharacterStat, "PlayerStats.MoveSpeedStat")
ENGINE_REGISTER_TYPE(PlayerStats::HarvestSpeedStat, CharacterStat, "PlayerStats.HarvestSpeedStat")
ENGINE_REGISTER_TYPE(PlayerStats::AttackPowerStat, CharacterStat, "PlayerStats.AttackPowerStat")
ENGINE_REGISTER_TYPE(PlayerStats::AttackSpeedStat, CharacterStat, "PlayerStats.AttackSpeedStat")
ENGINE_REGISTER_TYPE(PlayerStats::CriticalStrikeStat, CharacterStat, "PlayerStats.CriticalStrikeStat")
ENGINE_REGISTER_TYPE(PlayerStats::CriticalChanceStat, CharacterStat, "PlayerStats.CriticalChanceStat")
ENGINE_REGISTER_TYPE(PlayerStats::CriticalPowerStat, CharacterStat, "PlayerStats.CriticalPowerStat")
ENGINE_REGISTER_TYPE(PlayerStats::DefenseStat, CharacterStat, "PlayerStats.DefenseStat")

// ---- Stat ----------------------------------------------------------------------------------------------

bool CharacterStat::IsValid(IPlayerCharacter*, const StatsList&) const {
    // Stats have no condition by default; those that depend on another stat override this.
    return true;
}

// Passes on the gain, not the new level, because Apply adds to what the hero already has. Going
// from level 2 to 3 gives a value of 1, so health rises by 1.5 at the default setting, not by 4.5.
void CharacterStat::Refresh(IPlayerCharacter* character, int previous, int current) {
    Apply(character, GetDifference(previous, current));
}

void CharacterStat::IncrementStat(IPlayerCharacter* character) {
    if (Type() == StatType::Unique) {
        // A unique stat keeps its count and the hero is not touched.
        Engine::Console::Log("Unable to increment a PlayerStat [IsUnique] " + ClassName());
        return;
    }
    const int previous = count;
    count += 1;
    Refresh(character, previous, previous + 1);
}

// The dynamic type is looked up, so a call through the base class names the concrete stat. An
// unregistered class falls back to its demangled C++ name.
std::string CharacterStat::ClassName() const {
    const Engine::TypeInfo* type = Engine::TypeRegistry::Find(typeid(*this));
    return type ? type->name : Engine::TypeRegistry::Demangle(typeid(*this).name());
}

// ---- Save form -----------------------------------------------------------------------------------------

StatsSaveData::StatsSaveData(const StatsList& list) {
    // Clones keep the save form independent: later level gains in the list do not change it.
    for (const CharacterStat* stat : list.Stats()) stats.push_back(stat->Clone());
}

// The unique pointers rule out a default copy, so each stat is cloned; empty entries are dropped.
StatsSaveData::StatsSaveData(const StatsSaveData& other) {
    for (const auto& stat : other.stats)
        if (stat) stats.push_back(stat->Clone());
}

StatsSaveData& StatsSaveData::operator=(const StatsSaveData& other) {
    // The temporary selects the move assignment, so this does not call itself. The old stats are
    // replaced only once the full copy exists.
    if (this != &other) *this = StatsSaveData(other);
    return *this;
}

std::vector<const CharacterStat*> StatsSaveData::Stats() const {
    std::vector<const CharacterStat*> out;
    for (const auto& stat : stats)
        if (stat) out.push_back(stat.get());
    return out;
}

// ---- List ----------------------------------------------------------------------------------------------

std::vector<const CharacterStat*> StatsList::Stats() const {
    // The pointers are borrowed from the list and stay valid only while it holds those stats.
    std::vector<const CharacterStat*> out;
    out.reserve(stats.size());
    for (const auto& stat : stats) out.push_back(stat.get());
    return out;
}

void StatsList::Append(std::unique_ptr<CharacterStat> stat) {
    // Checked before insertion, so a stat cannot satisfy its own condition. A refused stat is
    // destroyed on return.
    if (!stat->IsValid(character, *this)) {
        Engine::Console::LogWarning("Unable to add the stat " + stat->ClassName() +
                                    " (Locked by specific Valid implementation)");
        return;
    }
    CharacterStat& added = *stats.emplace_back(std::move(stat));
    added.Apply(character, added.Count());
}

void StatsList::Load(const StatsSaveData& data) {
    if (!stats.empty()) {
        Engine::Console::LogWarning("Trying to load an already loaded stats list");
        return;
    }
    for (const CharacterStat* saved : data.Stats()) {
        // The level correction below is made on the clone and leaves the save data as it was.
        std::unique_ptr<CharacterStat> stat = saved->Clone();
        // A level below one means nothing was ever gained.
        if (stat->count < 1) stat->count = 1;
        stats.push_back(std::move(stat));
    }
    // Without a character the stats stay in the list, neither validated nor applied.
    if (!character) return;
    // Validation waits until the whole list is filled, so a critical chance saved ahead of the
    // critical strike still passes. It also comes before the first Apply, since clearing the list
    // takes no bonus back.
    for (const auto& stat : stats) {
        if (!stat->IsValid(character, *this)) {
            Engine::Console::LogError("Load incoherency : " + stat->ClassName() + " Is not valid");
            stats.clear();
            return;
        }
    }
    // Each stat is applied once with its full level: health at level 3 adds 3 times 1.5, or 4.5,
    // by default.
    for (const auto& stat : stats) stat->Apply(character, stat->Count());
}

// ---- The stats -----------------------------------------------------------------------------------------

namespace PlayerStats {

namespace {

bool HasCriticalStrike(const StatsList& stats) {
    return stats.CheckStat<CriticalStrikeStat>();
}

}  // namespace

void HealthStat::Apply(IPlayerCharacter* character, int value) {
    if (character)
        character->AddMaxHealthBonus(Settings().HealthUpgradePerLevel() * static_cast<float>(value));
}

void MoveSpeedStat::Apply(IPlayerCharacter* character, int value) {
    if (character)
        character->AddMoveSpeedBonus(Settings().MoveSpeedBonusPerLevel() * static_cast<float>(value));
}

void HarvestSpeedStat::Apply(IPlayerCharacter* character, int value) {
    if (character)
        character->AddHarvestSpeedBonus(Settings().HarvestSpeedUpgradePerLevel() * static_cast<float>(value));
}

void AttackPowerStat::Apply(IPlayerCharacter* character, int value) {
    if (character)
        character->AddAttackPowerBonus(Settings().AttackPowerUpgradePerLevel() * static_cast<float>(value));
}

void AttackSpeedStat::Apply(IPlayerCharacter* character, int value) {
    if (character)
        character->AddAttackSpeedBonus(Settings().AttackSpeedUpgradePerLevel() * static_cast<float>(value));
}

// The level is ignored because this is an unlock, not an amount.
void CriticalStrikeStat::Apply(IPlayerCharacter* character, int) {
    if (character) character->UnlockCriticalStrike();
}

bool CriticalChanceStat::IsValid(IPlayerCharacter*, const StatsList& stats) const {
    return HasCriticalStrike(stats);
}

void CriticalChanceStat::Apply(IPlayerCharacter* character, int value) {
    if (character)
        character->AddCriticalChanceBonus(Settings().CriticalChanceUpgradePerLevel() *
                                          static_cast<float>(value));
}

bool CriticalPowerStat::IsValid(IPlayerCharacter*, const StatsList& stats) const {
    return HasCriticalStrike(stats);
}

void CriticalPowerStat::Apply(IPlayerCharacter* character, int value) {
    if (character)
        character->AddCriticalBonus(Settings().CriticalPowerUpgradePerLevel() * static_cast<float>(value));
}

void DefenseStat::Apply(IPlayerCharacter* character, int value) {
    if (character)
        character->AddDefenseBonus(Settings().BaseDefenseUpgradePerLevel() * static_cast<float>(value));
}

}  // namespace PlayerStats
