/*
 * Replaces the global new and delete operators so that each thread counts its own allocations and
 * requested bytes, which AllocationCount and AllocatedBytes read back. Memory comes from malloc
 * and goes back to free; the throwing forms throw bad_alloc when malloc returns nothing.
 */
#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
thread_local uint64_t tAllocations = 0;
thread_local uint64_t tBytes = 0;

void *Allocate(std::size_t Size)
{
    ++tAllocations;
    tBytes += Size;
    // A zero-byte request asks malloc for one byte so that success still gives a usable pointer,
    // while the byte count records the 0 asked for.
    if (void *P = std::malloc(Size == 0 ? 1 : Size))
        return P;
    throw std::bad_alloc();
}
} // namespace

uint64_t AllocationCount() { return tAllocations; }
uint64_t AllocatedBytes() { return tBytes; }

void *operator new(std::size_t Size) { return Allocate(Size); }
void *operator new[](std::size_t Size) { return Allocate(Size); }
void *operator new(std::size_t Size, const std::nothrow_t &) noexcept
{
    ++tAllocations;
    tBytes += Size;
    return std::malloc(Size == 0 ? 1 : Size);
}
void *operator new[](std::size_t Size, const std::nothrow_t &) noexcept
{
    ++tAllocations;
    tBytes += Size;
    return std::malloc(Size == 0 ? 1 : Size);
}
void operator delete(void *P) noexcept { std::free(P); }
void operator delete[](void *P) noexcept { std::free(P); }
void operator delete(void *P, std::size_t) noexcept { std::free(P); }
void operator delete[](void *P, std::size_t) noexcept { std::free(P); }
