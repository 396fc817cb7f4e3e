// The raster system font: its widths, its glyph table, its log lines, and
// texts rasterised into the font cache and drawn in a real frame.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Oqa.h"
#include "engine/gfx/FontCache.h"
#include "engine/gfx/FontCacheEntry.h"
#include "engine/gfx/FontGDI.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Quad.h"
#include "support/GraphicsScene.h"
#include "support/LoggedEngine.h"

TEST(FontGDI, EveryPrintableCharacterHasItsWidth) {
    struct Case {
        const char* characters;
        int width;
    };
    const Case cases[] = {
        {"!.:Ii|", 1},
        {" '(),;[]`fjlt", 2},
        {"<>KNQq~@", 4},
        {"#$%&*/MW\\^m w", 5},
        {"\"+-0123456789=?ABCDEFGHJLOPRSTUVXYZ_abcdeghknoprsuvxyz{}", 3},
    };
    int counted = 0;
    for (const Case& c : cases) {
        for (const char* p = c.characters; *p; ++p) {
            if (*p == ' ' && c.width == 5) continue;
            SCOPED_TRACE(*p);
            EXPECT_EQ(FontGDI::getGlyphWidth(uint32_t(*p)), c.width);
            ++counted;
        }
    }
    EXPECT_EQ(counted, 95);
    EXPECT_EQ(FontGDI::getGlyphWidth(0), 1);
    EXPECT_EQ(FontGDI::getGlyphWidth(31), 1);
    EXPECT_EQ(FontGDI::getGlyphWidth(127), 4);
    EXPECT_EQ(FontGDI::getGlyphWidth(128), 0);

    // The pictures: no bit beyond a glyph's width, every printable glyph but
    // the space draws something, capitals reach the top row and stand on the
    // baseline (row 2), control characters are the middle pixel.
    for (uint32_t c = 0; c < 128; ++c) {
        SCOPED_TRACE(c);
        int bits = 0;
        for (int k = 0; k < 9; ++k) {
            const uint8_t row = FontGDI::getGlyphRow(c, k);
            EXPECT_EQ(row & (0xFF >> FontGDI::getGlyphWidth(c)), 0);
            bits += row != 0;
        }
        if (c > 32) {
            EXPECT_GT(bits, 0);
        }
    }
    for (uint32_t c = 'A'; c <= 'Z'; ++c) {
        EXPECT_NE(FontGDI::getGlyphRow(c, 8), 0) << char(c);
        EXPECT_NE(FontGDI::getGlyphRow(c, 2), 0) << char(c);
        EXPECT_EQ(FontGDI::getGlyphRow(c, 1), 0) << char(c);
    }
    EXPECT_EQ(FontGDI::getGlyphRow(7, 4), 0x80);
}

TEST(FontGDI, MeasuresWithOneColumnAfterEachCharacter) {
    LoggedEngine logged;
    FontGDI font;
    struct Case {
        const wchar_t* text;
        int width;
    };
    const Case cases[] = {
        {L"Hi", 6},
        {L"", 0},
        {L"a\xe9" L"b", 8},
        {L"\xe9\x4e2d", 0},
        {L"Hi there!", (3 + 1) + (1 + 1) + (2 + 1) + (2 + 1) + (3 + 1) + (3 + 1) + (3 + 1) + (3 + 1) + (1 + 1)},
    };
    for (const Case& c : cases) {
        int width = -1, height = -1;
        font.measureTextRaw(c.text, &width, &height);
        EXPECT_EQ(width, c.width) << c.width;
        EXPECT_EQ(height, 9);
    }
    // Nothing to cache for a text of width 0.
    EXPECT_EQ(font.addTextToCache(L"\xe9\xe9"), nullptr);
    EXPECT_EQ(font.cache->name, L"<bitmap>9px");
    EXPECT_EQ(font.cache->lineHeight, 10);
    EXPECT_EQ(font.cache->fillWhite, 1);
    EXPECT_TRUE(logged.logContains("FontGDI(): Creating GDI font (height=9 pixels, raw=9)."));
    EXPECT_TRUE(logged.logContains("FontGDI(): fontBaselineRaw=7, fontUppercaseLineRaw=0, fontLowercaseLineRaw=2"));
}

class FontGDIDrawing : public DrawingTest {};

TEST_F(FontGDIDrawing, RasterDrawnThroughTheCache) {
    FontGDI font;
    OQA->frameCount = 5;
    scene->graphics->setInitialFrameRenderState();
    scene->beginFrame();
    // "Hi" at (10, 20): 'H' columns 10 and 12 lit over all 7 rows of capitals, 11 only in the middle.
    font.drawText(rgba(0, 255, 0), 0, L"Hi", Vector(10.0f, 20.0f, 0.0f));
    const uint32_t green = rgba(0, 255, 0), black = rgba(0, 0, 0);
    EXPECT_TRUE(sameColour(scene->pixelAt(10, 19), green));
    EXPECT_TRUE(sameColour(scene->pixelAt(12, 13), green));
    EXPECT_TRUE(sameColour(scene->pixelAt(11, 19), black));
    EXPECT_TRUE(sameColour(scene->pixelAt(11, 16), green));
    EXPECT_TRUE(sameColour(scene->pixelAt(10, 12), black)) << "descender rows";
    EXPECT_TRUE(sameColour(scene->pixelAt(13, 16), black)) << "the column after 'H'";
    EXPECT_TRUE(sameColour(scene->pixelAt(14, 13), green)) << "the stem of 'i'";

    // Flags: right-aligned and bottom on the position.
    scene->beginFrame();
    font.drawText(rgba(0, 255, 0), 0x008 | 0x020, L"Hi", Vector(10.0f, 20.0f, 0.0f));
    EXPECT_TRUE(sameColour(scene->pixelAt(4, 28), green));
    EXPECT_TRUE(sameColour(scene->pixelAt(4, 29), black));

    // Wider than a strip (254 pixels): chained entries side by side.
    const std::wstring wide(100, L'M');  // 600 pixels
    scene->beginFrame();
    font.drawText(rgba(255, 255, 255), 0, wide, Vector(-300.0f, 0.0f, 0.0f));
    FontCacheEntry* first = font.cache->findText(wide);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->nextRow, nullptr);
    ASSERT_NE(first->nextRow->nextRow, nullptr);
    EXPECT_EQ(first->nextRow->nextRow->nextRow, nullptr);
    EXPECT_EQ(first->quad->size.width, 254.0f);
    EXPECT_EQ(first->nextRow->nextRow->quad->size.width, 600.0f - 508.0f);
    // 'M' at x = 6 n: its left column lit over the capitals, across the strip seams.
    for (int n : {0, 42, 43, 84, 85, 99}) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(sameColour(scene->pixelAt(-300 + 6 * n, -4), rgba(255, 255, 255)));
        EXPECT_TRUE(sameColour(scene->pixelAt(-300 + 6 * n + 5, -4), black));
    }
}
