#pragma once
// All-or-nothing allocation of many equal elements in a few large blocks; giving freed memory back.
#include <cstddef>
#include <cstdint>

struct TPtrBlockDesc {
    int32_t ElemsPerBlock = 0;
    size_t ElemSize = 0;
    size_t ElemCount = 0;
    void **Pointers = nullptr; // one per element, provided by the caller
};

// False at once without a pointer array or with ElemsPerBlock < 1. When a block cannot be
// allocated, every block so far is freed and all pointers are null.
bool AllocPtrBlocks(TPtrBlockDesc &Desc);
void FreePtrBlocks(TPtrBlockDesc &Desc);
inline void *AdvancePointer(void *P, uint16_t Bytes) { return static_cast<char *>(P) + Bytes; }

// For tests: make the n-th following block allocation fail (0 = never).
void SetPtrBlockFailureForTest(int N);

// Hands the heap's free pages back to the system. The allocator keeps freed memory for reuse,
// so after a large document closes the process would stay as big as it was.
void ReleaseFreeMemory();
