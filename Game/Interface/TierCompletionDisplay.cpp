/*
 * Opens the bubble with a fresh building count when a next-tier sign post reports an approach, and
 * hides it on leaving. The handlers are on from Awake to OnDestroy, but the city that gives the
 * count is looked up later, in Start; until then an approach shows the label's text unchanged.
 */
#include "Game/Interface/TierCompletionDisplay.h"

#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(TierCompletionDisplay, BubbleDisplay, "TierCompletionDisplay")

void TierCompletionDisplay::Awake() {
    NextTierSignPost::OnCharacterApproach.Add(this, &TierCompletionDisplay::ShowDisplay);
    NextTierSignPost::OnCharacterLeave.Add(this, &TierCompletionDisplay::HideDisplay);
}

void TierCompletionDisplay::OnDestroy() {
    // The events are static and outlive this object, so handlers left on them would be called on a
    // destroyed display.
    NextTierSignPost::OnCharacterApproach.Remove(this, &TierCompletionDisplay::ShowDisplay);
    NextTierSignPost::OnCharacterLeave.Remove(this, &TierCompletionDisplay::HideDisplay);
}

void TierCompletionDisplay::Initialize() {
    playerCity = Engine::FindObjectOfType<PlayerCity>();
    if (!playerCity) {
        Engine::Console::LogError("Player city not found", this);
        gameObject().SetActive(false);
        return;
    }
    playerController = Engine::FindObjectOfType<PlayerController>();
    if (!playerController) {
        Engine::Console::LogError("Player controller not found", this);
        gameObject().SetActive(false);
    }
}

void TierCompletionDisplay::ShowDisplay(NextTierSignPost&) {
    UpdateTextDisplay();
    Display();
}

void TierCompletionDisplay::HideDisplay(NextTierSignPost&) {
    Hide();
}

void TierCompletionDisplay::UpdateTextDisplay() {
    const PlayerCity* city = playerCity.get();
    Engine::UIText* label = textLabel.get();
    if (!city || !label) return;
    // With 3 buildings to go, the default pieces give "Build <b>3</b> more building to unlock !".
    label->text = textBegining + std::to_string(city->GetBuildingCountToNextTier()) + textEnding;
}
