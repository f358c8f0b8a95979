#pragma once
// A pool of reusable objects (usually scene objects or pointers to them). Taking reuses the most recently
// released idle object or makes one with the create callback; releasing keeps up to `maxSize` idle objects
// and hands any beyond that to the destroy callback. The pool owns nothing: the callbacks decide what making,
// waking, parking and destroying an object mean.
//
// With the collection check on, releasing an object that is already idle is refused with an error. The check
// keeps an open-addressing index of the idle objects, so neither it nor the idle stack allocates once the
// pool has grown to its working size.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Core/Console.h"

namespace Engine {

template <class T, class Hash = std::hash<T>>
class ObjectPool {
public:
    using CreateFunc = std::function<T()>;
    using Action = std::function<void(T&)>;

    static constexpr int kDefaultCapacity = 10;
    static constexpr int kDefaultMaxSize = 10000;

    explicit ObjectPool(CreateFunc createFunc, Action actionOnGet = {}, Action actionOnRelease = {},
                        Action actionOnDestroy = {}, bool collectionCheck = true,
                        int defaultCapacity = kDefaultCapacity, int maxSize = kDefaultMaxSize)
        : create(std::move(createFunc)),
          onGet(std::move(actionOnGet)),
          onRelease(std::move(actionOnRelease)),
          onDestroy(std::move(actionOnDestroy)),
          check(collectionCheck),
          maxIdle(maxSize) {
        if (!create) Console::LogError("ObjectPool: no create callback; taking gives empty objects");
        if (maxIdle <= 0) {
            Console::LogError("ObjectPool: the maximum size must be above 0 (was " + std::to_string(maxSize) +
                              "); keeping 1");
            maxIdle = 1;
        }
        const int capacity =
            defaultCapacity < 0 ? 0 : (defaultCapacity < maxIdle ? defaultCapacity : maxIdle);
        idle.reserve(size_t(capacity));
        if (check) Rehash(size_t(capacity));
    }

    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // Objects made by the pool and not yet destroyed, idle or handed out.
    int CountAll() const { return made; }
    int CountActive() const { return made - CountInactive(); }
    int CountInactive() const { return static_cast<int>(idle.size()); }
    bool collectionCheck() const { return check; }
    int maxSize() const { return maxIdle; }

    // An idle object (the last one released) or a new one; the take callback runs on it either way.
    T Get() {
        T element{};
        if (!idle.empty()) {
            element = std::move(idle.back());
            idle.pop_back();
            if (check) Unindex(element);
        } else if (create) {
            element = create();
            ++made;
        }
        if (onGet) onGet(element);
        return element;
    }

    // Parks the object (release callback) or, with `maxSize` objects already idle, destroys it.
    // Returns false, with an error, when the collection check finds it idle already.
    bool Release(T element) {
        if (check && Indexed(element)) {
            Console::LogError(
                "ObjectPool: trying to release an object that has already been released to the pool");
            return false;
        }
        if (onRelease) onRelease(element);
        if (static_cast<int>(idle.size()) < maxIdle) {
            if (check) Index(element);
            idle.push_back(std::move(element));
        } else {
            if (onDestroy) onDestroy(element);
            --made;
        }
        return true;
    }

    // Destroys every idle object; objects handed out stay counted until they come back.
    void Clear() {
        for (T& element : idle) {
            if (onDestroy) onDestroy(element);
            --made;
        }
        idle.clear();
        for (Slot& slot : slots) slot.used = false;
    }

private:
    struct Slot {
        T value{};
        bool used = false;
    };

    // Pointer hashes are the address itself, whose low bits are always zero: mix before masking.
    size_t Home(const T& element) const {
        unsigned long long h = Hash{}(element);
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdULL;
        h ^= h >> 33;
        return size_t(h) & (slots.size() - 1);
    }

    bool Indexed(const T& element) const {
        if (slots.empty()) return false;
        for (size_t i = Home(element);; i = (i + 1) & (slots.size() - 1)) {
            if (!slots[i].used) return false;
            if (slots[i].value == element) return true;
        }
    }

    void Index(const T& element) {
        // The table stays at most half full, so probes stay short and always end.
        if ((idle.size() + 1) * 2 > slots.size()) Rehash((idle.size() + 1) * 2);
        size_t i = Home(element);
        while (slots[i].used) i = (i + 1) & (slots.size() - 1);
        slots[i].value = element;
        slots[i].used = true;
    }

    // Linear probing with backward-shift removal: no tombstones, so a busy pool never degrades.
    void Unindex(const T& element) {
        if (slots.empty()) return;
        const size_t mask = slots.size() - 1;
        size_t hole = Home(element);
        while (slots[hole].used && !(slots[hole].value == element)) hole = (hole + 1) & mask;
        if (!slots[hole].used) return;
        for (size_t next = (hole + 1) & mask; slots[next].used; next = (next + 1) & mask) {
            const size_t home = Home(slots[next].value);
            // Moves `next` into the hole unless its home lies cyclically in (hole, next].
            const bool staysPut =
                hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
            if (staysPut) continue;
            slots[hole] = std::move(slots[next]);
            hole = next;
        }
        slots[hole].used = false;
        slots[hole].value = T{};
    }

    void Rehash(size_t wanted) {
        size_t size = 16;
        while (size < wanted * 2) size *= 2;
        if (size <= slots.size()) return;
        slots.assign(size, Slot{});
        for (const T& element : idle) {
            size_t i = Home(element);
            while (slots[i].used) i = (i + 1) & (slots.size() - 1);
            slots[i].value = element;
            slots[i].used = true;
        }
    }

    CreateFunc create;
    Action onGet, onRelease, onDestroy;
    bool check;
    int maxIdle;
    int made = 0;
    std::vector<T> idle;
    std::vector<Slot> slots;
};

}  // namespace Engine
