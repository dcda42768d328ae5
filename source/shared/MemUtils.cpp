/*
 * Lays out a TPtrBlockDesc's elements in heap blocks of ElemsPerBlock elements each, filling
 * consecutive Pointers entries with addresses inside each block. Freeing deletes each block
 * through its first element's pointer. A thread-local countdown lets tests make one allocation
 * fail.
 */
#include "shared/MemUtils.h"

#include <new>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {
thread_local int tFailAfter = 0;

char *AllocateBlock(size_t bytes)
{
    // With 2 set, the first call counts down to 1 and succeeds, the second reaches 0 and fails,
    // and later calls succeed again.
    if (tFailAfter > 0 && --tFailAfter == 0) return nullptr;
    return new (std::nothrow) char[bytes];
}
} // namespace

void SetPtrBlockFailureForTest(int n) { tFailAfter = n; }

bool AllocPtrBlocks(TPtrBlockDesc &d)
{
    if (!d.Pointers || d.ElemsPerBlock < 1) return false;
    const size_t per = static_cast<size_t>(d.ElemsPerBlock);
    for (size_t first = 0; first < d.ElemCount; first += per) {
        const size_t n = d.ElemCount - first < per ? d.ElemCount - first : per;
        char *block = AllocateBlock(n * d.ElemSize == 0 ? 1 : n * d.ElemSize);
        if (!block) {
            // Nulls the unfilled pointers, so FreePtrBlocks deletes only the blocks made so far
            // (delete[] of null does nothing).
            for (size_t k = first; k < d.ElemCount; ++k) d.Pointers[k] = nullptr;
            FreePtrBlocks(d);
            return false;
        }
        for (size_t k = 0; k < n; ++k) d.Pointers[first + k] = block + k * d.ElemSize;
    }
    return true;
}

void FreePtrBlocks(TPtrBlockDesc &d)
{
    if (!d.Pointers || d.ElemsPerBlock < 1) return;
    const size_t per = static_cast<size_t>(d.ElemsPerBlock);
    for (size_t first = 0; first < d.ElemCount; first += per) {
        delete[] static_cast<char *>(d.Pointers[first]);
        const size_t n = d.ElemCount - first < per ? d.ElemCount - first : per;
        for (size_t k = 0; k < n; ++k) d.Pointers[first + k] = nullptr;
    }
}

void ReleaseFreeMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
