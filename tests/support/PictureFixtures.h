#pragma once
// Small picture files made by the tests: TGA headers of any kind, and JPEG
// files of one, three or four components made with libjpeg directly.
#include <cstdint>
#include <string>
#include <vector>

// A pixel word as the engine holds it: bytes red, green, blue, alpha.
constexpr uint32_t rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255) {
    return r | g << 8 | b << 16 | a << 24;
}

// Opaque pixel words of the plain colours.
namespace opaque {
constexpr uint32_t RED = rgba(255, 0, 0);
constexpr uint32_t GREEN = rgba(0, 255, 0);
constexpr uint32_t BLUE = rgba(0, 0, 255);
constexpr uint32_t WHITE = rgba(255, 255, 255);
constexpr uint32_t BLACK = rgba(0, 0, 0);
}  // namespace opaque

struct TgaHeader {
    int width = 0;
    int height = 0;
    int type = 2;
    int depth = 32;
    int descriptor = 8;
    int idLength = 0;
};

// The 18-byte header, then the pixels (engine words) as stored: the first
// stored row first, each pixel written blue, green, red, alpha.
std::string makeTga(const TgaHeader& header, const std::vector<uint32_t>& storedPixels);

enum class JpegKind { Rgb, Grey, Cmyk, ProgressiveRgb };
// A width x height JPEG; channel c of pixel (x, y) is (x * 4 + y * 4 + c * 50)
// & 0xFF, a smooth gradient up to 24 x 16 pixels.
std::string makeJpeg(int width, int height, JpegKind kind, int quality = 90);

// The offset of the frame header's height field (after FF C0 / FF C2 and the
// length and precision bytes); std::string::npos when there is none.
size_t findJpegSizeField(const std::string& jpeg);
