#include "engine/net/NetRandom.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "engine/core/ErrorManager.h"

static_assert(std::endian::native == std::endian::little, "the state slots are stored little-endian");

namespace {
constexpr int32_t shiftM = 397;
constexpr uint32_t matrixA = 0x9908b0dfu;
constexpr uint32_t upperMask = 0x80000000u;
constexpr uint32_t lowerMask = 0x7fffffffu;
}  // namespace

bool (*NetRandom::drawAllowed)() = &NetRandom::allowAlways;

bool NetRandom::allowAlways() { return true; }

NetRandom::NetRandom() : index(indexUnseeded), fill(0) {
    // The words are meaningless until seeded; zero them so that a recording
    // of an unseeded generator carries no stray memory.
    std::memset(state, 0, sizeof(state));
}

void NetRandom::seed(uint32_t value) {
    uint32_t word = value;
    state[0] = word;
    for (int32_t i = 1; i < stateWords; ++i) {
        word = 1812433253u * (word ^ (word >> 30)) + static_cast<uint32_t>(i);
        state[i] = word;
    }
    index = indexRegenerate;
}

void NetRandom::regenerate() {
    // Slots restored from a recording may carry upper bits; only the low word counts.
    auto word = [this](int32_t i) { return static_cast<uint32_t>(state[i]); };
    for (int32_t k = 0; k < stateWords; ++k) {
        const uint32_t y = (word(k) & upperMask) | (word((k + 1) % stateWords) & lowerMask);
        state[k] = word((k + shiftM) % stateWords) ^ (y >> 1) ^ ((y & 1u) ? matrixA : 0u);
    }
    index = 0;
}

uint32_t NetRandom::next() {
    if (index < 0 || index >= stateWords) {
        if (index == indexUnseeded)
            seed(defaultSeed);
        regenerate();
    }
    uint32_t y = static_cast<uint32_t>(state[index++]);
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    y ^= y >> 18;
    return y;
}

void NetRandom::checkDrawAllowed() {
    // A draw the other peers do not make puts the games out of step for good;
    // the played program stops as a debug build does.
    if (!drawAllowed())
        oqaAssertFailed(L"Assertion failed.", "THEROLE->bExecutesOnServer && THEROLE->bExecutesOnClient", __func__,
                        __FILE__, __LINE__);
}

int32_t NetRandom::getI(int32_t n) {
    checkDrawAllowed();
    // A negative bound is never passed; answer 0 without a draw.
    if (n <= 0)
        return 0;
    return static_cast<int32_t>(next() % static_cast<uint32_t>(n));
}

float NetRandom::getF(float x) {
    checkDrawAllowed();
    if (x == 0.0f)
        return 0.0f;
    const double bound = x;
    return static_cast<float>(std::fmod(static_cast<double>(next()) * bound / 4294967295.0, bound));
}
