/*
 * Prints the level inventory and then shows what stats do to the hero by printing the same figures
 * before and after adding them. The stats go into the global player state, and the hero is only
 * read, so a difference between the two lines comes from how he derives his values. Nothing here
 * takes the stats back, so they stay for whatever runs later.
 */
#include "App/Demo/BelongingsDemo.h"

#include <cstdio>
#include <string>

#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Text.h"
#include "Game/Characters/PlayerCharacter.h"
#include "Game/City/CharacterStat.h"
#include "Game/City/InventoryItem.h"
#include "Game/City/PlayerState.h"

namespace Demo {
namespace {

// Both hero lines come from here, so their figures stand in the same order and can be compared
// directly.
std::string HeroText(const PlayerCharacter& hero) {
    return "health " + Engine::Text::General(hero.MaxHealth()) + ", critical chance " +
           Engine::Text::General(hero.CriticalChance()) + ", critical bonus " +
           Engine::Text::General(hero.CriticalBonus()) + ", move speed bonus " +
           Engine::Text::General(hero.MoveSpeedBonus());
}

}  // namespace

void PrintBelongings() {
    std::printf("belongings:\n");
    if (PlayerLevelState::IsValid()) {
        std::string keys;
        for (const InventoryItem* item : PlayerLevelState::Instance()->GetInventory().Items())
            keys += (keys.empty() ? "" : ", ") + item->ItemId() + " (" + item->ItemIconId() + ")";
        std::printf("  level inventory: %s\n", keys.empty() ? "empty" : keys.c_str());
    }
    // The inventory above needs only the level state, so it is printed even when the global state,
    // its stat list or the hero is absent and the rest is skipped.
    PlayerGlobalState* global = PlayerGlobalState::IsValid() ? PlayerGlobalState::Instance() : nullptr;
    StatsList* stats = global ? global->GetStatsList() : nullptr;
    const PlayerCharacter* hero = Engine::FindObjectOfType<PlayerCharacter>();
    if (!stats || !hero) {
        std::printf("  no stat list or no hero\n");
        return;
    }
    std::printf("  hero before the stats: %s\n", HeroText(*hero).c_str());
    // Health is added twice and the others once, so the printed counts also show how the list
    // handles a repeated stat.
    stats->AddStat<PlayerStats::HealthStat>();
    stats->AddStat<PlayerStats::HealthStat>();
    stats->AddStat<PlayerStats::CriticalStrikeStat>();
    stats->AddStat<PlayerStats::CriticalPowerStat>();
    stats->AddStat<PlayerStats::MoveSpeedStat>();
    std::string levels;
    for (const CharacterStat* stat : stats->Stats())
        levels += (levels.empty() ? "" : ", ") + stat->ClassName() + " " + std::to_string(stat->Count());
    std::printf("  stats: %s\n", levels.c_str());
    // The hero is read again through the same pointer, with no frame run in between, so the line
    // shows what the stats change at once.
    std::printf("  hero after the stats: %s\n", HeroText(*hero).c_str());
}

}  // namespace Demo
