/*
 * Answers ray, sphere-sweep and overlap queries against the shared PhysicsWorld. The public calls
 * end in CastRay, CastSphere or Overlap, which have PhysicsWorld::Prepare build pending static
 * batches and then run a Bullet test with a callback. The callback filters twice, first whole
 * Bullet objects and then the one collider the hit resolves to, because a body of several
 * colliders is one object with mixed layers. Casts gather into a HitList holding one hit per
 * collider; overlaps gather pointers that are sorted and stripped of repeats. HitList borrows
 * thread-local buffers, so lists must be destroyed in the reverse of the order they were made.
 */
#include "Engine/Physics/Physics.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <deque>

#include "Engine/Core/Transform.h"
#include "Engine/Physics/BulletMath.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/PhysicsWorld.h"

namespace Engine {
namespace {

using detail::ColliderRecord;
using detail::ObjectInfo;
using detail::ToBullet;
using detail::ToEngine;

// A layer outside 0 to 31 gives no bit and so matches no mask; shifting by it would be undefined.
// Layer 5 gives 32.
uint32_t LayerBit(int layer) {
    return layer >= 0 && layer < 32 ? 1u << layer : 0u;
}

// UseGlobal is settled when the filter is built, so one query keeps to one trigger rule. The mask
// is taken as raw bits: -1 becomes 32 set bits and lets each layer through.
struct QueryFilter {
    uint32_t mask;
    bool triggers;

    QueryFilter(int layerMask, QueryTriggerInteraction q)
        : mask(static_cast<uint32_t>(layerMask)),
          triggers(q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal &&
                                                             PhysicsWorld::Instance().queriesHitTriggers())) {
    }

    // The coarse test, on a whole Bullet object. layerBits may unite the layers of several
    // colliders, so passing means only that some collider may qualify; objects without an
    // ObjectInfo are skipped.
    bool Accepts(const btCollisionObject* object) const {
        const ObjectInfo* info = PhysicsWorld::InfoOf(object);
        return info && (info->layerBits & mask) && (triggers || !info->trigger);
    }
    // The exact test, on the collider really hit. If a body holds colliders on layers 3 and 5 and
    // the mask has just layer 3, the body passes the coarse test and a hit on its layer 5 collider
    // is dropped here.
    bool Accepts(const ColliderRecord& record) const {
        return (LayerBit(record.layer) & mask) && (triggers || !record.trigger);
    }
};

// How far along the ray anything can be: the world's bounds, grown by the cast radius.
float Reach(const btVector3& origin, const btVector3& direction, float maxDistance, float radius) {
    // The bounds come from the broadphase, so pending static batches must have been built before
    // this is called.
    btVector3 min, max;
    PhysicsWorld::Instance().world().getBroadphase()->getBroadphaseAabb(min, max);
    float exit = 0.f;
    for (int axis = 0; axis < 3; ++axis) {
        const float lo = min[axis] - radius - 1.f, hi = max[axis] + radius + 1.f;
        if (lo > hi) return 0.f;  // nothing in the world
        const float d = direction[axis];
        const float o = origin[axis];
        if (std::abs(d) < 1e-12f) {
            if (o < lo || o > hi) return 0.f;
            continue;
        }
        // Of the two slab planes the larger quotient is the exit, and the largest exit over the
        // axes is an upper bound for the ray. Along +x from 0, with bounds of -10 to 10 and no
        // radius, the slab is -11 to 11 and the exit is 11. A ray heading away stays at 0.
        exit = std::max(exit, std::max((lo - o) / d, (hi - o) / d));
    }
    // An infinite maxDistance becomes a finite length here, which the callers need to compute an
    // end point.
    return std::min(maxDistance, exit);
}

// Keeps the nearest hit of each collider; a single-hit query keeps only the nearest overall.
class HitList {
public:
    explicit HitList(bool keepAll) : all(keepAll), hits(Acquire()) {}
    ~HitList() {
        hits.clear();
        --Depth();
    }
    HitList(const HitList&) = delete;
    HitList& operator=(const HitList&) = delete;

    // A mesh or compound can report one collider several times, so a repeat replaces the stored
    // hit only when it is nearer. The search is linear over the colliders hit so far.
    void Add(const ColliderRecord& record, const RaycastHit& hit) {
        for (auto& h : hits)
            if (h.record == &record) {
                if (hit.distance < h.hit.distance) h.hit = hit;
                return;
            }
        hits.push_back({&record, hit});
    }
    // Equal distances are ordered by collider creation, so the result does not hang on the order
    // in which Bullet visits objects. Without `all` the list is cut after its first entry.
    std::vector<RaycastHit> Sorted() {
        std::stable_sort(hits.begin(), hits.end(), [](const Entry& a, const Entry& b) {
            return a.hit.distance != b.hit.distance ? a.hit.distance < b.hit.distance
                                                    : a.record->order < b.record->order;
        });
        std::vector<RaycastHit> out;
        for (auto& h : hits) {
            out.push_back(h.hit);
            if (!all) break;
        }
        return out;
    }
    // What Sorted() would put first, without building the list.
    bool Nearest(RaycastHit& out) const {
        // Uses the same ordering as Sorted(), and leaves `out` untouched when there is no hit.
        const Entry* best = nullptr;
        for (const Entry& h : hits)
            if (!best || h.hit.distance < best->hit.distance ||
                (h.hit.distance == best->hit.distance && h.record->order < best->record->order))
                best = &h;
        if (best) out = best->hit;
        return best != nullptr;
    }
    bool Contains(const ColliderRecord& record) const {
        return std::any_of(hits.begin(), hits.end(), [&](const Entry& h) { return h.record == &record; });
    }

private:
    struct Entry {
        const ColliderRecord* record;
        RaycastHit hit;
    };
    // Hit buffers kept from query to query, one per list alive at once (a sweep holds two), so that a
    // single-hit query allocates nothing once warm. A deque keeps the buffers in place as it grows.
    static std::deque<std::vector<Entry>>& Pool() {
        thread_local std::deque<std::vector<Entry>> pool;
        return pool;
    }
    // The number of lists alive on this thread, which is also the index of the next buffer to
    // lend.
    static size_t& Depth() {
        thread_local size_t depth = 0;
        return depth;
    }
    static std::vector<Entry>& Acquire() {
        auto& pool = Pool();
        // The pool grows when lists nest deeper than before. A cleared vector keeps its capacity,
        // which is what makes later queries cheap.
        if (pool.size() <= Depth()) pool.emplace_back();
        std::vector<Entry>& buffer = pool[Depth()++];
        buffer.clear();
        return buffer;
    }

    bool all;
    std::vector<Entry>& hits;
};

// Turns Bullet's ray hits into RaycastHits. Fractions run from 0 to 1 between `from` and `to`, so
// 0.25 on a ray of length 40 is a distance of 10.
struct RayCallback : btCollisionWorld::RayResultCallback {
    RayCallback(const QueryFilter& filter, HitList& hits, const btVector3& from, const btVector3& to,
                float length)
        : filter(filter), hits(hits), from(from), to(to), length(length) {
        // Mesh colliders are one-sided: a ray meets a triangle only from the side its winding faces.
        m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const ColliderRecord* record =
            PhysicsWorld::Resolve(result.m_collisionObject, result.m_localShapeInfo);
        // Returning the unchanged fraction ignores the hit without shortening the ray, so
        // colliders behind it are still tested.
        if (!record || !filter.Accepts(*record)) return m_closestHitFraction;
        const btVector3 normal =
            normalInWorldSpace
                ? result.m_hitNormalLocal
                : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        RaycastHit hit;
        hit.point = ToEngine(from.lerp(to, result.m_hitFraction));
        hit.normal = ToEngine(normal.normalized());
        hit.distance = result.m_hitFraction * length;
        hit.collider = record->collider;
        hits.Add(*record, hit);
        m_collisionObject = result.m_collisionObject;
        return m_closestHitFraction;  // keep looking: every collider on the ray may be wanted
    }

    const QueryFilter& filter;
    HitList& hits;
    btVector3 from, to;
    float length;
};

// The sweep's counterpart to RayCallback. `starts` holds the colliders the sphere overlapped
// before it moved; they are already answered at distance 0, so sweep hits on them are dropped.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    SweepCallback(const QueryFilter& filter, HitList& hits, const btVector3& from, const btVector3& direction,
                  float length)
        : filter(filter), hits(hits), from(from), direction(direction), length(length) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const ColliderRecord* record =
            PhysicsWorld::Resolve(result.m_hitCollisionObject, result.m_localShapeInfo);
        if (!record || !filter.Accepts(*record) || starts.Contains(*record)) return m_closestHitFraction;
        const btVector3 normal =
            normalInWorldSpace
                ? result.m_hitNormalLocal
                : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        RaycastHit hit;
        hit.point = ToEngine(result.m_hitPointLocal);
        hit.normal = ToEngine(normal.normalized());
        hit.distance = result.m_hitFraction * length;
        hit.collider = record->collider;
        hits.Add(*record, hit);
        return m_closestHitFraction;
    }

    const QueryFilter& filter;
    HitList& hits;
    HitList starts{true};
    btVector3 from, direction;
    float length;
};

// Collects the colliders in contact with the probe. A collider can be pushed once per contact
// point; Overlap removes the repeats.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const QueryFilter& filter, const btCollisionObject* probe, std::vector<Collider*>& out)
        : filter(filter), probe(probe), out(out) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int partA, int indexA,
                             const btCollisionObjectWrapper* b, int partB, int indexB) override {
        // Bullet also reports points that are still apart but within its contact margin; a
        // positive distance is a gap. Exactly 0 counts as touching.
        if (point.getDistance() > 0.f) return 0.f;
        // Bullet may pass the pair in either order, so the other side's part and index must be
        // picked together with its object.
        const bool probeIsA = a->getCollisionObject() == probe;
        const ColliderRecord* record = PhysicsWorld::Resolve(
            (probeIsA ? b : a)->getCollisionObject(), probeIsA ? partB : partA, probeIsA ? indexB : indexA);
        if (record && filter.Accepts(*record)) out.push_back(record->collider);
        return 0.f;
    }

    const QueryFilter& filter;
    const btCollisionObject* probe;
    std::vector<Collider*>& out;
};

void Overlap(const btCollisionShape& shape, const btTransform& frame, const QueryFilter& filter,
             std::vector<Collider*>& out) {
    out.clear();
    PhysicsWorld::Instance().Prepare();
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    probe.setWorldTransform(frame);
    OverlapCallback callback(filter, &probe, out);
    PhysicsWorld::Instance().world().contactTest(&probe, callback);
    // Sorting by creation order gives a stable result and puts repeats of one collider side by
    // side, which std::unique needs.
    std::sort(out.begin(), out.end(),
              [](const Collider* x, const Collider* y) { return x->creationOrder() < y->creationOrder(); });
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void CastRay(Vector3 origin, Vector3 direction, float maxDistance, int mask, QueryTriggerInteraction q,
             HitList& hits) {
    const Vector3 dir = direction.normalized();
    // The negated comparison also refuses a NaN maxDistance, along with zero and negative ones.
    if (dir == Vector3::zero() || !(maxDistance > 0.f)) return;
    const btVector3 from = ToBullet(origin);
    // Has to come before Reach, which reads broadphase bounds that pending batches may widen.
    PhysicsWorld::Instance().Prepare();
    const float length = Reach(from, ToBullet(dir), maxDistance, 0.f);
    if (length <= 0.f) return;
    const btVector3 to = from + ToBullet(dir) * length;
    const QueryFilter filter(mask, q);
    RayCallback callback(filter, hits, from, to, length);
    PhysicsWorld::Instance().world().rayTest(from, to, callback);
}

std::vector<RaycastHit> CastRay(Vector3 origin, Vector3 direction, float maxDistance, int mask,
                                QueryTriggerInteraction q, bool all) {
    HitList hits(all);
    CastRay(origin, direction, maxDistance, mask, q, hits);
    return hits.Sorted();
}

std::vector<RaycastHit> CastSphere(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                   int mask, QueryTriggerInteraction q, bool all) {
    const Vector3 dir = direction.normalized();
    // Unlike CastRay, a maxDistance of 0 goes on: no sweep is made, yet colliders overlapping the
    // start are still returned.
    if (dir == Vector3::zero() || radius < 0.f || maxDistance < 0.f) return {};
    const QueryFilter filter(mask, q);
    HitList hits(all);
    const btVector3 from = ToBullet(origin);
    btSphereShape sphere(radius);
    SweepCallback callback(filter, hits, from, ToBullet(dir), 0.f);

    // Overlaps at the start are found separately and entered with distance 0, RaycastHit's
    // default. Overlap also calls Prepare, so Reach below sees current bounds.
    std::vector<Collider*> inside;
    Overlap(sphere, btTransform(btQuaternion::getIdentity(), from), filter, inside);
    for (Collider* c : inside) {
        RaycastHit hit;
        hit.point = origin;
        hit.normal = -dir;
        hit.collider = c;
        const ColliderRecord& record = *PhysicsWorld::Instance().RecordOf(*c);
        hits.Add(record, hit);
        callback.starts.Add(record, hit);
    }
    const float length = Reach(from, ToBullet(dir), maxDistance, radius);
    if (length > 1e-6f) {
        // Set before the sweep, since addSingleResult scales its fractions by it.
        callback.length = length;
        const btVector3 to = from + ToBullet(dir) * length;
        PhysicsWorld::Instance().world().convexSweepTest(
            &sphere, btTransform(btQuaternion::getIdentity(), from),
            btTransform(btQuaternion::getIdentity(), to), callback);
    }
    return hits.Sorted();
}

bool First(const std::vector<RaycastHit>& hits, RaycastHit& out) {
    if (hits.empty()) return false;
    out = hits.front();
    return true;
}

}  // namespace

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}
Transform* RaycastHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}

Vector3 Physics::gravity() {
    return PhysicsWorld::Instance().gravity();
}
void Physics::SetGravity(Vector3 value) {
    PhysicsWorld::Instance().SetGravity(value);
}
bool Physics::queriesHitTriggers() {
    return PhysicsWorld::Instance().queriesHitTriggers();
}
void Physics::SetQueriesHitTriggers(bool value) {
    PhysicsWorld::Instance().SetQueriesHitTriggers(value);
}
void Physics::SyncTransforms() {
    PhysicsWorld::Instance().SyncTransforms();
}

// Uses Nearest instead of Sorted to avoid building a vector. On a miss `hit` keeps its old value.
bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      Q q) {
    HitList hits(false);
    CastRay(origin, direction, maxDistance, layerMask, q, hits);
    return hits.Nearest(hit);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, Q q) {
    RaycastHit ignored;
    return Raycast(origin, direction, ignored, maxDistance, layerMask, q);
}

bool Physics::Raycast(const Engine::Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, Q q) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(const Engine::Ray& ray, float maxDistance, int layerMask, Q q) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            int layerMask, Q q) {
    return CastRay(origin, direction, maxDistance, layerMask, q, true);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, Q q) {
    return First(CastSphere(origin, radius, direction, maxDistance, layerMask, q, false), hit);
}

bool Physics::SphereCast(const Engine::Ray& ray, float radius, RaycastHit& hit, float maxDistance,
                         int layerMask, Q q) {
    return SphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::SphereCastAll(Vector3 origin, float radius, Vector3 direction,
                                               float maxDistance, int layerMask, Q q) {
    return CastSphere(origin, radius, direction, maxDistance, layerMask, q, true);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Engine::Ray& ray, float radius, float maxDistance,
                                               int layerMask, Q q) {
    return SphereCastAll(ray.origin, radius, ray.direction, maxDistance, layerMask, q);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask, Q q) {
    std::vector<Collider*> out;
    OverlapSphereNonAlloc(position, radius, out, layerMask, q);
    return out;
}

// A negative radius is treated as 0, a point probe, where CastSphere would return nothing. The
// vector may still allocate if its capacity is too small.
int Physics::OverlapSphereNonAlloc(Vector3 position, float radius, std::vector<Collider*>& results,
                                   int layerMask, Q q) {
    const btSphereShape sphere(std::max(radius, 0.f));
    Overlap(sphere, btTransform(btQuaternion::getIdentity(), ToBullet(position)), QueryFilter(layerMask, q),
            results);
    return static_cast<int>(results.size());
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                           int layerMask, Q q) {
    const Vector3 half{std::abs(halfExtents.x), std::abs(halfExtents.y), std::abs(halfExtents.z)};
    btBoxShape box(ToBullet(half));
    // The margin is a fifth of the thinnest half extent, at most 0.04, so it stays small against a
    // thin box: a half extent of 0.05 gives 0.01, and one of 1 gives 0.04.
    box.setMargin(std::clamp(std::min({half.x, half.y, half.z}) * 0.2f, 0.f, 0.04f));
    std::vector<Collider*> out;
    Overlap(box, ToBullet(center, orientation.normalized()), QueryFilter(layerMask, q), out);
    return out;
}

// The header's default mask here leaves out the ignore-raycast layer, while the overlap queries
// default to all layers, so the mask is handed on explicitly.
bool Physics::CheckSphere(Vector3 position, float radius, int layerMask, Q q) {
    return !OverlapSphere(position, radius, layerMask, q).empty();
}

}  // namespace Engine
