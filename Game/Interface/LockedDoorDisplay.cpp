/*
 * Connects two door events to the bubble: approaching without the key displays it, leaving hides
 * it. Both subscriptions are undone in OnDestroy with the same receiver and method pairs.
 */
#include "Game/Interface/LockedDoorDisplay.h"

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(LockedDoorDisplay, BubbleDisplay, "LockedDoorDisplay")

void LockedDoorDisplay::Start() {
    if (BiomeDoor* biomeDoor = door.get()) {
        biomeDoor->OnPlayerApproachWithoutKey.Add(this, &LockedDoorDisplay::OnApproachWithoutKey);
        // Hide is named through BubbleDisplay, so Bubble() supplies this object as that base type.
        biomeDoor->OnPlayerLeaveWithoutKey.Add(Bubble(), &BubbleDisplay::Hide);
    }
    if (Engine::CanvasGroup* group = alphaCanvasGroup.get()) group->alpha = 0.f;
}

void LockedDoorDisplay::OnDestroy() {
    if (BiomeDoor* biomeDoor = door.get()) {
        biomeDoor->OnPlayerApproachWithoutKey.Remove(this, &LockedDoorDisplay::OnApproachWithoutKey);
        biomeDoor->OnPlayerLeaveWithoutKey.Remove(Bubble(), &BubbleDisplay::Hide);
    }
}

void LockedDoorDisplay::OnApproachWithoutKey() {
    Display();
    SetKeyIcon();
}
