/*
 * Switches every listed key on or off by exact name match, so an unknown name hides them all.
 */
#include "Game/Interface/KeyRevealDisplay.h"

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(KeyRevealDisplay, Engine::Behaviour, "KeyRevealDisplay")

void KeyRevealDisplay::SetKeyRevealDisplay(const std::string& unlockName) {
    for (const KeyReveal& entry : keys)
        if (Engine::GameObject* key = entry.key.get()) key->SetActive(entry.unlockName == unlockName);
}
