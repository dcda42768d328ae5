/*
 * Checks the program's generator against hand-computed draws: each call steps the 32-bit seed as
 * seed*134775813+1 mod 2^32 and returns the new seed over 2^32. It also checks that the vector
 * draw maps each draw onto its own bounds in index order. Each test saves the seed first and
 * restores it at the end, so later tests find the generator as they left it.
 */
#include "vortan/engine/ProgramRandom.h"

#include <gtest/gtest.h>

TEST(ProgramRandom, FirstValuesFromSeedZero)
{
    const uint32_t saved = ProgramRandomSeed();
    // From seed 0 the first draw is already 1/2^32, so the seed is advanced before it is turned
    // into a value.
    SetProgramRandomSeed(0);
    // seed 1 -> 1/2^32; seed 1*134775813+1 = 134775814 -> 134775814/2^32.
    EXPECT_DOUBLE_EQ(ProgramRandom(), 1.0 / 4294967296.0);
    EXPECT_DOUBLE_EQ(ProgramRandom(), 134775814.0 / 4294967296.0);
    // (134775814*134775813+1) mod 2^32, computed by hand with 64-bit arithmetic.
    const uint64_t third = (134775814ull * 134775813ull + 1ull) % 4294967296ull;
    EXPECT_DOUBLE_EQ(ProgramRandom(), static_cast<double>(third) / 4294967296.0);
    SetProgramRandomSeed(saved);
}

TEST(ProgramRandom, VectorDrawsTheSameSequence)
{
    const uint32_t Saved = ProgramRandomSeed();
    SetProgramRandomSeed(12345);
    const double Lower[3] = {0, -1, 10}, Upper[3] = {1, 1, 20};
    double Expected[3];
    // Entry i is Lower + u*(Upper - Lower); a draw of u = 0.5 would give 0.5, 0 and 15 for the
    // three ranges.
    for (int i = 0; i < 3; ++i) Expected[i] = Lower[i] + ProgramRandom() * (Upper[i] - Lower[i]);
    SetProgramRandomSeed(12345);
    double Out[3];
    ProgramRandomVector(Out, Lower, Upper, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Out[i], Expected[i]);
    SetProgramRandomSeed(Saved);
}
