/*
 * Flies a shot on the physics step along its nose, which dips a little more each step, until it
 * passes its range or hits something. Both kinds of contact end in Resolve, which plants or
 * destroys the shot, hurts the victim, pushes it if dead and raises the outcome. The planted,
 * destroyed and dealtDamage flags tie these steps together, so that flight stops and damage lands
 * once.
 */
#include "Game/Characters/Projectile.h"

#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/Collider.h"
#include "Game/Characters/Character.h"
#include "Game/Characters/NavMeshCharacter.h"
#include "Game/Characters/PlayerCharacter.h"
#include "Z_External/QuorvelFramework/Audio/AudioManager.h"

ENGINE_REGISTER_TYPE(Projectile, Engine::Behaviour, "Projectile")

void Projectile::Awake() {
    rb = GetComponent<Engine::Rigidbody>();
    startRotation = transform().rotation();
    // Kept from the moment of launch, because the nose dips later and a push on a dead victim
    // should follow the original aim.
    startDirection = transform().forward();
}

void Projectile::DestroySelf(float delay) {
    // Set only for an immediate end. A planted shot waits out its lifetime with this flag clear,
    // and it is planted that stops its flight.
    if (delay <= 0.f) destroyed = true;
    Engine::Destroy(gameObject(), delay);
}

void Projectile::FixedUpdate() {
    if (planted || destroyed) return;
    const float dt = Engine::Time::fixedDeltaTime();
    // Uses the direction from before this step's turn. At speed 20 and a step of 0.02 s this is
    // 0.4 units, so a range of 25 is passed on the 63rd step, at 25.2.
    const Engine::Vector3 step = transform().forward() * (speed * dt);
    distanceTraveled += step.magnitude();
    deltaAngle += angularAcceleration * dt;
    if (distanceTraveled > maxTravelDistance) {
        OnProjectileCollide.Raise(ProjectileResolution{CollisionType::Destroy, nullptr});
        DestroySelf();
    }
    // Turned about its own right axis: the nose dips more and more.
    const Engine::Quaternion rotation =
        startRotation * Engine::Quaternion::AngleAxis(deltaAngle, Engine::Vector3::right());
    const Engine::Vector3 position = transform().position() + step;
    if (Engine::Rigidbody* body = rb.get(); body && !planted) {
        body->MoveRotation(rotation);
        body->MovePosition(position);
    } else {
        transform().SetPositionAndRotation(position, rotation);
    }
}

void Projectile::OnCollisionEnter(const Engine::Collision& collision) {
    if (Engine::GameObject* hit = collision.gameObject()) Resolve(*hit, collision.rigidbody(), &collision);
}

void Projectile::OnTriggerEnter(Engine::Collider& other) {
    if (other.isTrigger) return;  // zones and reaches are not obstacles
    Resolve(other.gameObject(), other.attachedRigidbody(), nullptr);
}

void Projectile::PlantProjectile(Engine::Transform* parent) {
    if (!plantProjectile) {
        DestroySelf();
        return;
    }
    // The collider goes off and the body turns kinematic before the shot is attached, so physics
    // no longer moves it apart from its new parent.
    if (auto* collider = GetComponentInChildren<Engine::Collider>(true)) collider->SetEnabled(false);
    if (Engine::Rigidbody* body = rb.get()) body->SetIsKinematic(true);
    planted = true;
    transform().SetParent(parent, true);
    DestroySelf(kPlantedLifetime);
}

void Projectile::Resolve(Engine::GameObject& hitObject, Engine::Rigidbody* hitBody,
                         const Engine::Collision* collision) {
    // Checked only on entry: a shot that does not plant is marked destroyed by PlantProjectile
    // just below, yet must still deal its damage and report.
    if (destroyed) return;
    Game::Character* victim = hitObject.GetComponentInParent<Game::Character>();
    const bool wasPlanted = planted;
    if (!wasPlanted) PlantProjectile(&hitObject.transform());
    CollisionType type = CollisionType::Environment;
    if (victim) {
        if (dealtDamage) return;
        if (!impactAudioEventId.empty())
            Quorvel::Audio::AudioManager::PlayAudioEvent(impactAudioEventId, transform().position());
        if (Engine::GameObject* fx = hitFxPrefab.get()) fx->SetActive(true);
        victim->TakeDamage(Damage(projectileDamage, firingCharacter.get(), isCritical));
        dealtDamage = true;
        // Asked after the damage, so the killing shot itself gives the push. A level launch along
        // (0.6, 0, 0.8) with forces 50 and 5 adds a velocity of (30, 5, 40), whatever the victim's
        // mass.
        if (victim->IsDead() && hitBody) {
            Engine::Vector3 flat{startDirection.x, 0.f, startDirection.z};
            hitBody->AddForce(
                flat.normalized() * projectileForwardForce + Engine::Vector3::up() * projectileUpwardForce,
                Engine::ForceMode::VelocityChange);
        }
        if (dynamic_cast<PlayerCharacter*>(victim))
            type = CollisionType::Player;
        else if (dynamic_cast<NavMeshCharacter*>(victim))  // the opponents walk on the navigation mesh
            type = CollisionType::Opponent;
    }
    OnProjectileCollide.Raise(ProjectileResolution{type, collision});
}

void Projectile::SetFiringCharacter(Game::Character* character) {
    firingCharacter = character;
}
