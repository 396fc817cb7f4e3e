/*
 * Checks a generated picture and turns it into the three files stored for it. The text description
 * and the preload are both built from the same skin list in the same order, so a skin's index
 * means the same in each. Only encode runs the validity check; the individual encoders rely on its
 * having passed.
 */
#include "PictureWriter.h"

#include <cstdio>

#include "engine/gfx/TexturePreload.h"

namespace datagen {

namespace {

constexpr int MAX_PICTURE_SIZE = 1024;
constexpr int TGA_HEADER_SIZE = 18;
constexpr std::uint8_t TGA_TYPE_TRUE_COLOR = 2;
constexpr std::uint8_t TGA_DESCRIPTOR_ALPHA_BITS = 8;

}  // namespace

// Needs width * height * 4 bytes in rgba and sizes that fit 16 bits. The buffer starts zeroed, so
// header fields not set below, such as the image ID length and the colour map, stay 0.
std::vector<std::uint8_t> PictureWriter::encodeTga(const GeneratedPicture& picture) {
    const int w = picture.width;
    const int h = picture.height;
    std::vector<std::uint8_t> out(TGA_HEADER_SIZE + static_cast<size_t>(w) * h * 4, 0);
    out[2] = TGA_TYPE_TRUE_COLOR;
    // Sizes are little-endian: a width of 1024 becomes the bytes 0 and 4.
    out[12] = static_cast<std::uint8_t>(w & 0xFF);
    out[13] = static_cast<std::uint8_t>(w >> 8);
    out[14] = static_cast<std::uint8_t>(h & 0xFF);
    out[15] = static_cast<std::uint8_t>(h >> 8);
    out[16] = 32;
    out[17] = TGA_DESCRIPTOR_ALPHA_BITS;
    std::uint8_t* p = out.data() + TGA_HEADER_SIZE;
    // The descriptor leaves the top-origin bit clear, which tells readers that the bottom row
    // comes first. Copying rows top-down would show the picture upside down.
    for (int y = h - 1; y >= 0; --y) {
        const std::uint8_t* row = picture.rgba.data() + static_cast<size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x, p += 4) {
            p[0] = row[x * 4 + 2];
            p[1] = row[x * 4 + 1];
            p[2] = row[x * 4 + 0];
            p[3] = row[x * 4 + 3];
        }
    }
    return out;
}

std::string PictureWriter::encodeIni(const GeneratedPicture& picture) {
    std::string out;
    char line[128];
    for (size_t i = 0; i < picture.skins.size(); ++i) {
        const SkinRect& s = picture.skins[i];
        snprintf(line, sizeof line, "[Skin %d]\nleft=%d\ntop=%d\nwidth=%d\nheight=%d\n", static_cast<int>(i), s.left,
                 s.top, s.width, s.height);
        out += line;
        // A zero adjustment is left out, matching the default in SkinRect.
        if (s.originAdjustX != 0) {
            snprintf(line, sizeof line, "origin_adjust_x=%d\n", s.originAdjustX);
            out += line;
        }
        if (s.originAdjustY != 0) {
            snprintf(line, sizeof line, "origin_adjust_y=%d\n", s.originAdjustY);
            out += line;
        }
        out += "\n";
    }
    return out;
}

AtlasDescription PictureWriter::describe(const GeneratedPicture& picture) {
    AtlasDescription atlas;
    atlas.pictureWidth = picture.width;
    atlas.pictureHeight = picture.height;
    atlas.bHasAlpha = true;
    for (const SkinRect& s : picture.skins)
        atlas.skins.push_back(AtlasSkinRecord{s.left, s.top, s.width, s.height, s.originAdjustX, s.originAdjustY});
    return atlas;
}

bool PictureWriter::isValid(const GeneratedPicture& picture, std::string* reason) {
    char text[160];
    if (picture.name.empty()) {
        *reason = "a picture without a name";
        return false;
    }
    // The size is checked before the pixel count, so the multiplication below works on small
    // positive numbers only.
    if (picture.width < 1 || picture.height < 1 || picture.width > MAX_PICTURE_SIZE ||
        picture.height > MAX_PICTURE_SIZE) {
        snprintf(text, sizeof text, "size %dx%d", picture.width, picture.height);
        *reason = picture.name + ": " + text;
        return false;
    }
    // Four bytes per texel, exactly: a 2x2 picture needs 16 bytes, and both 15 and 17 are refused.
    if (picture.rgba.size() != static_cast<size_t>(picture.width) * picture.height * 4) {
        *reason = picture.name + ": pixels do not match the size";
        return false;
    }
    if (picture.skins.empty()) {
        *reason = picture.name + ": no skin";
        return false;
    }
    for (size_t i = 0; i < picture.skins.size(); ++i) {
        const SkinRect& s = picture.skins[i];
        // A skin may touch the edge: in a picture 64 wide, left 48 with width 16 passes and width
        // 17 fails.
        if (s.width < 1 || s.height < 1 || s.left < 0 || s.top < 0 || s.left + s.width > picture.width ||
            s.top + s.height > picture.height) {
            snprintf(text, sizeof text, "skin %d (%d,%d %dx%d) is not inside the picture", static_cast<int>(i), s.left,
                     s.top, s.width, s.height);
            *reason = picture.name + ": " + text;
            return false;
        }
    }
    return true;
}

bool PictureWriter::encode(const GeneratedPicture& picture, std::vector<GeneratedFile>& out, std::string* reason) {
    // Validation comes before the first push, so a refused picture leaves the output list
    // unchanged.
    if (!isValid(picture, reason)) return false;
    out.push_back({picture.name, encodeTga(picture)});
    const std::string ini = encodeIni(picture);
    out.push_back({picture.name + ".ini", std::vector<std::uint8_t>(ini.begin(), ini.end())});
    out.push_back({picture.name + ".ini.preload", TexturePreload::build(describe(picture))});
    return true;
}

}  // namespace datagen
