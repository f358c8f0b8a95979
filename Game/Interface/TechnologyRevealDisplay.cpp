/*
 * Keeps at most one model under this object, replacing the old one on each spawn.
 */
#include "Game/Interface/TechnologyRevealDisplay.h"

#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(TechnologyRevealDisplay, Engine::Behaviour, "TechnologyRevealDisplay")

void TechnologyRevealDisplay::SpawnRevealDisplayPrefab() {
    // Runs before the template check, so a spawn without a template still takes the old model
    // down.
    DestroyRevealDisplayPrefab();
    if (const Engine::GameObject* revealTemplate = revealObjectPrefab.get())
        revealObjectInstance = &Engine::Instantiate(*revealTemplate, &transform(), false);
}

void TechnologyRevealDisplay::DestroyRevealDisplayPrefab() {
    if (Engine::GameObject* instance = revealObjectInstance.get()) Engine::Destroy(instance);
    revealObjectInstance.Reset();
}
