/*
 * Starts a counting routine when a tagged character enters, and stops the routines when a tagged
 * object leaves. Elapsed time is local to a routine, while the progress value and paused flag are
 * members that outside code can read.
 */
#include "Game/Characters/CharacterTriggerArea.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/Collider.h"
#include "Game/Characters/Character.h"

ENGINE_REGISTER_TYPE(CharacterTriggerArea, Engine::Behaviour, "CharacterTriggerArea")
ENGINE_REGISTER_TYPE(TriggerMultiple, Engine::Behaviour, "TriggerMultiple")

void CharacterTriggerArea::Start() {
    if (auto* volume = GetComponent<Engine::Collider>()) volume->isTrigger = true;
}

// Null covers both a wrong tag and a missing character component, so the caller needs a single
// test.
Game::Character* CharacterTriggerArea::TaggedCharacter(Engine::Collider& other) const {
    if (other.gameObject().tag() != triggerTag) return nullptr;
    return other.gameObject().GetComponent<Game::Character>();
}

void CharacterTriggerArea::OnTriggerEnter(Engine::Collider& other) {
    if (Game::Character* character = TaggedCharacter(other)) StartRoutine(Count(character));
}

void CharacterTriggerArea::OnTriggerExit(Engine::Collider& other) {
    if (other.gameObject().tag() != triggerTag) return;
    StopAllRoutines();
    if (auto* character = other.gameObject().GetComponent<Game::Character>()) OnExit.Raise(*character);
}

// Takes the routine's own counter by reference and clears it: a pause at 0.6 of 1 second starts
// again from 0.
void CharacterTriggerArea::Pause(Game::Character& character, float& elapsed) {
    elapsed = 0.f;
    counterPaused = true;
    OnTriggerCounterPaused.Raise(character);
}

// The Ref is copied into the routine, and the loops test it again after each wait because the
// character may be destroyed between frames.
Engine::Routine CharacterTriggerArea::Count(Engine::Ref<Game::Character> character) {
    while (character && (character->IsCombating() || character->IsMoving())) co_await Engine::NextFrame{};
    float elapsed = 0.f;
    // Starting as paused makes the first frame standing still raise OnTriggerCounterStart.
    counterPaused = true;
    while (character) {
        // Tested before time is added, so completion comes one frame after the count is full: at
        // 0.25 seconds a frame and a validation time of 1, four steps fill it and the next frame
        // raises the event. A validation time of 0 finishes here, before the division below.
        if (elapsed >= validationTime) {
            OnTriggered.Raise(*character);
            currentValidationValue = 0.f;
            co_return;
        }
        // A paused count stands still: the time spent moving or fighting does not count towards it.
        if (!counterPaused || triggerMovingObject) elapsed += Engine::Time::deltaTime();
        currentValidationValue = elapsed / validationTime;
        if (character->IsCombating() && !counterPaused) Pause(*character, elapsed);
        if (!triggerMovingObject) {
            if (character->IsMoving() && !counterPaused) {
                Pause(*character, elapsed);
            } else if (!character->IsMoving() && counterPaused) {
                counterPaused = false;
                OnTriggerCounterStart.Raise(*character);
            }
        }
        co_await Engine::NextFrame{};
    }
}
