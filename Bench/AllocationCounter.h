#pragma once
// Counts heap allocations so a benchmark can show that its steady state allocates nothing. The global
// allocation functions are replaced here: include this header in exactly one source of a benchmark program.
// The replacements pair malloc with free; the compiler cannot see that and warns.
#include <atomic>
#include <cstdlib>
#include <new>

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

inline std::atomic<long> allocations{0};

// A second source of the same program defines VANDREL_ALLOCATIONS_COUNTED_ELSEWHERE before including this
// header: it reads the one counter without replacing the allocation functions again.
#ifndef VANDREL_ALLOCATIONS_COUNTED_ELSEWHERE
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#endif
