#pragma once
// The generator's one source of chance: a 32-bit xorshift sequence seeded
// from the level's name, so that a level comes out the same on every run.
#include <cstdint>
#include <string>

namespace levelgen {

class LevelRandom {
public:
    explicit LevelRandom(const std::wstring& seedName);

    uint32_t next();
    // In [0, 1).
    float fraction();
    // In [low, high).
    float range(float low, float high);
    // In [0, count).
    int32_t below(int32_t count);

private:
    uint32_t state;
};

}  // namespace levelgen
