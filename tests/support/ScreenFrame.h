#pragma once
// A frame read back from the logical 800 x 480 screen, addressed by logical
// pixel (x from -400, y from -240 up), and the pixels two frames differ in.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

struct ScreenFrame {
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[size_t(240 + y) * 800 + size_t(400 + x)]; }
};

// Pixels that differ between two frames within a box of half size r about
// (cx, cy), clipped to the screen.
inline int framesDiffer(const ScreenFrame& a, const ScreenFrame& b, int cx, int cy, int r) {
    int n = 0;
    for (int y = std::max(-240, cy - r); y < std::min(240, cy + r); ++y)
        for (int x = std::max(-400, cx - r); x < std::min(400, cx + r); ++x) n += a.at(x, y) != b.at(x, y) ? 1 : 0;
    return n;
}
