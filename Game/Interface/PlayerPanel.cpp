/*
 * Connects both directions of the button traffic: interface events listed in kHandled show or hide
 * a button, and a press raises the event tied to that button. OnPanelAwake hides the buttons and
 * makes these connections, Start adds the combat hook, and OnDestroy removes the interface
 * handlers. The show handlers ask HeroInCombat first, while the hide handlers act at once.
 */
#include "Game/Interface/PlayerPanel.h"

#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/TypeRegistry.h"
#include "Game/Characters/CombatManager.h"
#include "Game/Characters/PlayerCharacter.h"

ENGINE_REGISTER_TYPE(PlayerPanel, Engine::Behaviour, "PlayerPanel")

const PlayerPanel::Handled PlayerPanel::kHandled[8] = {
    {&ChestButtonShow, &PlayerPanel::OnChestButtonShow},
    {&ChestButtonHide, &PlayerPanel::OnChestButtonHide},
    {&BiomeDoorButtonShow, &PlayerPanel::OnBiomeDoorButtonShow},
    {&BiomeDoorButtonHide, &PlayerPanel::OnBiomeDoorButtonHide},
    {&ShortcutCharacterButtonShow, &PlayerPanel::OnShortcutCharacterButtonShow},
    {&ShortcutCharacterButtonHide, &PlayerPanel::OnShortcutCharacterButtonHide},
    {&ShortcutButtonShow, &PlayerPanel::OnShortcutButtonShow},
    {&ShortcutButtonHide, &PlayerPanel::OnShortcutButtonHide},
};

void PlayerPanel::OnPanelAwake() {
    // Looked up once and kept; if no hero is found, HeroInCombat answers false and show requests
    // go through.
    player = Engine::FindObjectOfType<PlayerCharacter>();
    // Each press raises its event; every button but the construction-cell one then hides itself.
    const struct {
        Engine::Button* button;
        const std::string* raised;
        bool hides;
    } presses[] = {
        {constructionCellButton.get(), &ConstructionCellEventName, false},
        {openChestButton.get(), &OnOpenChest, true},
        {openBiomeDoorButton.get(), &OnOpenBiomeDoor, true},
        {shortcutCharacterButton.get(), &OnShortcutPay, true},
        {shortcutButton.get(), &OnShortcutButtonClicked, true},
    };
    for (const auto& press : presses) {
        if (!press.button) continue;
        SetButtonEnabled(press.button, false);
        Engine::Ref<Engine::Button> button = press.button;
        // The presses table is local, so the lambda copies what it needs. The raised pointer leads
        // to a static string and stays valid after the loop, and the button is held as a Ref that
        // is resolved again at each press.
        press.button->onClick.Add(this, [raised = press.raised, hides = press.hides, button] {
            PlayerInterface::TriggerEvent(*raised);
            // Hiding follows the event, so even if a listener shows this button again while
            // handling it, the button ends up hidden.
            if (hides) SetButtonEnabled(button.get(), false);
        });
    }
    // OnDestroy walks the same table, so an entry added there is both registered and removed.
    for (const Handled& entry : kHandled)
        PlayerInterface::RegisterInterfaceEvent(*entry.id, this, entry.handler);
}

void PlayerPanel::OnDestroy() {
    for (const Handled& entry : kHandled)
        PlayerInterface::UnregisterInterfaceEvent(*entry.id, this, entry.handler);
}

void PlayerPanel::Start() {
    if (PlayerCharacter* hero = player.get())
        if (CombatManager* combat = hero->CombatManager())
            combat->OnCombatStart.Add(this, &PlayerPanel::HideButtons);
}

void PlayerPanel::SetButtonEnabled(Engine::Button* button, bool enabled) {
    if (button && button->gameObject().activeSelf() != enabled) button->gameObject().SetActive(enabled);
}

// The parameter shadows the enabled() accessor, hence the explicit this. A request made while the
// component is disabled is dropped, not remembered for later.
void PlayerPanel::SetBuyBuildingEnabled(bool enabled) {
    if (this->enabled()) SetButtonEnabled(constructionCellButton.get(), enabled);
}

// Subscribed to the combat start, so buttons already on screen go away then; the show handlers
// keep new ones from appearing until the combat is over.
void PlayerPanel::HideButtons() {
    SetOpenChestButtonEnabled(false);
    SetBiomeDoorButtonEnabled(false);
    SetShortcutCharacterButtonEnabled(false);
    SetShortcutButtonEnabled(false);
}

bool PlayerPanel::HeroInCombat() const {
    const PlayerCharacter* hero = player.get();
    return hero && hero->IsCombating();
}

void PlayerPanel::OnChestButtonShow(const InterfaceEvent&) {
    if (!HeroInCombat()) SetOpenChestButtonEnabled(true);
}
void PlayerPanel::OnBiomeDoorButtonShow(const InterfaceEvent&) {
    if (!HeroInCombat()) SetBiomeDoorButtonEnabled(true);
}
void PlayerPanel::OnShortcutCharacterButtonShow(const InterfaceEvent&) {
    if (!HeroInCombat()) SetShortcutCharacterButtonEnabled(true);
}
void PlayerPanel::OnShortcutButtonShow(const InterfaceEvent&) {
    if (!HeroInCombat()) SetShortcutButtonEnabled(true);
}
