#pragma once
// The hero's levelled stats: each stat is a class of its own with a level, and applying it raises one of
// the hero's bonuses by a per-level amount from the stat settings. A stat list holds them in order of
// addition and has a save form.
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Object.h"
#include "Z_External/QuorvelFramework/GlobalSettings.h"

class IPlayerCharacter;
class StatsList;

// Per-level amounts of the stats.
class StatSettings : public Quorvel::GlobalSettings<StatSettings> {
public:
    float healthUpgradePerLevel = 1.5f;
    float moveSpeedBonusPerLevel = 15.f;
    float harvestSpeedUpgradePerLevel = 0.15f;
    float attackPowerUpgradePerLevel = 1.5f;
    float attackSpeedUpgradePerLevel = 0.15f;
    float criticalChanceUpgradePerLevel = 0.15f;
    float criticalPowerUpgradePerLevel = 0.3f;
    float baseDefenseUpgradePerLevel = 0.1f;

    float HealthUpgradePerLevel() const { return healthUpgradePerLevel; }
    float MoveSpeedBonusPerLevel() const { return moveSpeedBonusPerLevel; }
    float HarvestSpeedUpgradePerLevel() const { return harvestSpeedUpgradePerLevel; }
    float AttackPowerUpgradePerLevel() const { return attackPowerUpgradePerLevel; }
    float AttackSpeedUpgradePerLevel() const { return attackSpeedUpgradePerLevel; }
    float CriticalChanceUpgradePerLevel() const { return criticalChanceUpgradePerLevel; }
    float CriticalPowerUpgradePerLevel() const { return criticalPowerUpgradePerLevel; }
    float BaseDefenseUpgradePerLevel() const { return baseDefenseUpgradePerLevel; }

    BOOST_DESCRIBE_CLASS(StatSettings, (Quorvel::GlobalSettings<StatSettings>),
                         (healthUpgradePerLevel, moveSpeedBonusPerLevel, harvestSpeedUpgradePerLevel,
                          attackPowerUpgradePerLevel, attackSpeedUpgradePerLevel,
                          criticalChanceUpgradePerLevel, criticalPowerUpgradePerLevel,
                          baseDefenseUpgradePerLevel),
                         (), ())
};

class CharacterStat {
public:
    enum class StatType { Stackable = 0, Unique = 1 };

    int count = 1;  // the stat's level

    virtual ~CharacterStat() = default;

    virtual StatType Type() const = 0;
    virtual bool IsValid(IPlayerCharacter* character, const StatsList& stats) const;
    // Applies the levels gained between `previous` and `current`.
    virtual void Refresh(IPlayerCharacter* character, int previous, int current);
    virtual void Apply(IPlayerCharacter* character, int value) = 0;
    virtual std::unique_ptr<CharacterStat> Clone() const = 0;

    int Count() const { return Type() == StatType::Unique ? 1 : count; }
    static const StatSettings& Settings() { return StatSettings::Instance(); }
    void IncrementStat(IPlayerCharacter* character);
    static int GetDifference(int previous, int current) { return current - previous; }
    std::string ClassName() const;

    BOOST_DESCRIBE_CLASS(CharacterStat, (), (count), (), ())
};

// Saved form of a stat list: each stat with its class and level. Reading creates only the game's stat
// classes; an entry of any other class is refused with a logged error naming it.
class StatsSaveData {
public:
    std::vector<std::unique_ptr<CharacterStat>> stats;

    StatsSaveData() = default;
    explicit StatsSaveData(const StatsList& list);
    StatsSaveData(const StatsSaveData& other);
    StatsSaveData& operator=(const StatsSaveData& other);
    StatsSaveData(StatsSaveData&&) = default;
    StatsSaveData& operator=(StatsSaveData&&) = default;

    std::vector<const CharacterStat*> Stats() const;

    BOOST_DESCRIBE_CLASS(StatsSaveData, (), (stats), (), ())
};

class StatsList {
public:
    explicit StatsList(IPlayerCharacter* target) : character(target) {}
    StatsList(const StatsList&) = delete;
    StatsList& operator=(const StatsList&) = delete;

    std::vector<const CharacterStat*> Stats() const;
    IPlayerCharacter* Character() const { return character; }

    // A stat already held rises one level (stackable) or stays (unique); a new one is validated, appended
    // and applied.
    template <class T>
    void AddStat() {
        if (T* held = GetStat<T>()) {
            if (held->Type() == CharacterStat::StatType::Stackable) held->IncrementStat(character);
            return;
        }
        Append(std::make_unique<T>());
    }
    template <class T>
    bool CheckStat() const {
        return GetStat<T>() != nullptr;
    }
    template <class T>
    T* GetStat() const {
        for (const auto& stat : stats)
            if (typeid(*stat) == typeid(T)) return static_cast<T*>(stat.get());
        return nullptr;
    }
    template <class T>
    int GetLevel() const {
        const T* stat = GetStat<T>();
        return stat ? stat->Count() : 0;
    }

    // Only into an empty list; a saved list whose stats are not all valid is refused whole.
    void Load(const StatsSaveData& data);
    StatsSaveData GenerateSaveData() const { return StatsSaveData(*this); }

private:
    void Append(std::unique_ptr<CharacterStat> stat);

    std::vector<std::unique_ptr<CharacterStat>> stats;
    IPlayerCharacter* character = nullptr;
};

namespace PlayerStats {

// A stackable stat whose level raises one bonus of the hero by its per-level setting.
template <class Self>
class LevelledStat : public CharacterStat {
public:
    StatType Type() const override { return StatType::Stackable; }
    std::unique_ptr<CharacterStat> Clone() const override {
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }
};

class HealthStat : public LevelledStat<HealthStat> {
public:
    void Apply(IPlayerCharacter* character, int value) override;
    BOOST_DESCRIBE_CLASS(HealthStat, (CharacterStat), (), (), ())
};
class MoveSpeedStat : public LevelledStat<MoveSpeedStat> {
public:
    void Apply(IPlayerCharacter* character, int value) override;
    BOOST_DESCRIBE_CLASS(MoveSpeedStat, (CharacterStat), (), (), ())
};
class HarvestSpeedStat : public LevelledStat<HarvestSpeedStat> {
public:
    void Apply(IPlayerCharacter* character, int value) override;
    BOOST_DESCRIBE_CLASS(HarvestSpeedStat, (CharacterStat), (), (), ())
};
class AttackPowerStat : public LevelledStat<AttackPowerStat> {
public:
    void Apply(IPlayerCharacter* character, int value) override;
    BOOST_DESCRIBE_CLASS(AttackPowerStat, (CharacterStat), (), (), ())
};
class AttackSpeedStat : public LevelledStat<AttackSpeedStat> {
public:
    void Apply(IPlayerCharacter* character, int value) override;
    BOOST_DESCRIBE_CLASS(AttackSpeedStat, (CharacterStat), (), (), ())
};
class CriticalStrikeStat : public LevelledStat<CriticalStrikeStat> {
public:
    StatType Type() const override { return StatType::Unique; }
    void Apply(IPlayerCharacter* character, int value) override;
    BOOST_DESCRIBE_CLASS(CriticalStrikeStat, (CharacterStat), (), (), ())
};
// Needs the critical strike first.
class CriticalChanceStat : public LevelledStat<CriticalChanceStat> {
public:
    bool IsValid(IPlayerCharacter* character, const StatsList& stats) const override;
    void Apply(IPlayerCharacter* character, int value) override;
    BOOST_DESCRIBE_CLASS(CriticalChanceStat, (CharacterStat), (), (), ())
};
// Needs the critical strike first.
class CriticalPowerStat : public LevelledStat<CriticalPowerStat> {
public:
    bool IsValid(IPlayerCharacter* character, const StatsList& stats) const override;
    void Apply(IPlayerCharacter* character, int value) override;
    BOOST_DESCRIBE_CLASS(CriticalPowerStat, (CharacterStat), (), (), ())
};
class DefenseStat : public LevelledStat<DefenseStat> {
public:
    void Apply(IPlayerCharacter* character, int value) override;
    BOOST_DESCRIBE_CLASS(DefenseStat, (CharacterStat), (), (), ())
};

}  // namespace PlayerStats
