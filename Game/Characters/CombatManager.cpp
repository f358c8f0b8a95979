/*
 * The manager opens a combat when a first character joins, counts its minimum time down in Update,
 * and lets CheckCombat decide when it ends. Combat itself just keeps the list and reports whether
 * it changed, which decides whether the manager raises an add or remove event.
 */
#include "Game/Characters/CombatManager.h"

#include <algorithm>
#include <string>
#include <typeinfo>

#include "Engine/Core/Console.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Text.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Game/Characters/PlayerCharacter.h"

ENGINE_REGISTER_TYPE(CombatManager, Engine::Behaviour, "CombatManager")

bool Combat::AddCombatant(Game::Character& character) {
    // Compares by identity, so adding the same character twice leaves the list alone and returns
    // false.
    for (const auto& c : combatants)
        if (c.get() == &character) return false;
    combatants.emplace_back(character);
    return true;
}

bool Combat::RemoveCombatant(Game::Character& character) {
    auto found = std::find_if(combatants.begin(), combatants.end(),
                              [&](const auto& c) { return c.get() == &character; });
    if (found == combatants.end()) return false;
    combatants.erase(found);
    return true;
}

void Combat::RemoveDeadCombatants() {
    std::erase_if(combatants, [](const auto& c) { return !c || c->IsDead(); });
}

PlayerCharacter* Combat::GetPlayer() const {
    for (const auto& c : combatants) {
        Game::Character* character = c.get();
        // An exact type match, so a class derived from the hero's is passed over. The null test
        // comes first because typeid on a dereferenced null pointer throws.
        if (character && typeid(*character) == typeid(::PlayerCharacter))
            return static_cast<PlayerCharacter*>(character);
    }
    return nullptr;
}

void CombatManager::Awake() {
    playerCharacter = Engine::FindObjectOfType<::PlayerCharacter>();
}

void CombatManager::AddCombatant(Game::Character& character) {
    std::shared_ptr<Combat> combat = currentCombat;
    if (!combat) {
        // Stored before the event is raised, so handlers already find a current combat, though it
        // has no combatants yet.
        combat = currentCombat = std::make_shared<Combat>();
        OnCombatStart.Raise();
    }
    if (combat->AddCombatant(character)) OnAddCombatant.Raise(character);
}

void CombatManager::RemoveCombatant(Game::Character& character) {
    std::shared_ptr<Combat> combat = currentCombat;
    if (!combat) {
        Engine::Console::LogError("Try to remove combatant from null combat.", this);
        return;
    }
    if (combat->RemoveCombatant(character)) OnRemoveCombatant.Raise(character);
    // Leaving may end the combat, but not during its first second; after that Update repeats the
    // test every frame.
    CheckCombat();
}

void CombatManager::Update() {
    if (std::shared_ptr<Combat> combat = currentCombat) {
        combat->lifecycle -= Engine::Time::deltaTime();
        CheckCombat();
    }
    // Reads the member again, since CheckCombat may just have cleared it.
    if (debug && currentCombat) {
        std::string line = "In combat Characters: [" + Engine::Text::General(currentCombat->lifecycle) + "]";
        for (const auto& c : currentCombat->Combatants())
            if (c) line += " " + c->gameObject().name();
        Engine::Console::Log(line, this);
    }
}

void CombatManager::CheckCombat() {
    std::shared_ptr<Combat> combat = currentCombat;
    if (!combat || combat->lifecycle >= 0.f) return;
    // The dead leave here without an OnRemoveCombatant event.
    combat->RemoveDeadCombatants();
    const size_t left = combat->Combatants().size();
    // A lone hero ends the combat, while a lone opponent keeps it going.
    if (left == 0 || (left == 1 && combat->GetPlayer())) {
        // Cleared before the event, so a handler that adds a combatant opens a new combat.
        currentCombat.reset();
        OnCombatEnd.Raise();
    }
}
