/*
 * Compares the pairs touching in this step with those already known and raises enter, stay or exit
 * for each. Update gathers hits into `found`, sorted by pair key, merges them into the long-lived
 * `pairs`, which must stay sorted too, and then walks that list calling behaviours. Those calls
 * can come back in through Forget, so while `deliveringDepth` is above zero dead pairs are only
 * marked, and Compact removes them once it is back at zero. Pairs that no behaviour listens to
 * take shorter paths, based on unheard hooks cached against Lifecycle::changeCount.
 */
#include "Engine/Physics/ContactTracker.h"

#include <algorithm>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Ref.h"
#include "Engine/Physics/BulletMath.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/Rigidbody.h"

namespace Engine {
namespace {

// Colliders count as touching within Bullet's contact distance, as the solver does: resting contacts
// hover around zero, and a fast body is caught the step before it reaches the surface.
constexpr float kTouchSlop = 0.02f;

// `kind` is the numeric value of Kind, so the columns must keep that enum's order: enter, stay,
// exit.
const char* HookName(bool trigger, int kind) {
    static const char* names[2][3] = {{"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"},
                                      {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"}};
    return names[trigger ? 1 : 0][kind];
}

}  // namespace

void ContactTracker::Update(btDispatcher& dispatcher) {
    Collect(dispatcher);
    Merge();
    ++deliveringDepth;
    // Callbacks may disable or destroy colliders: pairs are only marked dead meanwhile, never moved.
    for (size_t i = 0; i < pairs.size(); ++i) {
        Pair& pair = pairs[i];
        if (pair.dead) continue;
        if (!pair.touching) {
            if (pair.announced) Raise(pair, Kind::Exit);
            pair.dead = true;
        } else if (!pair.announced) {
            // Set before the callbacks run: if one of them removes a collider of this pair, Forget
            // sees the pair as announced and sends the exit to the side that heard the enter.
            pair.announced = true;
            Raise(pair, Kind::Enter);
        } else {
            Raise(pair, Kind::Stay);
        }
    }
    --deliveringDepth;
    Compact();
}

// Tells whether contact points can be left out for this collider. Only a true answer is reused
// while the change count stands still; a false one is worked out again on each call, since more
// unused bits may have been set by then.
bool ContactTracker::PointsUnheard(detail::ColliderRecord& record) {
    // Hook bits are only ever set, so a side once found deaf stays so until its objects change make-up.
    if (record.pointsUnheard && record.hearingStamp == Lifecycle::changeCount()) return true;
    record.hearingStamp = Lifecycle::changeCount();
    // Exit is left out because it is raised with no contacts, so a behaviour that handles only
    // exit does not make points necessary.
    constexpr uint8_t hooks = Behaviour::ContactHookBit(false, 0) | Behaviour::ContactHookBit(false, 1);
    // A set bit means the behaviour does not handle that hook. Both bits must be set on every
    // behaviour of the object; one with only the enter bit set may still handle stay, so it counts
    // as listening.
    const auto deaf = [](const GameObject& object) {
        for (auto& c : object.components())
            if (auto* b = Lifecycle::AsBehaviour(*c); b && (b->unusedContactHooks & hooks) != hooks)
                return false;
        return true;
    };
    const GameObject& own = record.collider->gameObject();
    const Rigidbody* body = record.body ? record.body->rigidbody : nullptr;
    // Covers the same two objects that Send delivers to. When the body sits on the collider's own
    // object, that object is not searched twice.
    record.pointsUnheard = deaf(own) && (!body || &body->gameObject() == &own || deaf(body->gameObject()));
    return record.pointsUnheard;
}

void ContactTracker::Collect(btDispatcher& dispatcher) {
    found.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        if (manifold->getNumContacts() == 0) continue;  // boxes overlap, shapes apart
        const btCollisionObject* object0 = manifold->getBody0();
        const btCollisionObject* object1 = manifold->getBody1();
        const detail::ObjectInfo* info0 = PhysicsWorld::InfoOf(object0);
        const detail::ObjectInfo* info1 = PhysicsWorld::InfoOf(object1);
        if (!info0 || !info1 || !PhysicsWorld::Interacts(*info0, *info1)) continue;
        // Objects of one collider each name the same pair at every point: when no one hears its contacts,
        // the first point within reach is all the pair needs.
        if (detail::ColliderRecord* r0 = info0->collider, *r1 = info1->collider; r0 && r1) {
            if (r0 == r1) continue;
            // The older collider is `a`, whatever order Bullet reports: with creation orders 7 and
            // 3, the one numbered 3 becomes `a`. This gives a pair the same key in each step.
            detail::ColliderRecord* a = r1->order < r0->order ? r1 : r0;
            detail::ColliderRecord* b = a == r0 ? r1 : r0;
            if (!a->trigger && !b->trigger && PointsUnheard(*a) && PointsUnheard(*b)) {
                for (int p = 0; p < manifold->getNumContacts(); ++p) {
                    // Points up to 0.02 apart still count: 0.015 and -0.01 are touches, 0.03 is
                    // not. A manifold whose points are all farther away adds nothing, so its pair
                    // may exit.
                    if (manifold->getContactPoint(p).getDistance() > kTouchSlop) continue;
                    Found f;
                    f.key = {a->order, b->order, false};
                    f.a = a->collider;
                    f.b = b->collider;
                    f.sequence = static_cast<uint32_t>(found.size());
                    found.push_back(f);
                    break;
                }
                continue;
            }
        }
        // The last unheard pair added from this manifold. Compound or mesh objects can give many
        // points for one pair in a row; repeats that are not adjacent still fall together in
        // Merge.
        const detail::ColliderRecord* lastA = nullptr;
        const detail::ColliderRecord* lastB = nullptr;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            if (point.getDistance() > kTouchSlop) continue;
            // Part and index pick the collider within the object, so one manifold can hold points
            // of several pairs.
            detail::ColliderRecord* r0 = PhysicsWorld::Resolve(object0, point.m_partId0, point.m_index0);
            detail::ColliderRecord* r1 = PhysicsWorld::Resolve(object1, point.m_partId1, point.m_index1);
            if (!r0 || !r1 || r0 == r1) continue;
            const bool swap = r1->order < r0->order;
            detail::ColliderRecord* a = swap ? r1 : r0;
            detail::ColliderRecord* b = swap ? r0 : r1;
            Found f;
            f.key = {a->order, b->order, a->trigger || b->trigger};
            f.a = a->collider;
            f.b = b->collider;
            // A pair no one hears the contacts of is tracked for its enter and exit alone.
            const bool unheard = !f.key.trigger && PointsUnheard(*a) && PointsUnheard(*b);
            if (unheard) {
                if (a == lastA && b == lastB) continue;  // the same pair again
                lastA = a;
                lastB = b;
                f.sequence = static_cast<uint32_t>(found.size());
                found.push_back(f);
                continue;
            }
            f.relativeVelocity = PhysicsWorld::VelocityOf(*b) - PhysicsWorld::VelocityOf(*a);
            if (!f.key.trigger) {
                // Bullet's normal points from object 1 to object 0, which is from `b` to `a` as
                // long as the two were not swapped. After a swap it has to be negated to keep
                // pointing at `a`.
                const Vector3 normalOnB = detail::ToEngine(point.m_normalWorldOnB);
                f.point.normal = swap ? -normalOnB : normalOnB;
                f.point.point =
                    detail::ToEngine((point.m_positionWorldOnA + point.m_positionWorldOnB) * 0.5f);
                f.point.separation = point.getDistance();
                f.hasPoint = true;
            }
            f.sequence = static_cast<uint32_t>(found.size());
            found.push_back(f);
            if (f.key.trigger) break;  // a trigger pair needs no contact points
        }
    }
    // Merge relies on this order twice: equal keys must be adjacent to form one run, even when
    // they come from different manifolds, and new pairs must come out already sorted.
    std::sort(found.begin(), found.end(), [](const Found& x, const Found& y) {
        return x.key != y.key ? x.key < y.key : x.sequence < y.sequence;
    });
}

// Turns each run of equal keys in `found` into one touching pair, known or new. Pairs that get no
// run keep `touching` false, which Update reads as having parted.
void ContactTracker::Merge() {
    points.clear();
    fresh.clear();
    for (Pair& pair : pairs) pair.touching = false;
    for (size_t i = 0; i < found.size();) {
        size_t end = i;
        // The pair's contacts are a slice of `points`: if 4 points are stored already and this run
        // adds 3, the slice starts at 4 and holds 3. Runs without points get a count of 0.
        const uint32_t first = static_cast<uint32_t>(points.size());
        while (end < found.size() && found[end].key == found[i].key) {
            if (found[end].hasPoint) points.push_back(found[end].point);
            ++end;
        }
        const Found& f = found[i];
        auto it = std::lower_bound(pairs.begin(), pairs.end(), f.key,
                                   [](const Pair& p, const PairKey& k) { return p.key < k; });
        // The trigger flag is part of the key, so two colliders found again with the other flag
        // are a new pair with its own enter, while the old pair gets its exit.
        Pair* pair = (it != pairs.end() && it->key == f.key) ? &*it : nullptr;
        if (!pair) {
            Pair added;
            added.key = f.key;
            added.a = f.a;
            added.b = f.b;
            fresh.push_back(added);
            // This pointer holds only until the next push_back into `fresh`; it is used up within
            // this pass. New pairs wait in `fresh` so that the binary search keeps a sorted
            // `pairs` to look in.
            pair = &fresh.back();
        }
        pair->touching = true;
        pair->firstContact = first;
        pair->contactCount = static_cast<uint32_t>(points.size()) - first;
        pair->relativeVelocity = f.relativeVelocity;
        i = end;
    }
    if (fresh.empty()) return;
    const auto middle = static_cast<std::ptrdiff_t>(pairs.size());
    pairs.insert(pairs.end(), fresh.begin(), fresh.end());
    // Both halves are sorted, so merging them is enough: (1,2), (3,4) with a new (2,5) becomes
    // (1,2), (2,5), (3,4).
    std::inplace_merge(pairs.begin(), pairs.begin() + middle, pairs.end(),
                       [](const Pair& x, const Pair& y) { return x.key < y.key; });
}

// Delivers one event to the older collider's side, then to the newer one's. The unheard bits are
// dropped first if the change count has moved, as components may have been added since.
void ContactTracker::Raise(Pair& pair, Kind kind) {
    if (pair.deafStamp != Lifecycle::changeCount()) {
        pair.deafA = pair.deafB = 0;
        pair.deafStamp = Lifecycle::changeCount();
    }
    // A pair that no one on either side listens to costs nothing more; an enter still goes the long way,
    // as it marks the sides that heard it.
    const uint8_t hook = Behaviour::ContactHookBit(pair.key.trigger, static_cast<int>(kind));
    if (kind != Kind::Enter && (pair.deafA & pair.deafB & hook)) return;
    std::span<const ContactPoint> contacts;
    if (kind != Kind::Exit && pair.contactCount > 0)
        contacts = std::span<const ContactPoint>(points).subspan(pair.firstContact, pair.contactCount);
    // Either collider may be destroyed by the first side's callbacks.
    const Ref<Collider> a(pair.a), b(pair.b);
    const bool trigger = pair.key.trigger;
    // The stored velocity is of `b` relative to `a`, which is what `a` should see; `b` gets it
    // negated. Both views share one span, with the flip flag set for `b`.
    const Collision fromA(pair.a, pair.b, contacts, false, pair.relativeVelocity);
    const Collision fromB(pair.b, pair.a, contacts, true, -pair.relativeVelocity);
    if (!a || !b) return;
    if (kind == Kind::Enter) pair.heardA = true;
    if (pair.heardA) Send(*pair.a, *pair.b, trigger, kind, trigger ? nullptr : &fromA, pair.deafA);
    // The first side's callbacks may have disabled or destroyed a collider. Forget has then marked
    // the pair dead, and the second side must not hear an enter that would have no exit.
    if (pair.dead || !a || !b) return;
    if (kind == Kind::Enter) pair.heardB = true;
    if (pair.heardB) Send(*pair.b, *pair.a, trigger, kind, trigger ? nullptr : &fromB, pair.deafB);
}

// Collects the listeners on the collider's object and on its body's object, then calls them. When
// there are none, the hook is noted in `deaf` so that the next call returns at once.
void ContactTracker::Send(Collider& self, Collider& other, bool trigger, Kind kind,
                          const Collision* collision, uint8_t& deaf) {
    const uint8_t hook = Behaviour::ContactHookBit(trigger, static_cast<int>(kind));
    if (deaf & hook) return;
    if (static_cast<size_t>(deliveringDepth) >= recipientBuffers.size())
        recipientBuffers.resize(deliveringDepth + 1);
    // Each nesting depth has its own list, because a callback may start another delivery while the
    // outer list is still being walked.
    std::vector<Ref<Behaviour>>& recipients = recipientBuffers[deliveringDepth];
    recipients.clear();
    // Only behaviours that may handle the hook: most pairs (bodies resting on the ground) have none.
    const auto addListeners = [&](const GameObject& object) {
        for (auto& c : object.components())
            if (auto* b = Lifecycle::AsBehaviour(*c); b && !(b->unusedContactHooks & hook))
                recipients.emplace_back(b);
    };
    GameObject& own = self.gameObject();
    addListeners(own);
    if (Rigidbody* body = self.attachedRigidbody(); body && &body->gameObject() != &own)
        addListeners(body->gameObject());
    if (recipients.empty()) {
        deaf |= hook;
        return;
    }
    ++deliveringDepth;
    SendTo(recipients, other, trigger, kind, collision);
    --deliveringDepth;
}

void ContactTracker::SendTo(std::vector<Ref<Behaviour>>& recipients, Collider& other, bool trigger, Kind kind,
                            const Collision* collision) {
    Ref<Collider> otherAlive(other);
    const char* hook = HookName(trigger, static_cast<int>(kind));
    // A nested delivery may grow `recipientBuffers` and move this list. The loop's iterators
    // survive that move, but the name `recipients` must not be used again after a callback.
    for (auto& ref : recipients) {
        Behaviour* b = ref.get();
        // Checked just before each call, since an earlier recipient may have disabled or destroyed
        // this one.
        if (!b || !b->isActiveAndEnabled() || b->isMarkedForDestroy()) continue;
        if (!otherAlive) return;
        Lifecycle::Guard(*b, hook, [&] {
            if (trigger) {
                if (kind == Kind::Enter)
                    b->OnTriggerEnter(other);
                else if (kind == Kind::Stay)
                    b->OnTriggerStay(other);
                else
                    b->OnTriggerExit(other);
            } else {
                if (kind == Kind::Enter)
                    b->OnCollisionEnter(*collision);
                else if (kind == Kind::Stay)
                    b->OnCollisionStay(*collision);
                else
                    b->OnCollisionExit(*collision);
            }
        });
    }
}

// Walks by index and never erases inside the loop, as callbacks may call Forget again for another
// collider.
void ContactTracker::Forget(const Collider& collider, bool sendExits) {
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (pairs[i].dead || (pairs[i].a != &collider && pairs[i].b != &collider)) continue;
        // Marked first and raised from a copy, so that callbacks cannot reach this pair again.
        pairs[i].dead = true;
        if (!sendExits || !pairs[i].announced) continue;
        Pair leaving = pairs[i];
        leaving.dead = false;
        // An exit carries no contacts, and the old slice may no longer match `points`.
        leaving.contactCount = 0;
        // Raising the depth stops a nested Forget from compacting `pairs` under this loop.
        ++deliveringDepth;
        Raise(leaving, Kind::Exit);
        --deliveringDepth;
    }
    if (deliveringDepth == 0) Compact();
}

void ContactTracker::Compact() {
    if (deliveringDepth > 0) return;
    // Keeps the remaining pairs in order, so the list stays sorted for the next Merge.
    std::erase_if(pairs, [](const Pair& p) { return p.dead; });
}

// Drops all pairs without sending exits. Call it outside a delivery, since Raise works on
// references into `pairs` and a span into `points`.
void ContactTracker::Clear() {
    pairs.clear();
    fresh.clear();
    found.clear();
    points.clear();
}

}  // namespace Engine
