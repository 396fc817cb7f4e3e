/*
 * Serialises an atlas description field by field into the preload layout, so neither struct
 * padding nor the host's byte order reaches the file.
 */
#include "engine/gfx/TexturePreload.h"

namespace {

void writeInt32(std::vector<uint8_t>& out, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    // Lowest byte first: 300 is written as 2C 01 00 00.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> TexturePreload::build(const AtlasDescription& atlas) {
    std::vector<uint8_t> out;
    out.reserve(PRELOAD_HEADER_BYTES + atlas.skins.size() * PRELOAD_SKIN_BYTES);
    writeInt32(out, PRELOAD_VERSION);
    writeInt32(out, atlas.pictureWidth);
    writeInt32(out, atlas.pictureHeight);
    out.push_back(atlas.bHasAlpha ? 1 : 0);
    // Pads the one-byte alpha flag to four, which puts the skin count at offset 16.
    out.insert(out.end(), 3, 0);
    writeInt32(out, static_cast<int32_t>(atlas.skins.size()));
    for (const AtlasSkinRecord& r : atlas.skins) {
        for (int32_t v : {r.left, r.top, r.width, r.height, r.originAdjustX, r.originAdjustY}) writeInt32(out, v);
    }
    return out;
}
