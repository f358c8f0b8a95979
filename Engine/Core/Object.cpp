#include "Engine/Core/Object.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "Engine/Core/detail/ObjectPool.h"

// Under the address sanitizer objects take the heap's own blocks, so that a use after destruction is caught.
#if defined(__SANITIZE_ADDRESS__)
#define VANDREL_OBJECTS_ON_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANDREL_OBJECTS_ON_HEAP 1
#endif
#endif

namespace Engine {

ObjectTable::Entry* ObjectTable::pages[ObjectTable::kMaxPages] = {};

namespace {
// The table's lock is held for a few instructions at a time, nearly always by the main thread alone.
class SpinLock {
public:
    void lock() {
        while (flag.test_and_set(std::memory_order_acquire))
            while (flag.test(std::memory_order_relaxed)) std::this_thread::yield();
    }
    void unlock() { flag.clear(std::memory_order_release); }

private:
    std::atomic_flag flag;
};

SpinLock tableMutex;
std::vector<uint32_t> freeSlots;
uint32_t nextSlot = 1;  // slot 0 means "never set"
int liveObjects = 0;
int nextInstanceId = 1;  // under the table's lock
}  // namespace

uint32_t ObjectTable::Acquire(Object* object, uint32_t& generation, int& instanceId) {
    std::lock_guard lock(tableMutex);
    instanceId = nextInstanceId++;
    uint32_t slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slot = nextSlot++;
        uint32_t page = slot >> kPageBits;
        if (page >= kMaxPages) std::abort();  // 16 million live objects: a runaway spawner, not a game
        if (!pages[page]) pages[page] = new Entry[kPageSize];
    }
    Entry& e = EntryAt(slot);
    e.object.store(object, std::memory_order_relaxed);
    generation = e.generation.load(std::memory_order_relaxed);
    ++liveObjects;
    return slot;
}

void ObjectTable::Release(uint32_t slot) {
    std::lock_guard lock(tableMutex);
    Entry& e = EntryAt(slot);
    e.object.store(nullptr, std::memory_order_relaxed);
    e.generation.fetch_add(1, std::memory_order_release);
    freeSlots.push_back(slot);
    --liveObjects;
}

int ObjectTable::LiveCount() {
    std::lock_guard lock(tableMutex);
    return liveObjects;
}

void* Object::operator new(std::size_t size) {
#ifdef VANDREL_OBJECTS_ON_HEAP
    return ::operator new(size);
#else
    return detail::PoolAllocate(size);
#endif
}

void Object::operator delete(void* block, [[maybe_unused]] std::size_t size) noexcept {
#ifdef VANDREL_OBJECTS_ON_HEAP
    ::operator delete(block);  // the sized global form is not declared by every compiler by default
#else
    detail::PoolFree(block, size);
#endif
}

Object::Object() : Object(std::string()) {}

Object::Object(std::string name) : objectName(std::move(name)) {
    slot = ObjectTable::Acquire(this, generation, instanceId);
}

Object::~Object() {
    Invalidate();
}

void Object::Invalidate() {
    if (slot == 0) return;
    ObjectTable::Release(slot);
    slot = 0;
}

bool Object::isInvalidated() const {
    return slot == 0;
}

}  // namespace Engine
