#pragma once
// Counts the heap allocations of this test program (global operator new is replaced in
// AllocationCounter.cpp), so a test can check that a loop allocates nothing, or how the memory
// a piece of work asks for grows with its size.
#include <cstdint>

// Allocations made by the calling thread so far.
uint64_t AllocationCount();
// Bytes the calling thread asked for in them (freed ones included).
uint64_t AllocatedBytes();
