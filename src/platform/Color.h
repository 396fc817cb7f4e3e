#pragma once
// Packed colour: bytes in memory order red, green, blue, alpha
// (as an integer: alpha in the top byte, red in the low byte).
#include <cstdint>

// Opaque white: the neutral tint of vertices and text.
constexpr uint32_t WHITE = 0xFFFFFFFFu;

// 0xAARRGGBB to this packing (0xAABBGGRR) and back: the lowest and the third
// byte exchanged.
constexpr uint32_t swapRedBlue(uint32_t colour) {
    return (colour & 0xFF00FF00u) | ((colour & 0xFFu) << 16) | ((colour >> 16) & 0xFFu);
}

void lerpColor(uint32_t* result, uint32_t a, uint32_t b, float t);
// Any output may be null and is then skipped.
void colorToHsv(uint32_t color, float* hue, float* saturation, float* value, float* alpha);
uint32_t hsvToColor(float hue, float saturation, float value, float alpha);
