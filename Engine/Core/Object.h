#pragma once
// Base of every engine object: a name, a unique instance id and a handle slot that Ref<T> checks.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

#include <boost/describe/class.hpp>

namespace Engine {

// What an engine object is at heart (kept outside Object, whose derived classes may name their own kinds).
enum class ObjectKind : uint8_t { Other, GameObject, Component };

class Object {
public:
    Object();
    explicit Object(std::string name);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return objectName; }
    void SetName(std::string value) { objectName = std::move(value); }
    int GetInstanceID() const { return instanceId; }

    // Handle of this object in the object table: stable for its lifetime, never reused with the same
    // generation.
    uint32_t handleSlot() const { return slot; }
    uint32_t handleGeneration() const { return generation; }

    // Ends the object's life for every Ref while its memory is still owned elsewhere (assets, flushes).
    void Invalidate();
    bool isInvalidated() const;

    // Engine-internal: which of the engine's object kinds this is, so that hot paths need no dynamic_cast.
    ObjectKind objectKind() const { return kind; }

    // Objects live in the engine's pooled blocks (detail/ObjectPool.h): spawning and destroying objects
    // every frame stays off the general heap. Over-aligned types and placement go their usual ways.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;
    static void* operator new(std::size_t size, std::align_val_t align) {
        return ::operator new(size, align);
    }
    static void operator delete(void* block, std::size_t, std::align_val_t align) noexcept {
        ::operator delete(block,
                          align);  // the sized global form is not declared by every compiler by default
    }
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void operator delete(void*, void*) noexcept {}

private:
    friend class GameObject;
    friend class Component;
    std::string objectName;
    int instanceId;
    uint32_t slot;
    uint32_t generation;
    ObjectKind kind = ObjectKind::Other;

    // Described with no authored fields so that derived descriptions can name it as their base.
    BOOST_DESCRIBE_CLASS(Object, (), (), (), ())
};

// The table behind Ref<T>: a slot per live object with a generation that moves on at its end.
// Pages never move, so a liveness check from another thread reads stable memory.
class ObjectTable {
public:
    static bool IsAlive(uint32_t slot, uint32_t generation) {
        if (slot == 0 || slot >= kMaxPages * kPageSize) return false;
        const Entry& e = EntryAt(slot);
        return e.generation.load(std::memory_order_acquire) == generation;
    }
    static Object* Get(uint32_t slot, uint32_t generation) {
        return IsAlive(slot, generation) ? EntryAt(slot).object.load(std::memory_order_relaxed) : nullptr;
    }
    static int LiveCount();

private:
    friend class Object;
    struct Entry {
        std::atomic<uint32_t> generation{1};
        std::atomic<Object*> object{nullptr};
    };
    static constexpr uint32_t kPageBits = 12;
    static constexpr uint32_t kPageSize = 1u << kPageBits;
    static constexpr uint32_t kMaxPages = 4096;

    static Entry& EntryAt(uint32_t slot) { return pages[slot >> kPageBits][slot & (kPageSize - 1)]; }
    static uint32_t Acquire(Object* object, uint32_t& generation, int& instanceId);
    static void Release(uint32_t slot);

    static Entry* pages[kMaxPages];
};

}  // namespace Engine
