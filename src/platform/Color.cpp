/*
 * Blends packed colours and converts them to and from hue, saturation and value, working on the
 * channels as floats. Hue is a fraction of a full turn, not degrees. Results are cut to bytes, not
 * rounded, so 127.5 is stored as 127.
 */
#include "platform/Color.h"

#include <cmath>

namespace {
uint32_t channel(uint32_t color, int k) { return (color >> (8 * k)) & 0xFF; }

// Cut toward zero and keep the low 8 bits; values no int can hold give 0.
uint32_t cutToByte(double v) {
    // Written as a negated range test so that NaN, which fails both comparisons, also gives 0;
    // casting such values to int would be undefined.
    if (!(v > -2147483648.0 && v < 2147483648.0)) return 0;
    return static_cast<uint32_t>(static_cast<int32_t>(v)) & 0xFF;
}

uint32_t pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | g << 8 | b << 16 | a << 24; }

float clamp01(float v) { return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v; }
}  // namespace

void lerpColor(uint32_t* result, uint32_t a, uint32_t b, float t) {
    if (!result) return;
    uint32_t packed = 0;
    for (int k = 0; k < 4; ++k) {
        float ak = static_cast<float>(channel(a, k));
        float bk = static_cast<float>(channel(b, k));
        // Meant for t from 0 to 1, since nothing clamps the result: 200 to 250 at t = 2 gives 300,
        // which wraps to 44.
        packed |= cutToByte((bk - ak) * t + ak) << (8 * k);
    }
    *result = packed;
}

void colorToHsv(uint32_t color, float* hue, float* saturation, float* value, float* alpha) {
    float r = channel(color, 0) / 255.0f;
    float g = channel(color, 1) / 255.0f;
    float b = channel(color, 2) / 255.0f;
    float max = std::fmax(r, std::fmax(g, b));
    float min = std::fmin(r, std::fmin(g, b));
    float delta = max - min;
    float h = 0.0f;
    float s = 0.0f;
    // Greys keep hue and saturation 0. This also guards the division by max, because black has
    // delta 0.
    if (delta != 0.0f) {
        float dr = ((max - r) / 6.0f + delta / 2.0f) / delta;
        float dg = ((max - g) / 6.0f + delta / 2.0f) / delta;
        float db = ((max - b) / 6.0f + delta / 2.0f) / delta;
        if (max == r)
            h = db - dg;
        else if (max == g)
            h = 1.0f / 3.0f + dr - db;
        else
            h = 2.0f / 3.0f + dg - dr;
        // Reds leaning to blue come out negative: for r 1, g 0, b 0.5, db - dg is about 0.583 -
        // 0.667 = -0.083, which becomes 0.917.
        if (h < 0.0f) h += 1.0f;
        if (h > 1.0f) h -= 1.0f;
        s = delta / max;
    }
    if (hue) *hue = h;
    if (saturation) *saturation = s;
    if (value) *value = max;
    if (alpha) *alpha = channel(color, 3) / 255.0f;
}

uint32_t hsvToColor(float hue, float saturation, float value, float alpha) {
    float h = std::isfinite(hue) ? std::fmod(hue, 1.0f) : 0.0f;
    float s = clamp01(saturation);
    float v = clamp01(value);
    float V = v * 255.0f;
    float r = V;
    float g = V;
    float b = V;
    if (s != 0.0f) {
        // The remainder keeps the sign of the hue, so -0.25 becomes 0.75. A hue of -1 ends at
        // exactly 1, hence the clamp of the sector to 5 below.
        if (hue < 0.0f) h += 1.0f;
        float m = h * 6.0f;
        int i = static_cast<int>(m);
        i = i < 0 ? 0 : i > 5 ? 5 : i;
        float f = m - static_cast<float>(i);
        float p = (1.0f - s) * v * 255.0f;
        // Hue 0.25 at full saturation and value gives m = 1.5, sector 1 and f = 0.5, so red is q =
        // 127.5 and green is 255.
        float q = (1.0f - s * f) * v * 255.0f;
        float t = (1.0f - (1.0f - f) * s) * v * 255.0f;
        switch (i) {
            case 0: r = V; g = t; b = p; break;
            case 1: r = q; g = V; b = p; break;
            case 2: r = p; g = V; b = t; break;
            case 3: r = p; g = q; b = V; break;
            case 4: r = t; g = p; b = V; break;
            default: r = V; g = p; b = q; break;
        }
    }
    return pack(cutToByte(r), cutToByte(g), cutToByte(b), cutToByte(alpha * 255.0f));
}
