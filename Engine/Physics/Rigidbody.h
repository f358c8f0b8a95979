#pragma once
// A body the simulation moves: its colliders (on its object and below) make up its shape. After each
// physics step the transform follows the body; moving the transform by hand teleports it.
#include "Engine/Core/Component.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Physics/PhysicsTypes.h"

namespace Engine {

namespace detail {
struct BodyRecord;
}

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    // Authored; the setters apply at once, direct writes at the next physics step.
    float mass = 1.f;
    float drag = 0.f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    void SetMass(float value);
    void SetDrag(float value);
    void SetAngularDrag(float value);
    void SetUseGravity(bool value);
    void SetIsKinematic(bool value);
    void SetConstraints(RigidbodyConstraints value);

    Vector3 velocity() const;
    void SetVelocity(Vector3 value);
    Vector3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(Vector3 value);
    Vector3 position() const;
    void SetPosition(Vector3 value);  // teleports
    Quaternion rotation() const;
    void SetRotation(Quaternion value);  // teleports

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    // Kinematic bodies travel to the target during the next step, pushing what they meet;
    // dynamic bodies are placed there.
    void MovePosition(Vector3 target);
    void MoveRotation(Quaternion target);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    detail::BodyRecord* record = nullptr;
    void Changed();

    BOOST_DESCRIBE_CLASS(Rigidbody, (Component),
                         (mass, drag, angularDrag, useGravity, isKinematic, constraints), (), ())
};

}  // namespace Engine
