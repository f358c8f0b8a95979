/*
 * Ties the inherited bubble to one shortcut character: his approach shows it and his leaving hides
 * it, from Awake until OnDestroy takes both handlers off again.
 */
#include "Game/Interface/ShortcutCostDisplay.h"

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(ShortcutCostDisplay, BubbleDisplay, "ShortcutCostDisplay")

void ShortcutCostDisplay::Awake() {
    if (ShortcutCharacter* character = shortcutCharacter.get()) {
        character->OnCharacterApproach.Add(Bubble(), &BubbleDisplay::Display);
        character->OnCharacterLeave.Add(Bubble(), &BubbleDisplay::Hide);
    }
}

void ShortcutCostDisplay::OnDestroy() {
    // The character may already be gone by now; then there is nothing to unsubscribe from.
    if (ShortcutCharacter* character = shortcutCharacter.get()) {
        character->OnCharacterApproach.Remove(Bubble(), &BubbleDisplay::Display);
        character->OnCharacterLeave.Remove(Bubble(), &BubbleDisplay::Hide);
    }
}
