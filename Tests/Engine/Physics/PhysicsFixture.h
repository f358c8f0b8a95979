/*
 * Builds scenes for the physics tests: At makes a placed object, Box and Ball add a collider to
 * one, and Body turns a static collider into a simulated one by adding a Rigidbody to the same
 * object. The simulation advances when FixedSteps runs frames. A PhysicsJournal attached through
 * Journal writes its enter and exit callbacks to a static list shared by all journals, while
 * contact records and stay counts belong to the single journal.
 */
#pragma once
// A test world with helpers that build colliders and bodies, and a behaviour that writes every physics
// callback it receives into one shared journal, so tests can check contents and order.
#include <string>
#include <vector>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Physics/Collision.h"
#include "Engine/Physics/MeshCollider.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Physics/SphereCollider.h"
#include "Tests/Testing/World.h"

namespace Engine::Testing {

// Copy of one collision callback's record, kept after the callback returns.
struct CollisionRecord {
    std::string other;
    // A plain pointer that the record does not keep alive, so use it only while that body exists.
    Rigidbody* otherBody = nullptr;
    std::vector<ContactPoint> contacts;
    Vector3 relativeVelocity;
};

class PhysicsJournal : public Behaviour {
public:
    static inline std::vector<std::string> lines;
    // Holds both enter and exit records in arrival order, so a completed touch adds two entries;
    // trigger callbacks add none.
    std::vector<CollisionRecord> collisions;

    void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other); }
    void OnTriggerStay(Collider& other) override {
        ++stays;
        (void)other;
    }
    void OnTriggerExit(Collider& other) override { Note("TriggerExit", other); }
    void OnCollisionEnter(const Collision& c) override { Note("CollisionEnter", *c.collider(), &c); }
    void OnCollisionStay(const Collision&) override { ++stays; }
    void OnCollisionExit(const Collision& c) override { Note("CollisionExit", *c.collider(), &c); }

    int stays = 0;

private:
    void Note(const char* what, Collider& other, const Collision* c = nullptr) {
        // A line reads receiver, event, other, as in "Ball CollisionEnter Right".
        lines.push_back(gameObject().name() + " " + what + " " + other.gameObject().name());
        if (!c) return;
        CollisionRecord r{other.gameObject().name(), c->rigidbody(), {}, c->relativeVelocity()};
        c->GetContacts(r.contacts);
        collisions.push_back(r);
    }
};

class PhysicsWorldTest : public World {
protected:
    void SetUp() override {
        World::SetUp();
        // The list is static and would otherwise carry lines over from the previous test in the
        // same process.
        PhysicsJournal::lines.clear();
    }

    GameObject& At(const std::string& name, Vector3 position) {
        GameObject& go = Make(name);
        go.transform().SetPosition(position);
        return go;
    }
    BoxCollider& Box(const std::string& name, Vector3 position, Vector3 size = Vector3::one(),
                     bool trigger = false) {
        auto& box = At(name, position).AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        return box;
    }
    SphereCollider& Ball(const std::string& name, Vector3 position, float radius = 0.5f,
                         bool trigger = false) {
        auto& ball = At(name, position).AddComponent<SphereCollider>();
        ball.SetRadius(radius);
        ball.SetIsTrigger(trigger);
        return ball;
    }
    Rigidbody& Body(Collider& collider, float mass = 1.f) {
        auto& body = collider.gameObject().AddComponent<Rigidbody>();
        body.SetMass(mass);
        return body;
    }
    // Attach it before the steps of interest; it sees only callbacks that arrive afterwards.
    PhysicsJournal& Journal(Component& on) { return on.gameObject().AddComponent<PhysicsJournal>(); }
    static const std::vector<std::string>& lines() { return PhysicsJournal::lines; }
    // Whole fixed steps of 0.02 s, one frame each.
    void FixedSteps(int steps) { Step(steps, Time::fixedDeltaTime()); }
};

}  // namespace Engine::Testing
