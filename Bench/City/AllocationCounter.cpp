// The city benchmarks' one copy of the counting allocation functions.
#include "Bench/AllocationCounter.h"

#include "Bench/World/AllocationCounter.h"

long AllocationCount() {
    return allocations.load(std::memory_order_relaxed);
}
