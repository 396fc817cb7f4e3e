/*
 * Runs a linear congruential generator on one global 32-bit state and finds a seed for it.
 * makeStartupSeed only returns a number; seedProgramRandom has to be given it before the draws
 * follow from it. Equal seeds give equal sequences, and the state has no lock.
 */
#include "platform/ProgramRandom.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <ctime>

namespace {

bool readKernelRandom(uint32_t* seed) {
    // GRND_NONBLOCK: early in boot the pool may not be ready; the next source takes over.
    return getrandom(seed, sizeof *seed, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof *seed);
}

bool readDeviceRandom(uint32_t* seed) {
    const int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const ssize_t n = read(fd, seed, sizeof *seed);
    close(fd);
    // A short read counts as a failure, since part of the seed would be unset.
    return n == static_cast<ssize_t>(sizeof *seed);
}

uint32_t readClock() {
    timespec now = {};
    clock_gettime(CLOCK_REALTIME, &now);
    // Two processes started in the same second still differ in nanoseconds and id.
    const uint64_t mixed = static_cast<uint64_t>(now.tv_sec) * 1000000007u + static_cast<uint64_t>(now.tv_nsec);
    return static_cast<uint32_t>(mixed ^ (mixed >> 32)) ^ static_cast<uint32_t>(getpid());
}

}  // namespace

uint32_t programRandomState = 0;

SeedSource kernelSeedSource = readKernelRandom;
SeedSource deviceSeedSource = readDeviceRandom;
uint32_t (*clockSeedSource)() = readClock;

void seedProgramRandom(uint32_t seed) { programRandomState = seed; }

uint32_t programRandom() {
    // Wraps modulo 2^32. From state 1 the next state is 2745024, and the draw is 2745024 >> 16 =
    // 41.
    programRandomState = programRandomState * 214013u + 2531011u;
    return programRandomState >> 16;
}

// The largest draw gives 65535 / 65536, which a float holds exactly, so 1 is not reached.
float programRandomFraction() { return static_cast<float>(programRandom()) / 65536.0f; }

uint32_t makeStartupSeed() {
    uint32_t seed = 0;
    if (kernelSeedSource && kernelSeedSource(&seed)) return seed;
    if (deviceSeedSource && deviceSeedSource(&seed)) return seed;
    return clockSeedSource();
}
