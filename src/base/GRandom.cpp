#include "base/GRandom.h"

namespace {
uint32_t randomState = 1;  // the C library's state before any seed
}

void GRandSeed(uint32_t seed) { randomState = seed; }

int32_t GRand() {
  randomState = randomState * 214013u + 2531011u;
  return static_cast<int32_t>((randomState >> 16) & 0x7FFF);
}

uint32_t GRandState() { return randomState; }
