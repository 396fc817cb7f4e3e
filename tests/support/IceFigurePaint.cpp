/*
 * Writes white blocks straight into the saved source pixels of the bossIceLUT texture, so that
 * code reading that image afterwards finds a figure there.
 */
#include "support/IceFigurePaint.h"

#include <gtest/gtest.h>

#include <cstddef>

#include "engine/core/ResourceManager.h"
#include "engine/gfx/MemoryImageFile.h"
#include "engine/gfx/Texture.h"
#include "support/GameRig.h"

void paintIceBlock(GameRig& rig, int frame, int left, int top, int size, uint32_t alpha) {
    auto* texture = dynamic_cast<Texture*>(rig.resources->find(L"bossIceLUT", true));
    ASSERT_NE(texture, nullptr);
    MemoryImageFile* image = texture->getSavedSourceData();
    // Frames lie side by side, so only x is shifted: frame 2 with left 12 starts at column 44.
    for (int y = top; y < top + size; ++y)
        for (int x = 16 * frame + left; x < 16 * frame + left + size; ++x)
            image->pixels[static_cast<size_t>(y * image->width + x)] = (alpha << 24) | 0x00ffffffu;
}

void paintIceFigure(GameRig& rig) {
    paintIceBlock(rig, 0, 6, 6, 4, 255);
    paintIceBlock(rig, 1, 2, 7, 2, 255);
    paintIceBlock(rig, 2, 12, 7, 2, 255);
    paintIceBlock(rig, 3, 8, 7, 2, 200);
}
