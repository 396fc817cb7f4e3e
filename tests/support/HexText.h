#pragma once
// Bytes as lower-case hex, for failure messages that name the input.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

inline std::string hexOf(const std::vector<uint8_t>& bytes) {
    std::string out;
    char two[4];
    for (uint8_t b : bytes) {
        std::snprintf(two, sizeof two, "%02x", b);
        out += two;
    }
    return out;
}
