#pragma once
// Joints tie the rigid body on their object to `connectedBody` (to the world when it was never set; a
// connected body that is destroyed leaves the joint idle).
// The anchor is in the object's local space; the connected side is taken from where the bodies stand
// when the joint is built. A joint always goes before the bodies it ties.
#include <memory>

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Vector3.h"

class btRigidBody;
class btTypedConstraint;
class btTransform;

namespace Engine {

class Rigidbody;

namespace detail {
struct JointRecord;
}

class Joint : public Component {
public:
    ~Joint() override;

    Ref<Rigidbody> connectedBody;      // authored
    Vector3 anchor = Vector3::zero();  // authored
    Vector3 axis = Vector3::right();   // authored
    bool enableCollision = false;      // authored: whether the two bodies still collide

    void SetConnectedBody(Rigidbody* value);

    // Engine-internal: the joint frame's second axis (the first is `axis`), and the Bullet constraint
    // between the two bodies with that frame given in each body's space.
    virtual Vector3 frameSecondaryAxis() const { return Vector3::up(); }
    virtual std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& own, btRigidBody& other,
                                                                const btTransform& frameInOwn,
                                                                const btTransform& frameInOther) const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    detail::JointRecord* record = nullptr;

    BOOST_DESCRIBE_CLASS(Joint, (Component), (connectedBody, anchor, axis, enableCollision), (), ())
};

// Holds the two bodies together at the anchor and lets them turn within a twist range about `axis` and
// a cone about `swingAxis` and the third axis (limits in degrees).
class CharacterJoint : public Joint {
public:
    Vector3 swingAxis = Vector3::up();  // authored
    float lowTwistLimit = -20.f;        // authored
    float highTwistLimit = 70.f;        // authored
    float swing1Limit = 40.f;           // authored
    float swing2Limit = 40.f;           // authored

    Vector3 frameSecondaryAxis() const override { return swingAxis; }
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& own, btRigidBody& other,
                                                        const btTransform& frameInOwn,
                                                        const btTransform& frameInOther) const override;

private:
    BOOST_DESCRIBE_CLASS(CharacterJoint, (Joint),
                         (swingAxis, lowTwistLimit, highTwistLimit, swing1Limit, swing2Limit), (), ())
};

// Keeps the two bodies in their relative pose.
class FixedJoint : public Joint {
public:
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& own, btRigidBody& other,
                                                        const btTransform& frameInOwn,
                                                        const btTransform& frameInOther) const override;

private:
    BOOST_DESCRIBE_CLASS(FixedJoint, (Joint), (), (), ())
};

}  // namespace Engine
