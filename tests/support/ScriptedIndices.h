#pragma once
// The campaign indices whose waves are scripts (the 56 scripts and their
// later variants): every index but the boss waves (9, 19, 29, 49, 69, 89,
// 99, 119) and the prefab waves (30-39, 50-59, 70-79, 100-109).
#include <array>
#include <cstdint>

inline constexpr std::array<int32_t, 72> kScriptedIndices = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  10, 11, 12, 13, 14, 15, 16,  17,  18,  20,  21,  22,  23,  24,  25,
    26, 27, 28, 40, 41, 42, 43, 44, 45, 46, 47, 48, 60, 61, 62, 63,  64,  65,  66,  67,  68,  80,  81,  82,
    83, 84, 85, 86, 87, 88, 90, 91, 92, 93, 94, 95, 96, 97, 98, 110, 111, 112, 113, 114, 115, 116, 117, 118,
};
