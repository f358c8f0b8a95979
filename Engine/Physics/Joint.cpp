/*
 * Puts joints into the physics world while they are enabled and builds the Bullet constraint for
 * each kind. The world calls CreateConstraint with the joint frame given in both bodies' spaces,
 * so the code here only has to turn the authored limits into Bullet's. `record` is set while the
 * world holds the joint and decides whether a change or the destructor has to reach it.
 */
#include "Engine/Physics/Joint.h"

#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>

#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/Rigidbody.h"

ENGINE_REGISTER_TYPE(Engine::Joint, Engine::Component, "Engine.Joint")
ENGINE_REGISTER_TYPE(Engine::CharacterJoint, Engine::Joint, "Engine.CharacterJoint")
ENGINE_REGISTER_TYPE(Engine::FixedJoint, Engine::Joint, "Engine.FixedJoint")

namespace Engine {

Joint::~Joint() {
    if (record) PhysicsWorld::Instance().Remove(*this);
}

void Joint::OnEnable() {
    PhysicsWorld::Instance().Add(*this);
}
void Joint::OnDisable() {
    PhysicsWorld::Instance().Remove(*this);
}

// Outside the world only the field changes; a joint already in it is synced at once.
void Joint::SetConnectedBody(Rigidbody* value) {
    connectedBody = value;
    if (record) PhysicsWorld::Instance().Sync(*this);
}

std::unique_ptr<btTypedConstraint> CharacterJoint::CreateConstraint(btRigidBody& own, btRigidBody& other,
                                                                    const btTransform& frameInOwn,
                                                                    const btTransform& frameInOther) const {
    // Bullet's twist range is symmetric: turn our frame to the middle of [low, high] and use half the span.
    const float low = std::min(lowTwistLimit, highTwistLimit);
    // Sorting the limits first lets them be authored in either order.
    const float high = std::max(lowTwistLimit, highTwistLimit);
    const float middle = (low + high) * 0.5f * Mathf::Deg2Rad;
    const float twist = (high - low) * 0.5f * Mathf::Deg2Rad;
    btTransform centred = frameInOwn;
    // With limits of -20 and 70 the middle is 25 and the half span 45, so our frame turns 25
    // degrees about its x axis and the twist may go 45 either way. The other body's frame stays as
    // given.
    centred.setBasis(frameInOwn.getBasis() * btMatrix3x3(btQuaternion(btVector3(1, 0, 0), middle)));
    auto joint = std::make_unique<btConeTwistConstraint>(own, other, centred, frameInOther);
    // Swing 1 turns about the frame's z (our swing axis), swing 2 about its y.
    joint->setLimit(std::abs(swing1Limit) * Mathf::Deg2Rad, std::abs(swing2Limit) * Mathf::Deg2Rad, twist);
    return joint;
}

std::unique_ptr<btTypedConstraint> FixedJoint::CreateConstraint(btRigidBody& own, btRigidBody& other,
                                                                const btTransform& frameInOwn,
                                                                const btTransform& frameInOther) const {
    return std::make_unique<btFixedConstraint>(own, other, frameInOwn, frameInOther);
}

}  // namespace Engine
