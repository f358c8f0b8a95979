/*
 * Turns trigger contacts into two static events, so one subscription hears every sign and learns
 * from the argument which one it was. Both directions pass the same hero test first.
 */
#include "Game/City/NextTierSignPost.h"

#include <vector>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/Collider.h"
#include "Game/City/IPlayerCharacter.h"

ENGINE_REGISTER_TYPE(NextTierSignPost, Engine::Behaviour, "NextTierSignPost")

namespace {

// Only the hero's own object counts; opponents and pickups pass by unheard.
bool CarriesHero(const Engine::Collider& other) {
    std::vector<Engine::Behaviour*> behaviours;
    other.gameObject().GetComponents(behaviours);
    // The hero is known only by an interface, so each behaviour on the object is tried.
    for (Engine::Behaviour* behaviour : behaviours)
        if (dynamic_cast<IPlayerCharacter*>(behaviour)) return true;
    return false;
}

}  // namespace

void NextTierSignPost::OnTriggerEnter(Engine::Collider& other) {
    if (CarriesHero(other)) OnCharacterApproach.Raise(*this);
}

void NextTierSignPost::OnTriggerExit(Engine::Collider& other) {
    if (CarriesHero(other)) OnCharacterLeave.Raise(*this);
}
