/*
 * Hashes a level's name into a 32-bit state and steps that state once per draw, so adding,
 * dropping or reordering a draw changes the values that later callers get.
 */
#include "LevelRandom.h"

namespace levelgen {

LevelRandom::LevelRandom(const std::wstring& seedName) {
    // FNV-1a over the name's characters; xorshift needs a state other than 0.
    uint32_t hash = 2166136261u;
    for (wchar_t c : seedName) {
        hash ^= static_cast<uint32_t>(c);
        hash *= 16777619u;
    }
    state = hash ? hash : 0x9e3779b9u;
}

uint32_t LevelRandom::next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// Keeps the top 24 bits, which a float holds exactly: the largest result is 16777215 / 16777216,
// so it can't round up to 1.
float LevelRandom::fraction() { return static_cast<float>(next() >> 8) / 16777216.0f; }

float LevelRandom::range(float low, float high) { return low + (high - low) * fraction(); }

int32_t LevelRandom::below(int32_t count) {
    return count > 0 ? static_cast<int32_t>(next() % static_cast<uint32_t>(count)) : 0;
}

}  // namespace levelgen
