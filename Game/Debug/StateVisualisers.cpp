/*
 * Copies live game state into text, polling it instead of listening for changes. PlayerStatsDebug
 * rebuilds its labels on each GUI pass, and OpponentStateDebug overwrites a text mesh in Update.
 * CombatManagerDebug keeps one interface object per combatant: its Update first adds the missing
 * ones, then destroys those whose character has left, and clears them all when no combat runs.
 * Missing references are skipped.
 */
#include "Game/Debug/StateVisualisers.h"

#include <algorithm>

#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Text.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Rect.h"
#include "Engine/Rendering/ImmediateMode.h"
#include "Engine/UI/UIText.h"
#include "Game/Debug/DevUprgadeManager.h"

ENGINE_REGISTER_TYPE(PlayerStatsDebug, Engine::Behaviour, "PlayerStatsDebug")
ENGINE_REGISTER_TYPE(OpponentStateDebug, Engine::Behaviour, "OpponentStateDebug")
ENGINE_REGISTER_TYPE(CombatManagerDebug, Engine::Behaviour, "CombatManagerDebug")

// ---- Hero stats ------------------------------------------------------------------------------------------

std::vector<std::string> PlayerStatsDebug::StatLines(const PlayerCharacter& hero) {
    using Engine::Text::General;
    const std::vector<HarvestingSpeed>& harvesting = hero.HarvestingSpeeds();
    // Only the first harvesting speed is shown, and 0 when the hero has none.
    const float harvestSpeed = harvesting.empty() ? 0.f : harvesting.front().speed.currentMaxSpeed;
    return {"AttackSpeed = " + General(hero.AttackSpeed()),
            "Attack Power = " + General(hero.AttackPower()),
            "Defense = " + General(hero.DamageReduction()),
            "HarvestSpeed = " + General(harvestSpeed),
            "MaxHealth = " + General(hero.MaxHealth()),
            "CurrentHealth = " + General(hero.CurrentHealth()),
            "MoveSpeed = " + General(hero.CurrentSpeed().currentMaxSpeed),
            "Projectile Speed = " + General(DevUprgadeManager::Get().projectileSpeedUpgrade)};
}

void PlayerStatsDebug::OnGUI() {
    const PlayerCharacter* hero = player.get();
    if (!hero) return;
    // Rows are 20 apart, so the eight lines start at y 40, 60 and so on down to 180.
    float y = 40.f;
    for (const std::string& line : StatLines(*hero)) {
        Engine::GUI::Label(Engine::Rect{0.f, y, 200.f, 80.f}, line);
        y += 20.f;
    }
}

// ---- Opponent state --------------------------------------------------------------------------------------

void OpponentStateDebug::Update() {
    const OpponentCharacterController* controller = characterController.get();
    Engine::TextMesh* text = debugText.get();
    const StateMachine* machine = controller ? controller->StateMachine() : nullptr;
    // Without a state machine the mesh keeps the last text it was given.
    if (!machine || !text) return;
    text->text = machine->CurrentStateTypeName();
}

// ---- Combatants ------------------------------------------------------------------------------------------

void CombatManagerDebug::Awake() {
    // Looked up once. If no manager is found, Update treats every frame as one without combat.
    combatManager = Engine::FindObjectOfType<CombatManager>();
}

// Matches by address, so two characters with the same name keep separate displays, and an entry
// whose character is gone matches nobody.
Engine::GameObject* CombatManagerDebug::DisplayOf(const Game::Character& character) const {
    for (const Display& entry : combattantDisplay)
        if (entry.character.get() == &character) return entry.display.get();
    return nullptr;
}

void CombatManagerDebug::ClearDisplays() {
    for (const Display& entry : combattantDisplay)
        if (Engine::GameObject* display = entry.display.get()) Engine::Destroy(display);
    combattantDisplay.clear();
}

void CombatManagerDebug::Update() {
    const CombatManager* manager = combatManager.get();
    const Combat* combat = manager ? manager->CurrentCombat() : nullptr;
    if (!combat) {
        ClearDisplays();
        return;
    }
    const std::vector<Engine::Ref<Game::Character>>& combatants = combat->Combatants();
    for (const Engine::Ref<Game::Character>& combatant : combatants) {
        Game::Character* character = combatant.get();
        const Engine::GameObject* prefab = combattantDisplayPrefab.get();
        Engine::GameObject* list = verticalLayoutGroup.get();
        // DisplayOf makes this pass repeatable: a combatant shown on an earlier frame, or listed
        // twice in this one, gets no second display. With the prefab or the list missing, nothing
        // is added.
        if (!character || DisplayOf(*character) || !prefab || !list) continue;
        Engine::GameObject& display = Engine::Instantiate(*prefab, &list->transform());
        if (auto* text = display.GetComponentInChildren<Engine::UIText>(true))
            text->text = character->gameObject().name();
        combattantDisplay.push_back({character, &display});
    }
    // If a hero and a wolf were shown and the combatants are now the hero and a bear, the loop
    // above has added the bear and this pass removes the wolf, leaving two entries.
    std::erase_if(combattantDisplay, [&](const Display& entry) {
        const bool fighting = std::any_of(combatants.begin(), combatants.end(), [&](const auto& combatant) {
            // The first test matters when both references are empty: two nulls would compare equal
            // and keep the display of a character that no longer exists.
            return entry.character && combatant.get() == entry.character.get();
        });
        if (fighting) return false;
        if (Engine::GameObject* display = entry.display.get()) Engine::Destroy(display);
        return true;
    });
}
