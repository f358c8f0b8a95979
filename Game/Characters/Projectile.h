#pragma once
// A shot that flies on the physics step with a slowly dipping nose, sticks into what it hits or vanishes,
// and damages the first character it hits once. Every projectile reports its outcome.
#include <string>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Physics/Collision.h"
#include "Engine/Physics/Rigidbody.h"

namespace Game {
class Character;
}

class Projectile : public Engine::Behaviour {
public:
    enum class CollisionType { Player = 0, Opponent = 1, Environment = 2, Destroy = 3 };
    BOOST_DESCRIBE_NESTED_ENUM(CollisionType, Player, Opponent, Environment, Destroy)

    struct ProjectileResolution {
        CollisionType collisionType = CollisionType::Destroy;
        const Engine::Collision* collision = nullptr;  // none for Destroy
    };

    static inline Engine::Event<const ProjectileResolution&> OnProjectileCollide;

    // Authored.
    float angularAcceleration = 1.f;  // degrees per second
    float maxTravelDistance = 25.f;
    float speed = 0.f;  // set by the firing weapon
    Engine::Ref<Engine::GameObject> hitFxPrefab;
    bool plantProjectile = false;
    std::string impactAudioEventId;
    float projectileForwardForce = 50.f;
    float projectileUpwardForce = 5.f;

    static constexpr float kPlantedLifetime = 2.f;

    float ProjectileForce() const { return projectileForwardForce; }
    void SetProjectileForce(float value) { projectileForwardForce = value; }
    float ProjectileDamage() const { return projectileDamage; }
    void SetProjectileDamage(float value) { projectileDamage = value; }
    bool IsCritical() const { return isCritical; }
    void SetIsCritical(bool value) { isCritical = value; }
    void SetFiringCharacter(Game::Character* character);
    float DistanceTraveled() const { return distanceTraveled; }
    bool Planted() const { return planted; }
    bool DealtDamage() const { return dealtDamage; }

    void PlantProjectile(Engine::Transform* parent);

protected:
    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    void Resolve(Engine::GameObject& hitObject, Engine::Rigidbody* hitBody,
                 const Engine::Collision* collision);
    // Once destroyed (at the end of this frame) its callbacks do nothing more.
    void DestroySelf(float delay = 0.f);

    float distanceTraveled = 0.f;
    float deltaAngle = 0.f;
    Engine::Quaternion startRotation;
    Engine::Vector3 startDirection;
    bool dealtDamage = false;
    bool planted = false;
    bool destroyed = false;
    Engine::Ref<Engine::Rigidbody> rb;
    float projectileDamage = 1.f;
    bool isCritical = false;
    Engine::Ref<Game::Character> firingCharacter;

    BOOST_DESCRIBE_CLASS(Projectile, (Engine::Behaviour),
                         (angularAcceleration, maxTravelDistance, speed, hitFxPrefab, plantProjectile,
                          impactAudioEventId, projectileForwardForce, projectileUpwardForce),
                         (), ())
};
