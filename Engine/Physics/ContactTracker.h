#pragma once
// Turns the touching pairs Bullet reports after each step into trigger and collision enter/stay/exit
// callbacks, delivered in collider creation order to the behaviours of each collider's object and of its
// rigid body's object.
#include <cstdint>
#include <vector>

#include "Engine/Math/Vector3.h"
#include "Engine/Physics/Collision.h"

class btDispatcher;

namespace Engine {

class Collider;
class Behaviour;
template <class T>
class Ref;

namespace detail {
struct ColliderRecord;
}

class ContactTracker {
public:
    // Reads the manifolds of the step that just ran and raises the callbacks.
    void Update(btDispatcher& dispatcher);
    // A collider leaves the world: exits for the pairs it was announced in (when `sendExits`), then they
    // are forgotten.
    void Forget(const Collider& collider, bool sendExits);
    void Clear();
    bool delivering() const { return deliveringDepth > 0; }

private:
    enum class Kind { Enter, Stay, Exit };
    struct PairKey {
        uint32_t first = 0;   // creation order of the older collider
        uint32_t second = 0;  // and of the newer one
        bool trigger = false;
        auto operator<=>(const PairKey&) const = default;
    };
    struct Pair {
        PairKey key;
        Collider* a = nullptr;  // older collider
        Collider* b = nullptr;
        bool announced = false;  // its enter has been raised
        bool heardA = false;     // each side hears stay and exit only after it heard the enter
        bool heardB = false;
        bool touching = false;
        bool dead = false;
        uint32_t firstContact = 0;
        uint32_t contactCount = 0;
        Vector3 relativeVelocity;  // of b relative to a
        // Hooks (Behaviour::ContactHookBit) that nothing on a's or b's side handles; kept while the
        // objects' make-up stays as it was at `deafStamp` (Lifecycle::changeCount).
        uint8_t deafA = 0;
        uint8_t deafB = 0;
        uint64_t deafStamp = 0;
    };
    struct Found {
        PairKey key;
        Collider* a = nullptr;
        Collider* b = nullptr;
        ContactPoint point;  // seen from a
        Vector3 relativeVelocity;
        uint32_t sequence = 0;  // manifold order, so that sorting keeps it without a buffer
        bool hasPoint = false;
    };

    void Collect(btDispatcher& dispatcher);
    // Whether no behaviour of the collider's side handles collision enter or stay (which read contacts).
    static bool PointsUnheard(detail::ColliderRecord& record);
    void Merge();
    void Raise(Pair& pair, Kind kind);
    void Send(Collider& self, Collider& other, bool trigger, Kind kind, const Collision* collision,
              uint8_t& deaf);
    void SendTo(std::vector<Ref<Behaviour>>& recipients, Collider& other, bool trigger, Kind kind,
                const Collision* collision);
    void Compact();

    std::vector<Pair> pairs;  // sorted by key
    std::vector<Pair> fresh;
    std::vector<Found> found;
    std::vector<ContactPoint> points;
    std::vector<std::vector<Ref<Behaviour>>> recipientBuffers;  // one per nesting depth
    int deliveringDepth = 0;
};

}  // namespace Engine
