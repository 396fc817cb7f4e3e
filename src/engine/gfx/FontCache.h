#pragma once
// Pre-rendered texts of one font: cache textures cut into rows one text line
// high. A text is rendered once into one or more rows and then drawn as one
// quad per row; rows not drawn for cacheTTLframes frames are taken for other
// texts, and new cache textures are made while no row is free. Everything is
// dropped when the presentation is released or memory runs low.
#include <cstdint>
#include <string>

#include "engine/core/object/OqaBase.h"

class FontCacheEntry;
class FontQuad;
class Texture;

class FontCache : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    // Width and height of every cache texture, in pixels.
    int textureSize = 256;
    // Pixels left free at the left of every row.
    int margin = 1;
    // Width of the pieces a raster image is cut into.
    int stripWidth = 254;
    // "%s%dpx" of the owning font.
    std::wstring name;
    // Height of a row in pixels.
    int lineHeight = 0;
    // New textures and rows of a bitmap font are cleared to white with alpha 0.
    uint8_t fillWhite = 0;
    // Frames a row that is not drawn stays reserved for its text.
    int cacheTTLframes = 2;
    // Texture children, in creation order.
    OqaBase textures;
    // FontCacheEntry children, in creation order.
    OqaBase entries;
    // Rows rendered and uploaded since the cache was made (statistics).
    int rowUploads = 0;

    FontCache(const std::wstring& name, int lineHeight, bool bFillWhite);
    ~FontCache() override;

    // Mode 2 to 1 (presentation released) drops every row and texture.
    void onOQAmodeChange(int oldMode, int newMode) override;
    void onLowMemory() override;

    // The first live row holding exactly this text; null when none.
    FontCacheEntry* findText(const std::wstring& text);
    // Renders a bitmap font's text into chained rows; returns the first.
    FontCacheEntry* addFontQuadText(const std::wstring& text, FontQuad* font);
    // Stores a raster image (width x height words, top row first) in chained
    // strips of stripWidth columns; returns the first.
    FontCacheEntry* addRasterText(const std::wstring& text, const uint32_t* pixels, int width, int height);
    // A free first row, reset; a new cache texture when none is free.
    FontCacheEntry* allocEntry();
    // A new cache texture cut into rows; returns its first row.
    FontCacheEntry* createCacheTexture();
    // Deletes every row, then every cache texture.
    void dropAll();

private:
    // Takes a row for the next part of a text and chains it after previous.
    FontCacheEntry* takeRow(const std::wstring& text, FontCacheEntry*& first, FontCacheEntry* previous);
};
