#pragma once
// How a picture larger than its texture's real size is split into tile
// textures that overlap by a one-texel border (so bilinear filtering reads
// the neighbour's texels at a tile's edge and no seams show), and how the
// owner's quads become skin grids over those tiles.
#include <cstdint>

class MemoryImageFile;
class Texture;

class TextureTiling {
public:
    // Picture size in texels.
    int32_t pictureWidth = 0;
    int32_t pictureHeight = 0;
    // 1 when the picture is split across (down), else 0.
    int32_t borderX = 0;
    int32_t borderY = 0;
    // Picture texels between the starts of neighbouring tiles.
    int32_t stepX = 0;
    int32_t stepY = 0;
    int32_t tilesPerRow = 0;
    int32_t tilesPerColumn = 0;

    // W x H picture on tiles of realWidth x realHeight texels.
    TextureTiling(int32_t pictureWidth, int32_t pictureHeight, int32_t realWidth, int32_t realHeight,
                  int32_t texelsPerUnit);

    int32_t getTileCount() const { return tilesPerRow * tilesPerColumn; }

    // Creates the owner's tiles in its tile container, row by row, and
    // replaces each of its quads by a skin grid of cell quads on the tiles.
    void split(Texture* owner) const;
    // Copies the picture into the owner's tiles, repeating the picture's
    // outermost texels into the borders where the picture ends.
    void upload(Texture* owner, MemoryImageFile* picture) const;
};
