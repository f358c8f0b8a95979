#pragma once
// Keeps the level's one current combat: the characters fighting right now. A combat starts with its first
// combatant and ends, once it has lasted a second, when nobody but possibly the hero is left in it.
#include <memory>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"
#include "Game/Characters/Character.h"

class PlayerCharacter;

class Combat {
public:
    float lifecycle = 1.f;  // seconds left before the end may be tested

    const std::vector<Engine::Ref<Game::Character>>& Combatants() const { return combatants; }
    bool AddCombatant(Game::Character& character);
    bool RemoveCombatant(Game::Character& character);
    // Destroyed combatants leave with the dead.
    void RemoveDeadCombatants();
    // The first combatant that is exactly the hero, or none.
    PlayerCharacter* GetPlayer() const;

private:
    std::vector<Engine::Ref<Game::Character>> combatants;
};

class CombatManager : public Engine::Behaviour {
public:
    using CombatManagerEvent = Engine::Event<>;
    using CombatantEvent = Engine::Event<Game::Character&>;

    bool debug = false;  // authored: writes the combatants every frame

    CombatManagerEvent OnCombatStart;
    CombatManagerEvent OnCombatEnd;
    CombatantEvent OnAddCombatant;
    CombatantEvent OnRemoveCombatant;

    const Combat* CurrentCombat() const { return currentCombat.get(); }
    ::PlayerCharacter* PlayerCharacter() const { return playerCharacter.get(); }

    void AddCombatant(Game::Character& character);
    void RemoveCombatant(Game::Character& character);

protected:
    void Awake() override;
    void Update() override;

private:
    void CheckCombat();

    // Shared so that a handler ending the combat while another call still holds it leaves that call a
    // live record.
    std::shared_ptr<Combat> currentCombat;
    Engine::Ref<::PlayerCharacter> playerCharacter;

    BOOST_DESCRIBE_CLASS(CombatManager, (Engine::Behaviour), (debug), (), ())
};
