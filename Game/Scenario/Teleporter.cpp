/*
 * Starts the pad's timeline for a free hero and moves him when the timeline signals
 * TeleportObject. The arrival effect follows from the base class's end signal, through OnArrived.
 */
#include "Game/Scenario/Teleporter.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Instantiate.h"
#include "Engine/Core/TypeRegistry.h"
#include "Game/Characters/PlayerCharacter.h"
#include "Game/Scenario/ScenarioAnalytics.h"

ENGINE_REGISTER_TYPE(Teleporter, TeleportPad, "Teleporter")

void Teleporter::OnTriggerEnter(Engine::Collider& other) {
    const PlayerCharacter* hero = AcceptHero(other);
    if (hero && IsFree(*hero)) PlayTimeline();
}

void Teleporter::TeleportObject() {
    PlayerCharacter* hero = player.get();
    if (!hero) return;
    if (const Engine::Transform* target = destination.get()) hero->Teleport(target->position());
    // Sent for a recorded hero even when no destination is set and he stays where he is.
    ScenarioAnalytics::Design("Teleporter:" + gameObject().name(), 0.f);
}

void Teleporter::OnArrived() {
    const Engine::ParticleSystem* prefab = prefabArrivalParticles.get();
    if (!prefab) return;
    Engine::ParticleSystem& particles = Engine::Instantiate(*prefab, &transform());
    Engine::Vector3 at = destination ? destination->position() : transform().position();
    // The height is dropped: a destination at (3, 2, 5) puts the particles at (3, 0, 5).
    at.y = 0.f;
    particles.transform().SetPosition(at);
    particles.Play(true);
}
