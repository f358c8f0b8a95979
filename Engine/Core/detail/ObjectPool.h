#pragma once
// Engine-internal: the memory engine objects live in. Objects of up to kMaxPooledSize bytes come from free
// lists of fixed-size blocks carved out of large slabs, so that objects spawned and destroyed every frame
// cost no trip to the general heap. Each thread keeps its own lists: a block freed on another thread than
// the one that took it joins the freeing thread's list. Slabs are never given back.
#include <cstddef>

namespace Engine::detail {

inline constexpr std::size_t kPoolGranule = 16;
inline constexpr std::size_t kMaxPooledSize = 1024;

// A block of at least `size` bytes aligned to kPoolGranule; sizes above kMaxPooledSize go to the heap.
void* PoolAllocate(std::size_t size);
// Gives back a block from PoolAllocate with the same `size`.
void PoolFree(void* block, std::size_t size) noexcept;

}  // namespace Engine::detail
