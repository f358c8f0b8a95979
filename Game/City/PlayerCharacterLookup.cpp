/*
 * Recognises the hero by casting behaviours to IPlayerCharacter, so no concrete hero class is
 * named. InParents applies On to each object up the parent chain, and InSceneCached puts a stored
 * reference and a frame stamp in front of InScene.
 */
#include "Game/City/PlayerCharacterLookup.h"

#include <memory>

#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"

namespace PlayerCharacterLookup {

Engine::Behaviour* On(const Engine::GameObject& object) {
    for (const std::unique_ptr<Engine::Component>& component : object.components())
        if (auto* behaviour = dynamic_cast<Engine::Behaviour*>(component.get());
            behaviour && dynamic_cast<IPlayerCharacter*>(behaviour))
            return behaviour;
    return nullptr;
}

Engine::Behaviour* InParents(const Engine::GameObject& object) {
    for (const Engine::GameObject* at = &object; at; at = at->parentObject())
        if (Engine::Behaviour* hero = On(*at)) return hero;
    return nullptr;
}

Engine::Behaviour* InScene() {
    for (Engine::Behaviour* behaviour : Engine::FindObjectsOfType<Engine::Behaviour>())
        if (dynamic_cast<IPlayerCharacter*>(behaviour)) return behaviour;
    return nullptr;
}

Engine::Behaviour* InSceneCached() {
    static Engine::Ref<Engine::Behaviour> found;
    static int searchFrame = -1;
    if (Engine::Behaviour* hero = found.get()) return hero;
    if (searchFrame == Engine::Time::frameCount()) return nullptr;
    // Stamped before the search, so a failed search also blocks repeats in this frame. A hero who
    // appears later in the same frame is found on the next one.
    searchFrame = Engine::Time::frameCount();
    found = InScene();
    return found.get();
}

}  // namespace PlayerCharacterLookup
