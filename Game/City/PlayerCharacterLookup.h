#pragma once
// Finding the hero from the economy's side: the behaviour that implements IPlayerCharacter, on an object,
// among its parents, or anywhere in the scene.
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Game/City/IPlayerCharacter.h"

namespace PlayerCharacterLookup {

// The first behaviour of the object itself that is the hero, or null.
Engine::Behaviour* On(const Engine::GameObject& object);
// The hero on the object or on one of its parents, or null.
Engine::Behaviour* InParents(const Engine::GameObject& object);
// The first hero of the loaded scenes, or null.
Engine::Behaviour* InScene();
// The same, remembered once found; while there is none the scene is searched at most once a frame, however
// many pickups and nodes ask.
Engine::Behaviour* InSceneCached();

inline IPlayerCharacter* AsCharacter(Engine::Behaviour* behaviour) {
    return dynamic_cast<IPlayerCharacter*>(behaviour);
}

}  // namespace PlayerCharacterLookup
