#include "Engine/Core/detail/ObjectPool.h"

#include <mutex>
#include <new>
#include <vector>

namespace Engine::detail {
namespace {

constexpr std::size_t kClasses = kMaxPooledSize / kPoolGranule;
constexpr std::size_t kSlabBytes = std::size_t{64} * 1024;
static_assert(kMaxPooledSize % kPoolGranule == 0 && kSlabBytes >= kMaxPooledSize);
static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= kPoolGranule, "slabs must be aligned for every block");

struct FreeBlock {
    FreeBlock* next;
};

// One thread's free list and the untouched rest of its current slab, per size class. Plain pointers only:
// the lists need no construction or destruction, so a block freed while the program shuts down is safe.
struct ThreadLists {
    FreeBlock* free[kClasses];
    char* rest[kClasses];
    char* end[kClasses];
};
thread_local constinit ThreadLists lists{};

// Every slab ever taken, kept so that the memory stays reachable for leak checkers.
std::mutex slabMutex;
std::vector<void*>* slabs = nullptr;

std::size_t ClassOf(std::size_t size) {
    return (size + kPoolGranule - 1) / kPoolGranule - 1;
}

}  // namespace

void* PoolAllocate(std::size_t size) {
    if (size == 0) size = 1;
    if (size > kMaxPooledSize) return ::operator new(size);
    const std::size_t c = ClassOf(size);
    ThreadLists& t = lists;
    if (FreeBlock* block = t.free[c]) {
        t.free[c] = block->next;
        return block;
    }
    const std::size_t blockSize = (c + 1) * kPoolGranule;
    if (!t.rest[c] || static_cast<std::size_t>(t.end[c] - t.rest[c]) < blockSize) {
        void* slab = ::operator new(kSlabBytes);
        try {
            std::lock_guard lock(slabMutex);
            if (!slabs) slabs = new std::vector<void*>();
            slabs->push_back(slab);
        } catch (...) {
            ::operator delete(slab);
            throw;
        }
        t.rest[c] = static_cast<char*>(slab);
        t.end[c] = t.rest[c] + kSlabBytes;
    }
    void* block = t.rest[c];
    t.rest[c] += blockSize;
    return block;
}

void PoolFree(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size == 0) size = 1;
    if (size > kMaxPooledSize) return ::operator delete(block);
    const std::size_t c = ClassOf(size);
    ThreadLists& t = lists;
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = t.free[c];
    t.free[c] = freed;
}

}  // namespace Engine::detail
