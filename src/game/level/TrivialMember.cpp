/*
 * Steps a wrapping 32-bit generator; from state 0 the first draw is 38.
 */
#include "game/level/TrivialMember.h"

int32_t TrivialMember::draw() {
    state = state * 214013u + 2531011u;
    return static_cast<int32_t>(state >> 16);
}
