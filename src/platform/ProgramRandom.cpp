#include "platform/ProgramRandom.h"

uint32_t programRandomState = 0;

void seedProgramRandom(uint32_t seed) { programRandomState = seed; }

uint32_t programRandom() {
    programRandomState = programRandomState * 214013u + 2531011u;
    return programRandomState >> 16;
}

float programRandomFraction() { return static_cast<float>(programRandom()) / 65536.0f; }
