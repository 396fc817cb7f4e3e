#pragma once
// The atlas of a picture in memory and its compiled file form, the preload
// (the picture's file name followed by ".ini.preload"), little-endian:
//
//   0    4       1
//   4    4       picture width in texels
//   8    4       picture height in texels
//   12   1       1 with an alpha channel (a 32-bit TGA), 0 without (a JPEG)
//   13   3       unused, written as 0
//   16   4       skin count n
//   20   24 * n  per skin: left, top, width, height, origin_adjust_x, origin_adjust_y
//
// Every value is a signed 32-bit integer. The texture reads it; the data
// tools and the tests write it with build(). Depends on nothing of the
// engine, so a tool can compile it alone.
#include <cstdint>
#include <vector>

struct AtlasSkinRecord {
    int32_t left, top, width, height;
    int32_t originAdjustX, originAdjustY;
};

struct AtlasDescription {
    int32_t pictureWidth = 0;
    int32_t pictureHeight = 0;
    bool bHasAlpha = false;
    std::vector<AtlasSkinRecord> skins;
};

constexpr int32_t PRELOAD_VERSION = 1;
constexpr int PRELOAD_HEADER_BYTES = 20;
constexpr int PRELOAD_SKIN_BYTES = 24;

class TexturePreload {
public:
    // The preload file's bytes for a description.
    static std::vector<uint8_t> build(const AtlasDescription& atlas);
};
