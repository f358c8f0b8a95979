/*
 * Turns calls on the component into changes to a Bullet body that the physics world owns. Setters
 * store their value in a field or the transform, then Changed has the world apply it, provided a
 * record exists. Velocity, force and sleep calls look the body up each time and write to it
 * directly, so they have no effect while there is none. Those that push or stop the body also do
 * nothing while `isKinematic` is set. MovePosition and MoveRotation are queued for the next step
 * instead.
 */
#include "Engine/Physics/Rigidbody.h"

#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/BulletMath.h"
#include "Engine/Physics/PhysicsWorld.h"

ENGINE_REGISTER_TYPE(Engine::Rigidbody, Engine::Component, "Engine.Rigidbody")

namespace Engine {
namespace {

using detail::ToBullet;
using detail::ToEngine;

// The world-space inertia tensor applied to `v`; axes the body may not turn about count as zero.
btVector3 InertiaTimes(const btRigidBody& body, const btVector3& v) {
    const btMatrix3x3 basis = body.getWorldTransform().getBasis();
    const btVector3 inverse = body.getInvInertiaDiagLocal();
    // A vector on the left multiplies by the transpose, which for a rotation is its inverse.
    const btVector3 local = v * basis;  // into body space
    const btVector3 scaled(inverse.x() > 0 ? local.x() / inverse.x() : 0.f,
                           inverse.y() > 0 ? local.y() / inverse.y() : 0.f,
                           inverse.z() > 0 ? local.z() / inverse.z() : 0.f);
    return basis * scaled;
}

}  // namespace

Rigidbody::~Rigidbody() {
    // The world's record points back at this component, so it must not outlive it.
    if (record) PhysicsWorld::Instance().Remove(*this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Instance().Add(*this);
}
void Rigidbody::OnDisable() {
    PhysicsWorld::Instance().Remove(*this);
}

// Without a record the new value just stays in its field.
void Rigidbody::Changed() {
    if (record) PhysicsWorld::Instance().Sync(*this);
}

void Rigidbody::SetMass(float value) {
    mass = value;
    Changed();
}
void Rigidbody::SetDrag(float value) {
    drag = value;
    Changed();
}
void Rigidbody::SetAngularDrag(float value) {
    angularDrag = value;
    Changed();
}
void Rigidbody::SetUseGravity(bool value) {
    useGravity = value;
    Changed();
}
void Rigidbody::SetIsKinematic(bool value) {
    isKinematic = value;
    Changed();
}
void Rigidbody::SetConstraints(RigidbodyConstraints value) {
    constraints = value;
    Changed();
}

Vector3 Rigidbody::velocity() const {
    const btRigidBody* body = PhysicsWorld::Instance().BulletBody(*this);
    return body ? ToEngine(body->getLinearVelocity()) : Vector3::zero();
}

// Dropped, not remembered, when there is no body yet.
void Rigidbody::SetVelocity(Vector3 value) {
    btRigidBody* body = PhysicsWorld::Instance().BulletBody(*this);
    if (!body || isKinematic) return;
    body->setLinearVelocity(ToBullet(value));
    // Writing a velocity does not wake a sleeping Bullet body, so it is activated explicitly.
    body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    const btRigidBody* body = PhysicsWorld::Instance().BulletBody(*this);
    return body ? ToEngine(body->getAngularVelocity()) : Vector3::zero();
}

void Rigidbody::SetAngularVelocity(Vector3 value) {
    btRigidBody* body = PhysicsWorld::Instance().BulletBody(*this);
    if (!body || isKinematic) return;
    body->setAngularVelocity(ToBullet(value));
    body->activate(true);
}

// Reads the simulated pose, which can differ from a transform moved by hand until the two are
// synced.
Vector3 Rigidbody::position() const {
    const btRigidBody* body = PhysicsWorld::Instance().BulletBody(*this);
    return body ? ToEngine(body->getWorldTransform().getOrigin()) : transform().position();
}

void Rigidbody::SetPosition(Vector3 value) {
    // The transform has to be written first, since the sync takes the body's pose from it.
    transform().SetPosition(value);
    Changed();
}

Quaternion Rigidbody::rotation() const {
    const btRigidBody* body = PhysicsWorld::Instance().BulletBody(*this);
    return body ? ToEngine(body->getWorldTransform().getRotation()) : transform().rotation();
}

void Rigidbody::SetRotation(Quaternion value) {
    transform().SetRotation(value);
    Changed();
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    btRigidBody* body = PhysicsWorld::Instance().BulletBody(*this);
    if (!body || isKinematic) return;
    const btVector3 f = ToBullet(force);
    switch (mode) {
        case ForceMode::Force:
            body->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by mass when it integrates, so this cancels it: at mass 2, an
            // acceleration of 3 becomes a force of 6.
            body->applyCentralForce(f * mass);
            break;
        case ForceMode::Impulse:
            body->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // Bullet's force and impulse calls apply the linear factor themselves; a direct
            // velocity write must do so here, or locked axes would move.
            body->setLinearVelocity(body->getLinearVelocity() + f * body->getLinearFactor());
            break;
    }
    body->activate(true);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 point, ForceMode mode) {
    btRigidBody* body = PhysicsWorld::Instance().BulletBody(*this);
    if (!body || isKinematic) return;
    const btVector3 f = ToBullet(force);
    // Bullet expects the point relative to the centre of mass, in world axes.
    const btVector3 arm = ToBullet(point) - body->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            body->applyForce(f, arm);
            break;
        case ForceMode::Acceleration:
            body->applyForce(f * mass, arm);
            break;
        case ForceMode::Impulse:
            body->applyImpulse(f, arm);
            break;
        case ForceMode::VelocityChange:
            // Goes through an impulse so the offset also spins the body. At mass 2, a change of 3
            // is an impulse of 6; the spin still depends on the inertia.
            body->applyImpulse(f * mass, arm);
            break;
    }
    body->activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    btRigidBody* body = PhysicsWorld::Instance().BulletBody(*this);
    if (!body || isKinematic) return;
    const btVector3 t = ToBullet(torque);
    switch (mode) {
        case ForceMode::Force:
            body->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Unlike mass, inertia differs by axis and turns with the body, so a plain factor
            // would not do.
            body->applyTorque(InertiaTimes(*body, t));
            break;
        case ForceMode::Impulse:
            body->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            body->setAngularVelocity(body->getAngularVelocity() + t * body->getAngularFactor());
            break;
    }
    body->activate(true);
}

void Rigidbody::MovePosition(Vector3 target) {
    // The pointer is to a parameter and is valid only during this call; null marks the half left
    // alone.
    PhysicsWorld::Instance().QueueMove(*this, &target, nullptr);
}
void Rigidbody::MoveRotation(Quaternion target) {
    PhysicsWorld::Instance().QueueMove(*this, nullptr, &target);
}

void Rigidbody::Sleep() {
    if (btRigidBody* body = PhysicsWorld::Instance().BulletBody(*this); body && !isKinematic) {
        // Velocities are cleared so that the body does not resume its old motion on waking.
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        // Forced, because the ordinary setter is ignored on a body whose deactivation is disabled.
        body->forceActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    if (btRigidBody* body = PhysicsWorld::Instance().BulletBody(*this)) body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    const btRigidBody* body = PhysicsWorld::Instance().BulletBody(*this);
    // A body that is merely about to fall asleep still counts as awake.
    return body && body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace Engine
