#pragma once
// Counts the heap allocations of this test program (global operator new is replaced in
// AllocationCounter.cpp), so a test can check that a loop allocates nothing.
#include <cstdint>

// Allocations made by the calling thread so far.
uint64_t AllocationCount();
