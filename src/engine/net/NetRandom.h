#pragma once
// The random generator every peer of a game runs in step (MT19937). Its
// memory is stored verbatim in recordings, so the layout below is a file
// format: 624 words in 8-byte little-endian slots, the index, 4 fill bytes.
#include <cstdint>

class NetRandom {
public:
    static constexpr int32_t stateWords = 624;
    // `index` of a generator that must regenerate before its next draw.
    static constexpr int32_t indexRegenerate = 624;
    // `index` of a generator that was never seeded.
    static constexpr int32_t indexUnseeded = 625;
    // Seed a never-seeded generator takes at its first draw.
    static constexpr uint32_t defaultSeed = 5489u;

    // Each 32-bit word in an 8-byte slot whose upper half is 0.
    uint64_t state[stateWords];
    // Next word to temper; 624: regenerate first; 625: never seeded.
    int32_t index;
    int32_t fill;

    // Asked before every draw, in every build; false means the draw happens in code
    // that does not run identically on every peer. The network role installs
    // its check; the default allows every draw.
    static bool (*drawAllowed)();
    static bool allowAlways();

    NetRandom();

    void seed(uint32_t value);
    // The next raw output, as the reference implementation gives it.
    uint32_t next();
    // 0 .. n-1; 0 without a draw when n is 0.
    int32_t getI(int32_t n);
    // 0 up to (not including) x; 0 without a draw when x is 0.
    float getF(float x);

private:
    void regenerate();
    static void checkDrawAllowed();
};

static_assert(sizeof(NetRandom) == 5000, "NetRandom's memory is a recording format");
