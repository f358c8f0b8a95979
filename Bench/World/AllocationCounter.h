#pragma once
// Heap allocations made by the whole process so far; the world benchmarks report them per item.
long AllocationCount();
