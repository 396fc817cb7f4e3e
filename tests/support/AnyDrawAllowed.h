#pragma once
// Draws of a test's own generator, outside any role's check, for as long as
// the guard lives.
//
//   AnyDrawAllowed anyDraw;
//   NetRandom same;
//   same.seed(11);
#include "engine/net/NetRandom.h"

struct AnyDrawAllowed {
    bool (*saved)() = NetRandom::drawAllowed;
    AnyDrawAllowed() { NetRandom::drawAllowed = NetRandom::allowAlways; }
    ~AnyDrawAllowed() { NetRandom::drawAllowed = saved; }
    AnyDrawAllowed(const AnyDrawAllowed&) = delete;
    AnyDrawAllowed& operator=(const AnyDrawAllowed&) = delete;
};
