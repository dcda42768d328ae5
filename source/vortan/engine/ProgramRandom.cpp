/*
 * Keeps one 32-bit linear congruential state behind a single mutex, so callers in any thread draw
 * from one shared sequence; each function locks before touching it.
 */
#include "vortan/engine/ProgramRandom.h"

#include <mutex>

namespace {
std::mutex gRandomLock;
uint32_t gSeed = 0;
} // namespace

double ProgramRandom()
{
    std::lock_guard<std::mutex> lock(gRandomLock);
    gSeed = gSeed * 134775813u + 1u;
    // The new state over 2^32 is at most (2^32-1)/2^32, so the result stays below 1.
    return gSeed * (1.0 / 4294967296.0);
}

void ProgramRandomVector(double *Out, const double *Lower, const double *Upper, int Count)
{
    std::lock_guard<std::mutex> lock(gRandomLock);
    for (int i = 0; i < Count; ++i) {
        gSeed = gSeed * 134775813u + 1u;
        Out[i] = Lower[i] + gSeed * (1.0 / 4294967296.0) * (Upper[i] - Lower[i]);
    }
}

uint32_t ProgramRandomSeed()
{
    std::lock_guard<std::mutex> lock(gRandomLock);
    return gSeed;
}

void SetProgramRandomSeed(uint32_t seed)
{
    std::lock_guard<std::mutex> lock(gRandomLock);
    gSeed = seed;
}
