#pragma once
// The program's one random generator: 32-bit linear congruential, seed 0 at program start, never
// reseeded, shared by the Monte Carlo strategies and the formula function RANDOM.
#include <cstdint>

// Next value in [0, 1); thread-safe, the sequence is the same at every program start.
double ProgramRandom();
// Count values of the same sequence under one lock: Out[i] := Lower[i] + r * (Upper[i] - Lower[i]).
void ProgramRandomVector(double *Out, const double *Lower, const double *Upper, int Count);

// For tests only: the generator's state, to restore it afterwards.
uint32_t ProgramRandomSeed();
void SetProgramRandomSeed(uint32_t Seed);
