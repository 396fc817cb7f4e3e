/*
 * Splits a picture over a grid of overlapping tile textures and fills them. The constructor works
 * out the grid, split creates the tiles and turns the owner's quads into skin grids, and upload
 * copies the texels in. Split must run before upload, and both walk the picture row by row with
 * the same steps, so a tile's position in the owner's list is enough to find its place in the
 * picture.
 */
#include "engine/gfx/TextureTiling.h"

#include <algorithm>

#include "engine/core/ErrorManager.h"
#include "engine/gfx/MemoryImageFile.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/SkinGrid.h"
#include "engine/gfx/Texture.h"
#include "platform/WideText.h"

TextureTiling::TextureTiling(int32_t pictureWidth, int32_t pictureHeight, int32_t realWidth, int32_t realHeight,
                             int32_t texelsPerUnit)
    : pictureWidth(pictureWidth), pictureHeight(pictureHeight) {
    // Each axis is decided alone: a picture that is too wide but not too high gets borders on the
    // left and right only.
    borderX = realWidth < pictureWidth ? 1 : 0;
    borderY = realHeight < pictureHeight ? 1 : 0;
    // The step leaves room for the border on both sides. With 256 real texels and one texel per
    // unit it is 254, so a picture 600 wide has tiles starting at 0, 254 and 508.
    stepX = borderX ? realWidth - 2 * texelsPerUnit : realWidth;
    stepY = borderY ? realHeight - 2 * texelsPerUnit : realHeight;
    // The steps are divisors here and loop increments below, so zero or less would crash or never
    // end.
    OQA_ASSERT(stepX > 0 && stepY > 0);
    // Division rounded up: with a step of 254, 508 texels need 2 tiles and 509 need 3.
    tilesPerRow = pictureWidth > 0 ? (pictureWidth - 1) / stepX + 1 : 0;
    tilesPerColumn = pictureHeight > 0 ? (pictureHeight - 1) / stepY + 1 : 0;
}

void TextureTiling::split(Texture* owner) const {
    // The tiles, row by row, left to right.
    for (int32_t y = 0; y < pictureHeight; y += stepY) {
        for (int32_t x = 0; x < pictureWidth; x += stepX) {
            // No flags, except that a 512 cap must hold the owner's real size.
            Texture* tile = new Texture(owner->realWidth, owner->realHeight, owner->flags & Texture::FLAG_CAP_512);
            owner->tileContainer->appendChild(tile);
            tile->name = formatString(L"%s@(%d,%d)", owner->fileName.c_str(), x, y);
            tile->hasAlpha = owner->hasAlpha;
        }
    }
    const std::vector<Texture*> tiles = owner->getTiles();
    // The index arithmetic below relies on a full grid in creation order.
    OQA_ASSERT(static_cast<int32_t>(tiles.size()) == getTileCount());

    // A grid of cell quads on the tiles for every quad of the atlas.
    std::vector<Skin*> grids;
    grids.reserve(owner->skins.size());
    for (Skin* skin : owner->skins) {
        // The cast holds only while the owner's skins are still plain quads, so split can run just
        // once per set of skins.
        const Quad* quad = static_cast<const Quad*>(skin);
        const ImageRect& r = quad->texelRect;
        // Right and bottom are exclusive, hence the - 1: with a step of 254, a rectangle ending at
        // 254 stays on tile 0, and one ending at 255 reaches tile 1.
        const int32_t c0 = r.left / stepX, c1 = (r.right - 1) / stepX;
        const int32_t r0 = r.top / stepY, r1 = (r.bottom - 1) / stepY;

        SkinGrid* grid = new SkinGrid();
        grid->setDimensions(c1 - c0 + 1, r1 - r0 + 1);
        for (int32_t row = 0; row < grid->rows; ++row) {
            for (int32_t column = 0; column < grid->columns; ++column) {
                Texture* tile = tiles[static_cast<size_t>((c0 + column) + tilesPerRow * (r0 + row))];
                // Example with step 254 and border 1: a rectangle from 200 to 300 becomes 201 to
                // 255 on tile 0 and 1 to 47 on tile 1, 54 + 46 = 100 texels. ImageRect lists its
                // fields as left, top, bottom, right.
                const int32_t tileX = (c0 + column) * stepX;
                const int32_t tileY = (r0 + row) * stepY;
                // The part of the rectangle on this tile, in the tile's texels.
                const ImageRect cellRect{
                    std::clamp(r.left - tileX, 0, stepX) + borderX,
                    std::clamp(r.top - tileY, 0, stepY) + borderY,
                    std::clamp(r.bottom - tileY, 0, stepY) + borderY,
                    std::clamp(r.right - tileX, 0, stepX) + borderX,
                };
                Quad* cell = tile->makeQuad(cellRect);
                tile->skins.push_back(cell);
                grid->setCell(column, row, cell);
            }
        }
        grid->build();
        grid->origin = quad->origin;
        grids.push_back(grid);
    }

    // The grids replace the quads.
    for (Skin* skin : owner->skins) delete skin;
    // Atlas order is kept, but pointers to the old quads are now dangling.
    owner->skins = grids;
}

void TextureTiling::upload(Texture* owner, MemoryImageFile* picture) const {
    const std::vector<Texture*> tiles = owner->getTiles();
    size_t next = 0;
    for (int32_t y = 0; y < pictureHeight; y += stepY) {
        const int32_t ye = std::min(pictureHeight, y + stepY);
        for (int32_t x = 0; x < pictureWidth; x += stepX) {
            const int32_t xe = std::min(pictureWidth, x + stepX);
            OQA_ASSERT(next < tiles.size());
            Texture* tile = tiles[next++];

            // The tile's texels with the border on each side.
            ImageRect rect{x - borderX, y - borderY, ye + borderY, xe + borderX};
            ImagePoint dest{0, 0};

            // Clipped to the picture.
            const bool bLeftClipped = rect.left < 0;
            // The flags are taken before the clipping below hides the overhang. On an axis that is
            // not split the border is 0, so neither of its flags is set.
            const bool bTopClipped = rect.top < 0;
            const bool bRightClipped = rect.right > pictureWidth;
            const bool bBottomClipped = rect.bottom > pictureHeight;
            if (bLeftClipped) {
                rect.left = 0;
                dest.x = 1;
            }
            if (bTopClipped) {
                rect.top = 0;
                dest.y = 1;
            }
            if (bRightClipped) rect.right = pictureWidth;
            if (bBottomClipped) rect.bottom = pictureHeight;

            // The picture.
            tile->copyImageData(picture, &rect, &dest);

            // The outermost texels once more into the borders the
            // picture did not fill; the outer corners stay unwritten.
            if (bLeftClipped) {
                // Picture column 0 goes into tile column 0, beside its first copy in column 1.
                const ImageRect column{rect.left, rect.top, rect.bottom, rect.left + 1};
                const ImagePoint at{dest.x - 1, dest.y};
                tile->copyImageData(picture, &column, &at);
            }
            if (bTopClipped) {
                const ImageRect row{rect.left, rect.top, rect.top + 1, rect.right};
                const ImagePoint at{dest.x, dest.y - 1};
                tile->copyImageData(picture, &row, &at);
            }
            if (bRightClipped) {
                const ImageRect column{rect.right - 1, rect.top, rect.bottom, rect.right};
                // For the tile at 508 of a picture 600 wide, the clipped rectangle runs from 507
                // to 600 and fills columns 0 to 92, so column 599 is repeated at 93.
                const ImagePoint at{dest.x + rect.right - rect.left, dest.y};
                tile->copyImageData(picture, &column, &at);
            }
            if (bBottomClipped) {
                const ImageRect row{rect.left, rect.bottom - 1, rect.bottom, rect.right};
                const ImagePoint at{dest.x, dest.y + rect.bottom - rect.top};
                tile->copyImageData(picture, &row, &at);
            }
        }
    }
}
