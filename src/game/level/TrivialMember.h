#pragma once
// A member random generator for editor objects that keep their own
// sequence: a 32-bit linear congruential state. The constructor leaves the
// state as it is; the owner seeds it before the first draw.
#include <cstdint>

class TrivialMember {
public:
    uint32_t state;

    TrivialMember() {}

    // Steps the state and returns its upper 16 bits (0 to 65535).
    int32_t draw();
};
