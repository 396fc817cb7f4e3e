// The font cache on a real OpenGL texture: rows, their split and chaining,
// reuse after the time-to-live, steady state without uploads, the drop on
// release, and the pixels copied into a row.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Oqa.h"
#include "engine/core/io/MemoryIniFile.h"
#include "engine/gfx/FontCache.h"
#include "engine/gfx/FontCacheEntry.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/MemoryImageFile.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Renderable.h"
#include "engine/gfx/Texture.h"
#include "support/ExpectFatal.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/LoggedEngine.h"

namespace {

// A font of 5 x 12 glyphs with spacing 1 (advance 6): rows 13 high, 19 rows a texture.
class FontCacheRows : public DrawingTest {
protected:
    std::unique_ptr<GlyphFont> glyphs;

    void SetUp() override {
        DrawingTest::SetUp();
        if (!scene) return;
        glyphs = std::make_unique<GlyphFont>(5, 12, 1);
        glyphs->finish();
        OQA->frameCount = 10;
    }
    void TearDown() override { glyphs.reset(); }

    FontQuad& font() { return *glyphs->font; }
    FontCache& cache() { return *glyphs->font->cache; }
    Texture* cacheTexture(int n) { return static_cast<Texture*>(cache().textures.getChild(n)); }
    int rowCount() { return static_cast<int>(cache().entries.getChildCount()); }
};

}  // namespace

TEST_F(FontCacheRows, RowsOfALineAndTheirSplit) {
    EXPECT_EQ(cache().name, L"ascii12px");
    EXPECT_EQ(cache().lineHeight, 13);
    EXPECT_EQ(cache().cacheTTLframes, 2);

    // 60 characters: a row holds 42 (its text starts at pixel 1 and a
    // character is placed only when it ends before pixel 255), the rest go
    // to a chained second row.
    const std::wstring text(60, L'B');
    FontCacheEntry* first = font().getCacheEntry(text);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(rowCount(), 19);
    EXPECT_EQ(cacheTexture(0)->name, L"FontCacheTexascii12px[0]");
    EXPECT_EQ(first->text, text);
    EXPECT_EQ(first->bPrimaryLine, 1);
    EXPECT_EQ(first->area.top, 0);
    EXPECT_EQ(first->area.bottom, 13);
    EXPECT_EQ(first->quad->texelRect.left, 1);
    EXPECT_EQ(first->quad->texelRect.right, 1 + 42 * 6);
    EXPECT_EQ(first->quad->texelRect.bottom, 12);
    EXPECT_EQ(first->quad->size.width, 252.0f);
    FontCacheEntry* second = first->nextRow;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->bPrimaryLine, 0);
    EXPECT_TRUE(second->text.empty());
    EXPECT_EQ(second->area.top, 13);
    EXPECT_EQ(second->quad->texelRect.right, 1 + 18 * 6);
    EXPECT_EQ(second->nextRow, nullptr);
    EXPECT_EQ(cache().findText(text), first);

    // The glyphs were copied into the kept image: 'B' from pixel 1, the
    // spacing column between two of them empty.
    MemoryImageFile* image = cacheTexture(0)->getSavedSourceData();
    EXPECT_EQ(image->pixels[0], 0u);
    EXPECT_EQ(image->pixels[1], glyphColour(0, 'B' - '!'));
    EXPECT_EQ(image->pixels[6], 0u);
    EXPECT_EQ(image->pixels[11 * image->width + 7], glyphColour(0, 'B' - '!'));

    // Resetting the first row frees the chain and clears it to transparent white.
    first->reset();
    EXPECT_EQ(second->bPrimaryLine, 1);
    EXPECT_EQ(first->nextRow, nullptr);
    EXPECT_EQ(image->pixels[1], 0x00FFFFFFu);
    EXPECT_EQ(image->pixels[13 * image->width + 1], 0x00FFFFFFu);
}

TEST_F(FontCacheRows, RowsAreReusedAfterTheirTimeToLive) {
    // Drawn in frame 10 and not after: reserved in frame 11, free from frame 12.
    Renderable at;
    at.updateVisuals();
    font().drawTextWith(&at, 0, L"ABCD");
    FontCacheEntry* used = cache().findText(L"ABCD");
    ASSERT_NE(used, nullptr);
    EXPECT_EQ(used->lastUsedFrame, 10);

    OQA->frameCount = 11;
    FontCacheEntry* other = cache().allocEntry();
    EXPECT_NE(other, used);
    EXPECT_EQ(cache().findText(L"ABCD"), used);

    OQA->frameCount = 12;
    EXPECT_EQ(cache().allocEntry(), used);
    EXPECT_EQ(cache().findText(L"ABCD"), nullptr);
    EXPECT_EQ(cache().textures.getChildCount(), 1u);

    // Nineteen rows free (taken rows are free again until filled); the
    // twentieth text finds none and a second texture is made.
    for (int n = 0; n < 20; ++n) cache().addFontQuadText(L"row" + std::to_wstring(n), &font());
    EXPECT_EQ(cache().textures.getChildCount(), 2u);
    EXPECT_EQ(cacheTexture(1)->name, L"FontCacheTexascii12px[1]");
}

TEST_F(FontCacheRows, SteadyStateUploadsNothing) {
    const std::wstring texts[] = {L"Score 100", L"Lives 3", L"Wave 1 of 10", L"Pause", std::wstring(50, L'W')};
    Renderable at;
    at.updateVisuals();
    int uploadsAfterWarmUp = 0;
    for (int frame = 0; frame < 20; ++frame) {
        ++OQA->frameCount;
        for (const std::wstring& t : texts) font().drawTextWith(&at, 0, t);
        if (frame == 0) uploadsAfterWarmUp = cache().rowUploads;
    }
    // One row each, two for the 50 wide letters (350 pixels).
    EXPECT_EQ(uploadsAfterWarmUp, 6);
    EXPECT_EQ(cache().rowUploads, 6);
    EXPECT_EQ(cache().textures.getChildCount(), 1u);

    // A text that changes every frame takes a new row each frame, but the
    // rows of the old ones come back: the cache does not grow.
    for (int frame = 0; frame < 40; ++frame) {
        ++OQA->frameCount;
        font().drawTextWith(&at, 0, L"Time " + std::to_wstring(frame));
        for (const std::wstring& t : texts) font().drawTextWith(&at, 0, t);
    }
    EXPECT_EQ(cache().rowUploads, 6 + 40);
    EXPECT_EQ(cache().textures.getChildCount(), 1u);
}

TEST_F(FontCacheRows, ReleaseAndLowMemoryDropEverything) {
    Renderable at;
    at.updateVisuals();
    font().drawTextWith(&at, 0, L"ABCD");
    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(cache().textures.getChildCount(), 1u);
        if (step == 0) {
            // Other steps keep the cache.
            cache().onOQAmodeChange(3, 2);
            cache().onOQAmodeChange(1, 2);
            EXPECT_EQ(rowCount(), 19);
            cache().onOQAmodeChange(2, 1);
        } else {
            cache().onLowMemory();
        }
        EXPECT_EQ(rowCount(), 0);
        EXPECT_EQ(cache().textures.getChildCount(), 0u);
        EXPECT_EQ(cache().findText(L"ABCD"), nullptr);
        font().drawTextWith(&at, 0, L"ABCD");
        EXPECT_EQ(cacheTexture(0)->name, L"FontCacheTexascii12px[0]");
    }
}

TEST_F(FontCacheRows, FillWhiteClearsNewTexturesAndFilledRows) {
    // New textures: transparent white with fillWhite, zero without.
    FontCache white(L"white", 13, true);
    white.allocEntry();
    EXPECT_EQ(static_cast<Texture*>(white.textures.getChild(0))->getSavedSourceData()->pixels[5], 0x00FFFFFFu);
    FontCache zero(L"zero", 13, false);
    zero.allocEntry();
    EXPECT_EQ(static_cast<Texture*>(zero.textures.getChild(0))->getSavedSourceData()->pixels[5], 0u);
    // A row filled for a bitmap font is cleared as the font's cacheFillWhite says.
    font().getCacheEntry(L"A A A");
    MemoryImageFile* image = cacheTexture(0)->getSavedSourceData();
    EXPECT_EQ(image->pixels[8], 0u) << "under the space";
    font().cacheFillWhite = 1;
    OQA->frameCount += 5;
    font().getCacheEntry(L"B B B");
    EXPECT_EQ(image->pixels[8], 0x00FFFFFFu);
}

TEST(FontCache, RowHigherThanATextureIsFatal) {
    LoggedEngine logged;
    FontCache tooHigh(L"high", 300, false);
    EXPECT_FATAL(tooHigh.allocEntry(), regexLiteral("result!=NULL"));
}

TEST_F(FontCacheRows, FirstCharacterWiderThanARowIsFatal) {
    // The driver's threads do not survive a fork: the child runs the test anew.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // 'A' advances 253 + 1: from pixel 1 it would end on pixel 255.
    auto page = makeGlyphPage("wide.tga", 0, {{253, 8}});
    FontQuad wide;
    wide.addSourceTexture(page.get(), 'A', false);
    wide.finishLoading();
    EXPECT_FATAL(wide.addTextToCache(L"AAAA"), regexLiteral("numCharsBlitted>0"));
}

TEST(FontCacheConfiguration, TimeToLiveComesFromTheUserConfiguration) {
    SKIP_WITHOUT_WINDOW();
    for (const char* extra : {"", "[FontCache]\ncacheTTLframes=5\n"}) {
        SCOPED_TRACE(extra);
        const std::string config = std::string(GraphicsScene::WINDOW_800x480) + extra;
        GraphicsScene scene(config.c_str());
        FontCache cache(L"c", 10, false);
        EXPECT_EQ(cache.cacheTTLframes, *extra ? 5 : 2);
        EXPECT_EQ(OQA->pUserConfig->getInt(L"FontCache", L"cacheTTLframes"), *extra ? 5 : 2);
    }
}
