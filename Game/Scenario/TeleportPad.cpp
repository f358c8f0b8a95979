/*
 * Carries a hero between two linked pads as a timed sequence. A subclass's trigger entry goes
 * through AcceptHero and PlayTimeline; the timeline's signals then call BeginTeleportSequence and
 * EndTeleportSequence on the recorded hero. Begin has to come before End, since End undoes the
 * movement lock and the teleporting flag that Begin sets. Each pad reads its pair's teleporting
 * flag and clears its pair's canTeleport.
 */
#include "Game/Scenario/TeleportPad.h"

#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Layers.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Timeline/PlayableDirector.h"
#include "Game/Characters/PlayerCharacter.h"
#include "Game/Characters/PlayerController.h"

ENGINE_REGISTER_TYPE(TeleportPad, Engine::Behaviour, "TeleportPad")

void TeleportPad::Awake() {
    director = GetComponent<Engine::PlayableDirector>();
    canTeleport = true;
    teleporting = false;
}

PlayerCharacter* TeleportPad::HeroOf(const Engine::Collider& other) {
    return other.gameObject().GetComponent<PlayerCharacter>();
}

bool TeleportPad::IsFree(const PlayerCharacter& hero) {
    return !hero.IsBusy() && !hero.IsCombating();
}

PlayerCharacter* TeleportPad::AcceptHero(const Engine::Collider& other) {
    const TeleportPad* pair = Pair();
    // The refusal comes before the recording, so a refused entry leaves the previously recorded
    // hero in place.
    if ((pair && pair->teleporting) || !canTeleport) return nullptr;
    PlayerCharacter* hero = HeroOf(other);
    if (hero) player = hero;
    return hero;
}

bool TeleportPad::PlayTimeline() {
    Engine::PlayableDirector* sequence = director.get();
    if (!sequence) return false;
    // A timeline already running is not restarted but still counts as success.
    if (sequence->state() != Engine::PlayState::Playing) sequence->Play();
    return true;
}

void TeleportPad::OnTriggerExit(Engine::Collider& other) {
    if (HeroOf(other)) canTeleport = true;
}

PlayerCharacter* TeleportPad::SignalledHero() const {
    PlayerCharacter* hero = player.get();
    if (!hero) Engine::Console::LogError("Attempt to teleport player without its reference", this);
    return hero;
}

void TeleportPad::BeginTeleportSequence() {
    PlayerCharacter* hero = SignalledHero();
    if (!hero) return;
    // Arriving on the pair must not send the hero back: it accepts him again once he has left it.
    if (TeleportPad* pair = Pair()) pair->canTeleport = false;
    teleporting = true;
    if (PlayerController* controller = hero->Controller()) controller->DisableMove();
}

void TeleportPad::EndTeleportSequence() {
    PlayerCharacter* hero = SignalledHero();
    if (!hero) return;
    // A negative index means the layer name is unknown, and the hero then keeps his layer.
    if (const int layer = Engine::Layers::NameToLayer("Player"); layer >= 0)
        hero->gameObject().SetLayer(layer);
    if (PlayerController* controller = hero->Controller()) controller->EnableMove();
    hero->SetApplyGravity(true);
    // Cleared before OnArrived, so an override sees a pad that is no longer teleporting.
    teleporting = false;
    OnArrived();
}
