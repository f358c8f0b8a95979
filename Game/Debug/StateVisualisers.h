#pragma once
// Developer read-outs of the running game: the hero's stats as screen labels, an opponent's AI state above
// it, and the current combat's combatants as a list of interface lines.
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Rendering/TextMesh.h"
#include "Game/Characters/Character.h"
#include "Game/Characters/CombatManager.h"
#include "Game/Characters/OpponentCharacterController.h"
#include "Game/Characters/PlayerCharacter.h"

class PlayerStatsDebug : public Engine::Behaviour {
public:
    Engine::Ref<PlayerCharacter> player;  // authored

    // The eight label texts, top to bottom; none without a hero.
    static std::vector<std::string> StatLines(const PlayerCharacter& hero);

protected:
    void OnGUI() override;

private:
    BOOST_DESCRIBE_CLASS(PlayerStatsDebug, (Engine::Behaviour), (player), (), ())
};

class OpponentStateDebug : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<OpponentCharacterController> characterController;
    Engine::Ref<Engine::TextMesh> debugText;

protected:
    void Update() override;

private:
    BOOST_DESCRIBE_CLASS(OpponentStateDebug, (Engine::Behaviour), (characterController, debugText), (), ())
};

class CombatManagerDebug : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<Engine::GameObject> verticalLayoutGroup;
    Engine::Ref<Engine::GameObject> combattantDisplayPrefab;  // a template with a text in it

    // The display of a combatant, or none.
    Engine::GameObject* DisplayOf(const Game::Character& character) const;
    int DisplayCount() const { return static_cast<int>(combattantDisplay.size()); }

protected:
    void Awake() override;
    void Update() override;

private:
    struct Display {
        Engine::Ref<Game::Character> character;
        Engine::Ref<Engine::GameObject> display;
    };
    void ClearDisplays();

    Engine::Ref<CombatManager> combatManager;
    std::vector<Display> combattantDisplay;

    BOOST_DESCRIBE_CLASS(CombatManagerDebug, (Engine::Behaviour),
                         (verticalLayoutGroup, combattantDisplayPrefab), (), ())
};
