/*
 * Moves an upright capsule through the physics world by sweeping it, outside Bullet's own
 * simulation step. Move brings the physics record up to date, then lets a Mover push the capsule
 * out of overlaps, raise it, slide it sideways and lower it. When stepping it may try twice from
 * the same start, first with a step up and then flat. The result goes back to the transform and
 * the record, and only then are the collected hits reported. The flags kept from one Move decide
 * whether the next one may step.
 */
#include "Engine/Physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Layers.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Physics/BulletMath.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/ShapeMath.h"

ENGINE_REGISTER_TYPE(Engine::CharacterController, Engine::Collider, "Engine.CharacterController")

namespace Engine {
namespace {

using detail::ToBullet;
using detail::ToEngine;

constexpr float kContactOffset = 0.001f;  // sweeps stop this short, so the next one starts clear
// Bounds the loops of Depenetrate, Slide and Descend; motion still left after that many sweeps is
// dropped.
constexpr int kPassIterations = 4;
// Compared with squared lengths, so it stands for a length of 0.00001.
constexpr float kTiny = 1e-10f;

// What the capsule may run into: solid colliders of layers its own layer collides with.
bool Blocks(const btCollisionObject* object, const btCollisionObject* self, int layer) {
    if (object == self) return false;
    const detail::ObjectInfo* info = PhysicsWorld::InfoOf(object);
    // The test is made from the mover's side: its layer's mask must include the other object's
    // layer bits. Objects without an ObjectInfo never block.
    return info && !info->trigger && (Layers::CollisionMask(layer) & info->layerBits);
}

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, const btCollisionObject* self, int layer)
        : ClosestConvexResultCallback(from, to),
          self(self),
          layer(layer),
          direction((to - from).normalized()) {}

    // Replaces Bullet's own group and mask test, so Blocks alone decides what is swept against.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self, layer);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const btVector3 normal =
            normalInWorldSpace
                ? result.m_hitNormalLocal
                : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // Returning the current closest fraction leaves the search range as it was, so a surface
        // further on can still be found. Without this, a capsule touching a wall could not move
        // off it.
        if (normal.dot(direction) >= 0.f) return m_closestHitFraction;  // already moving away from it
        // Each accepted hit overwrites these, so they end up describing the same hit as the base
        // class keeps. Record needs them to find the collider behind the object.
        part = result.m_localShapeInfo ? result.m_localShapeInfo->m_shapePart : -1;
        child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    const btCollisionObject* self;
    int layer;
    btVector3 direction;
    int part = -1;
    int child = -1;
};

struct ProbeCallback : btCollisionWorld::ClosestRayResultCallback {
    ProbeCallback(const btVector3& from, const btVector3& to, const btCollisionObject* self, int layer)
        : ClosestRayResultCallback(from, to), self(self), layer(layer) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self, layer);
    }
    const btCollisionObject* self;
    int layer;
};

struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    PenetrationCallback(const btCollisionObject* probe, const btCollisionObject* self, int layer)
        : probe(probe), self(self), layer(layer) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self, layer);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float depth = -point.getDistance();
        // Touching or barely overlapping contacts add nothing, which lets Depenetrate finish
        // early.
        if (depth <= 1e-4f) return 0.f;
        // The push must lead out of the obstacle, so the normal is flipped when the probe is not
        // the first object of the pair.
        const btVector3 normal =
            a->getCollisionObject() == probe ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        // Contacts add up, so a capsule in a corner is pushed away from both walls at once.
        push += normal * depth;
        return 0.f;
    }

    const btCollisionObject* probe;
    const btCollisionObject* self;
    int layer;
    btVector3 push{0, 0, 0};
};

// One Move: an up pass (the step), a sliding side pass and a down pass, all as sweeps of the capsule
// grown by the skin width.
class Mover {
public:
    // Lives for one attempt and owns none of what it refers to. A surface is walkable when its
    // normal's y reaches the cosine of the slope limit, less a small tolerance: for 45 degrees
    // that is about 0.707.
    Mover(btCollisionWorld& world, const btCollisionObject* self, int layer, btConvexShape& shape,
          float slopeLimit, std::vector<ControllerColliderHit>& hits, CharacterController& controller)
        : world(world),
          self(self),
          layer(layer),
          shape(shape),
          minWalkableY(std::cos(std::clamp(slopeLimit, 0.f, 90.f) * Mathf::Deg2Rad) - 1e-4f),
          hits(hits),
          controller(controller) {}

    // Gathered over all passes of the attempt, so one Move can report several sides.
    CollisionFlags flags = CollisionFlags::None;
    float landingHeight = 0.f;  // where the down pass found ground

    void Depenetrate(btVector3& p) {
        btCollisionObject probe;
        probe.setCollisionShape(&shape);
        // Pushing out of one object may push into another, so the overlap is measured again after
        // each push.
        for (int i = 0; i < kPassIterations; ++i) {
            probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), p));
            PenetrationCallback callback(&probe, self, layer);
            world.contactTest(&probe, callback);
            if (callback.push.length2() < kTiny) return;
            p += callback.push;
        }
    }

    float Rise(btVector3& p, float amount) {
        const btVector3 before = p;
        float fraction;
        btVector3 normal;
        // An amount of zero makes Advance return false without moving, so Rise then returns 0.
        if (Advance(p, btVector3(0, amount, 0), &fraction, &normal)) Classify(normal);
        // The height really gained, which a ceiling may cut short; Move adds it to the drop so
        // that a step comes back down.
        return p.y() - before.y();
    }

    void Slide(btVector3& p, btVector3 remaining) {
        for (int i = 0; i < kPassIterations && remaining.length2() > kTiny; ++i) {
            float fraction;
            btVector3 normal;
            if (!Advance(p, remaining, &fraction, &normal)) return;
            Classify(normal);
            if (!Walkable(normal)) {  // walls and steep slopes are met as upright walls
                normal.setY(0.f);
                // A level ceiling has no sideways part left after flattening, so there is no
                // direction to slide in.
                if (normal.length2() < kTiny) return;
                normal.normalize();
            }
            remaining *= 1.f - fraction;
            // Removes the part of the motion that runs into the surface. With (1, 0, 0) left and a
            // wall normal of (-0.707, 0, 0.707), the dot product is -0.707 and (0.5, 0, 0.5)
            // remains, along the wall. Walkable normals keep their y, so the motion follows the
            // slope up.
            remaining -= normal * remaining.dot(normal);
        }
    }

    // Falls by `drop`; standing on a walkable surface ends the fall, steep ones are slid down.
    bool Descend(btVector3& p, float drop) {
        btVector3 remaining(0, -drop, 0);
        for (int i = 0; i < kPassIterations && remaining.length2() > kTiny; ++i) {
            float fraction;
            btVector3 normal;
            btVector3 point;
            // The whole drop was clear, so the capsule is in the air and no ground is reported.
            if (!Advance(p, remaining, &fraction, &normal, &point)) return false;
            if (Walkable(normal) || Walkable(SurfaceUnder(point, p))) {
                flags |= CollisionFlags::Below;
                landingHeight = point.y();
                return true;
            }
            flags |= CollisionFlags::Sides;
            remaining *= 1.f - fraction;
            // What is left runs down the slope: a drop of 1 on a 60 degree slope with normal
            // (0.866, 0.5, 0) becomes (0.433, -0.75, 0).
            remaining -= normal * remaining.dot(normal);
        }
        return false;
    }

private:
    bool Walkable(const btVector3& normal) const { return normal.y() >= minWalkableY; }

    // The round bottom meets a ledge's edge at a slant; the top of the ledge, just past the edge, is
    // what the character stands on.
    btVector3 SurfaceUnder(const btVector3& contact, const btVector3& centre) const {
        btVector3 outward = contact - centre;
        outward.setY(0.f);
        if (outward.length2() > kTiny) outward.normalize();
        // The ray starts 0.02 beyond the contact and 0.05 above it, and ends 0.05 below it. With
        // the contact straight under the centre there is no outward part, and it goes down through
        // the contact itself.
        const btVector3 from = contact + outward * 0.02f + btVector3(0, 0.05f, 0);
        const btVector3 to = from - btVector3(0, 0.1f, 0);
        ProbeCallback probe(from, to, self, layer);
        world.rayTest(from, to, probe);
        // A miss gives a zero normal, which is not walkable at a slope limit such as 45 degrees.
        return probe.hasHit() ? probe.m_hitNormalWorld.normalized() : btVector3(0, 0, 0);
    }

    // Moves towards p + motion, stopping just short of the first surface in the way.
    bool Advance(btVector3& p, const btVector3& motion, float* fraction = nullptr,
                 btVector3* normal = nullptr, btVector3* point = nullptr) {
        const float length = motion.length();
        // False means nothing was hit: p has then moved the full motion, or not at all when the
        // motion is too short. The outputs are set only on true.
        if (length < 1e-6f) return false;
        const btVector3 to = p + motion;
        SweepCallback sweep(p, to, self, layer);
        world.convexSweepTest(&shape, btTransform(btQuaternion::getIdentity(), p),
                              btTransform(btQuaternion::getIdentity(), to), sweep);
        if (!sweep.hasHit()) {
            p = to;
            return false;
        }
        // A motion of 1 hit at fraction 0.5 travels 0.499. The floor of zero keeps a surface
        // nearer than the offset from moving the capsule backwards.
        const float travel = std::max(0.f, sweep.m_closestHitFraction * length - kContactOffset);
        p += motion * (travel / length);
        Record(sweep, motion, length);
        if (fraction) *fraction = sweep.m_closestHitFraction;
        if (normal) *normal = sweep.m_hitNormalWorld.normalized();
        if (point) *point = sweep.m_hitPointWorld;
        return true;
    }

    void Classify(const btVector3& n) {
        // Ceilings use the same limit turned upside down: at 45 degrees a normal y of 0.8 is
        // Below, -0.8 is Above and 0.3 is Sides.
        if (Walkable(n))
            flags |= CollisionFlags::Below;
        else if (-n.y() >= minWalkableY)
            flags |= CollisionFlags::Above;
        else
            flags |= CollisionFlags::Sides;
    }

    void Record(const SweepCallback& sweep, const btVector3& motion, float length) {
        const btVector3 n = sweep.m_hitNormalWorld.normalized();
        const detail::ColliderRecord* record =
            PhysicsWorld::Resolve(sweep.m_hitCollisionObject, sweep.part, sweep.child);
        // Such an object still stops the capsule, but there is no collider to report.
        if (!record) return;
        ControllerColliderHit hit;
        hit.controller = &controller;
        hit.collider = record->collider;
        hit.point = ToEngine(sweep.m_hitPointWorld);
        hit.normal = ToEngine(n);
        hit.moveDirection = ToEngine(motion / length);
        // The length this sweep asked for, not the distance covered before the hit.
        hit.moveLength = length;
        hits.push_back(hit);
    }

    btCollisionWorld& world;
    const btCollisionObject* self;
    int layer;
    btConvexShape& shape;
    float minWalkableY;
    std::vector<ControllerColliderHit>& hits;
    CharacterController& controller;
};

}  // namespace

CollisionFlags CharacterController::Move(Vector3 motion) {
    PhysicsWorld& physics = PhysicsWorld::Instance();
    const detail::ColliderRecord* record = physics.RecordOf(*this);
    if (!isActiveAndEnabled() || !record) {
        // The transform, flags and velocity of the last successful Move stay as they are.
        Console::LogWarning("CharacterController.Move called on inactive controller", this);
        return CollisionFlags::None;
    }
    physics.Sync(*this);  // picks up teleports and changed sizes
    physics.Prepare();
    if (!record->object) return CollisionFlags::None;
    const float r = record->key.size.x;
    const float skin = std::max(skinWidth, 0.f);
    // Bullet takes the height between the cap centres, so both caps are subtracted, and growing
    // the radius alone adds the skin all round. Radius 0.5, height 2 and skin 0.08 give radius
    // 0.58 and a total height of 2.16.
    btCapsuleShape shape(r + skin, std::max(0.f, record->key.size.y - 2.f * r));
    const Vector3 offset = record->key.center;

    const btVector3 start = ToBullet(transform().position() + offset);
    const btVector3 horizontal(motion.x, 0.f, motion.z);
    // Read before the loop, because each attempt overwrites the flags that isGrounded looks at.
    const bool stepping = isGrounded() && stepOffset > 0.f && motion.y <= 0.f && horizontal.length2() > kTiny;
    btVector3 p;
    for (bool step : {stepping, false}) {
        // Hits of an abandoned stepping attempt are not reported.
        hits.clear();
        Mover mover(physics.world(), record->object.get(), record->layer, shape, slopeLimit, hits, *this);
        p = start;
        mover.Depenetrate(p);
        const btVector3 floor = p;
        const float risen = mover.Rise(p, motion.y > 0.f ? motion.y : (step ? stepOffset : 0.f));
        mover.Slide(p, horizontal);
        // Undoes the step up and adds the requested fall: motion.y of -0.05 after rising 0.3 drops
        // 0.35. Without downward motion the search goes no lower than the start, so a Move on flat
        // ground can lose isGrounded.
        const float drop = std::max(-motion.y, 0.f) + (step ? risen : 0.f);
        const bool standing = drop > 0.f && mover.Descend(p, drop);
        flags = mover.flags;
        // A step must end on walkable ground no higher than the step offset above the feet; one that ends
        // higher up anywhere else climbed something too steep or too tall: move flat instead.
        const float feet = floor.y() - shape.getHalfHeight() - shape.getRadius();
        const bool stepped = standing && mover.landingHeight - feet <= stepOffset + kContactOffset;
        // Ending in the air no higher than the start, as when walking off an edge, is also
        // accepted. A ledge 0.25 above the feet passes with a step offset of 0.3; ground reached
        // 0.35 up leads to the flat attempt.
        if (!step || stepped || (!standing && p.y() <= floor.y() + 1e-4f)) break;
    }

    transform().SetPosition(ToEngine(p) - offset);
    physics.Sync(*this);
    const float dt = Time::deltaTime();
    // Measured from the position before depenetration, so being pushed out of an overlap counts as
    // velocity.
    currentVelocity = dt > 0.f ? ToEngine(p - start) / dt : Vector3::zero();
    ReportHits();
    return flags;
}

void CharacterController::ReportHits() {
    if (hits.empty()) return;
    GameObject& own = gameObject();
    for (const ControllerColliderHit& hit : hits) {
        // Goes by index and reads the size anew, so a handler may add components during the loop.
        // Activity is checked for each hit, so a behaviour disabled by one hit misses the next.
        for (size_t i = 0; i < own.components().size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(own.components()[i].get());
            if (!b || !b->isActiveAndEnabled()) continue;
            Lifecycle::Guard(*b, "OnControllerColliderHit", [&] { b->OnControllerColliderHit(hit); });
        }
    }
}

ColliderShapeKey CharacterController::shapeKey(Vector3 scale) const {
    ColliderShapeKey key;
    key.scale = scale;
    key.center = Vector3::Scale(center, scale);
    // The capsule stands along y, so only x and z widen it: radius 0.5 and height 2 under scale
    // (2, 1, 1) give radius 1 and height 2, a sphere.
    const float r = std::abs(radius) * std::max(std::abs(scale.x), std::abs(scale.z));
    key.size = {r, std::max(std::abs(height * scale.y), 2.f * r), 1.f};
    return key;
}

detail::ColliderShape CharacterController::BuildShape(const ColliderShapeKey& key) const {
    // Built without the skin, so queries and other bodies meet the plain capsule; only Move sweeps
    // the grown one.
    return {detail::MakeCapsule(key.size.x, key.size.y, 1), nullptr};
}

Vector3 CharacterController::ClosestPointInShape(const ColliderShapeKey& key, const btCollisionShape&,
                                                 Vector3 local) const {
    return detail::ClosestOnCapsule(local, key.size.x, key.size.y, 1);
}

}  // namespace Engine
