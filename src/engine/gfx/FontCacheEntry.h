#pragma once
// One row of a font cache texture: free, the first row of a cached text, or
// a later row of a text longer than a row (chained through nextRow).
#include <cstdint>
#include <string>

#include "engine/core/object/OqaBase.h"
#include "engine/gfx/MemoryImageFile.h"

class FontQuad;
class Quad;
class Renderable;
class Texture;

class FontCacheEntry : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    // Free or the first row of a text; 0 for the second and later rows.
    uint8_t bPrimaryLine = 1;
    // The row holding the text's next part; not owned. (BasicLink::next is
    // the following row of the cache.)
    FontCacheEntry* nextRow = nullptr;
    // Engine frame of the last fill or draw.
    int lastUsedFrame = -999;
    // The whole text, on the first row only.
    std::wstring text;
    // Owned; draws the used part of the row from the cache texture.
    Quad* quad = nullptr;
    // The row in the cache texture, in pixels.
    ImageRect area;
    // Pixels left free at the left of the row.
    int margin = 0;

    // A row of the texture, its quad over the whole row.
    FontCacheEntry(Texture* texture, const ImageRect& area, int margin);
    ~FontCacheEntry() override;

    // Renders the row with the renderable's colour and transform; marks it used.
    void draw(Renderable* renderable);
    // Clears the row in the kept image to transparent white and frees it and
    // every later row of its text.
    void reset();
    // Copies as many leading characters of the text as fit into the row and
    // uploads it; returns how many it took (at least one).
    int fillCacheFromFontQuad(const std::wstring& part, FontQuad* font);
    // Copies columns x0 to x1 of a raster image (width x height words, top row
    // first) into the row and uploads it.
    void fillCacheFromGDI(const uint32_t* pixels, int width, int height, int x0, int x1);

private:
    // Texture coordinates, size and top-left origin of the quad from its texel rectangle.
    void setQuadRect(const ImageRect& rect);
    void upload();
};
