#pragma once
// The program-wide linear congruential generator, for randomness that need not
// agree between peers: x := x * 214013 + 2531011, a draw is x >> 16.
#include <cstdint>

extern uint32_t programRandomState;

void seedProgramRandom(uint32_t seed);
// Advances the state once and answers x >> 16 (0 to 65535).
uint32_t programRandom();
// A draw as a fraction in [0, 1).
float programRandomFraction();

// Where a start-up seed comes from, tried in this order: the kernel's random
// source, then the random device, then the clock. A source that has nothing
// answers false. Tests replace them.
typedef bool (*SeedSource)(uint32_t* seed);
extern SeedSource kernelSeedSource;
extern SeedSource deviceSeedSource;
extern uint32_t (*clockSeedSource)();

// A seed that differs from run to run, so that two runs draw different numbers.
uint32_t makeStartupSeed();
