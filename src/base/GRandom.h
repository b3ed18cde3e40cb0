#pragma once
// The engine's one process-wide pseudo-random generator, with the classic C library rule
// (state = state * 214013 + 2531011, result (state >> 16) & 0x7FFF) so that shakes, flag
// draws and cipher keys behave the same on every platform. Main thread only.
#include <cstdint>

void GRandSeed(uint32_t seed);
// Next value, 0 to 32767.
int32_t GRand();
// Current state, for developer displays and tests.
uint32_t GRandState();
