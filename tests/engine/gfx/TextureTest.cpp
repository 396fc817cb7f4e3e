// Textures: the real-size rule, atlas descriptions and preload files, skins
// and the fatal checks without a window (delayed loading keeps OpenGL out);
// uploads, purging and rebuilding in a real OpenGL window.
#include "engine/gfx/Texture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FileManager.h"
#include "engine/core/MemoryCounters.h"
#include "engine/core/Oqa.h"
#include "engine/gfx/MemoryImageFile.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/SkinGrid.h"
#include "platform/WideText.h"
#include "support/DiskEngine.h"
#include "support/ExpectFatal.h"
#include "support/GraphicsScene.h"
#include "support/PictureFixtures.h"
#include "support/TextureFixtures.h"
#include "wadwriter/WadWriter.h"

namespace {

// Each texel encodes its own position, so a shifted or flipped copy is noticed: (5, 3) gives red
// 5, green 3, blue 8. Red and green repeat every 256 texels, and alpha is fully opaque.
uint32_t gradient(int x, int y) { return rgba(x & 0xFF, y & 0xFF, (x + y) & 0xFF, 255); }

// A bad index throws out of at(), while a skin that is not a Quad, such as the SkinGrid of a tiled
// texture, gives null.
Quad* quadOf(const Texture& t, size_t i) { return dynamic_cast<Quad*>(t.skins.at(i)); }

// The windowless engine of the texture tests.
class TextureAtlas : public testing::Test {
protected:
    // Members are initialised in the order of declaration, so this one has to stay first: the two
    // references below are bound to parts of it.
    WindowlessTextureEngine windowless;
    DiskEngine& disk = windowless.disk;
    OqaGraphics& graphics = windowless.graphics;
};

// A real window; textures upload at once.
class TextureDevice : public DrawingTest {
protected:
    // The skin drawn at the logical origin with opaque white vertices.
    void drawSkin(Skin* skin) {
        skin->vertexBuffer.setColor(0xFFFFFFFFu);
        Quad* quad = dynamic_cast<Quad*>(skin);
        if (quad) {
            skin->vertexBuffer.draw(quad->pTexture, VertexBuffer::PRIM_TRIANGLE_STRIP, 0, -1);
            return;
        }
        SkinGrid* grid = dynamic_cast<SkinGrid*>(skin);
        ASSERT_NE(grid, nullptr);
        // Each cell has its own texture and so needs its own draw call. Cell i uses the four
        // vertices from i * 4 on, all from the grid's one buffer.
        for (int32_t i = 0; i < grid->cellCount; ++i)
            grid->vertexBuffer.draw(grid->cells[size_t(i)]->pTexture, VertexBuffer::PRIM_TRIANGLE_STRIP, i * 4, 4);
    }
};

}  // namespace

// The size in OpenGL depends on the 256 x 256 simulation and the flags, while the skin keeps the
// size of the picture. The case fields separate the real texels from the logical width and height,
// which are the real size times the scale and divided by hq2x.
TEST_F(TextureAtlas, RealSizeFollowsTheSimulationAndTheFlags) {
    struct Case {
        int w, h;
        bool bSimulate;
        int hq2x;
        int32_t flags;
        int realW, realH, scale, width, height, tiles;
        float skinW, skinH;  // world units
    };
    // Without the simulation each side grows to the next power of two: 100 x 60 gives 128 x 64,
    // and 1024 stays. With it the side is 256, so 300 x 300 needs 2 x 2 = 4 tiles. Flag 2 stores
    // it at half size, 150 texels across, with scale 2 and a logical 512. Flag 6 allows a real 512
    // instead. With hq2x at 2 the logical 256 becomes 128 and the skin 100 x 60 becomes 50 x 30.
    const Case cases[] = {
        {100, 60, false, 1, 0, 128, 64, 1, 128, 64, 0, 100, 60},
        {100, 60, true, 1, 0, 256, 256, 1, 256, 256, 0, 100, 60},
        {100, 60, true, 2, 0, 256, 256, 1, 128, 128, 0, 50, 30},
        {300, 300, true, 1, 0, 256, 256, 1, 256, 256, 4, 300, 300},
        {300, 300, true, 1, 2, 256, 256, 2, 512, 512, 0, 300, 300},
        {300, 300, true, 1, 6, 512, 512, 1, 512, 512, 0, 300, 300},
        {300, 300, false, 1, 0, 512, 512, 1, 512, 512, 0, 300, 300},
        {1024, 1024, false, 1, 0, 1024, 1024, 1, 1024, 1024, 0, 1024, 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " simulate " << c.bSimulate << " hq2x " << c.hq2x
                                        << " flags " << c.flags);
        // Both settings must be in place before the texture is constructed, because the sizes
        // checked below are worked out then.
        graphics.bSimulate256x256TextureHW = c.bSimulate;
        disk.engine.hq2x = c.hq2x;
        writeTgaPicture("pic.tga", c.w, c.h, gradient);
        Texture t(L"pic.tga", c.flags);
        EXPECT_EQ(t.requestedWidth, c.w);
        EXPECT_EQ(t.requestedHeight, c.h);
        EXPECT_EQ(t.realWidth, c.realW);
        EXPECT_EQ(t.realHeight, c.realH);
        EXPECT_EQ(t.scaleFactor, c.scale);
        EXPECT_EQ(t.width, c.width);
        EXPECT_EQ(t.height, c.height);
        EXPECT_EQ(int(t.getTiles().size()), c.tiles);
        EXPECT_EQ(t.glTexHandle, 0u);  // delayed: nothing in OpenGL yet
        // A tiled picture still has one skin over the whole of it, so callers need not know about
        // the tiles.
        ASSERT_EQ(t.skins.size(), 1u);
        EXPECT_FLOAT_EQ(t.skins[0]->size.width, c.skinW);
        EXPECT_FLOAT_EQ(t.skins[0]->size.height, c.skinH);
        EXPECT_TRUE(t.hasAlpha);
    }
}

TEST_F(TextureAtlas, DescriptionSectionsBecomeQuadsInOrder) {
    graphics.bSimulate256x256TextureHW = false;
    writeTgaPicture("atlas.tga", 64, 32, gradient);
    // The sections are written in the order 2, 0, 1 on purpose. The skins must follow the numbers
    // in the section names, not the positions in the file.
    writeFileBytes("atlas.tga.ini",
                   "[Skin 2]\nleft=32\ntop=8\nwidth=32\nheight=24\norigin_adjust_y=-3\n"
                   "[Skin 0]\nleft=0\ntop=0\nwidth=16\nheight=16\n"
                   "[Skin 1]\nleft=16\ntop=0\nwidth=15\nheight=9\norigin_adjust_x=2\n");
    struct Case {
        // The order in the braces is left, top, bottom, right. Skin 1 starts at 16 and is 15 wide
        // and 9 high, so it reads {16, 0, 9, 31}.
        ImageRect rect;
        // Texture coordinates are the texel edges divided by the real size, here 64 x 32: skin 1
        // ends at 31 / 64 and 9 / 32.
        float u0, v0, u1, v1;
        float w, h;
        // For skin 1 both sizes are odd, which gives (-0.5, 0.5), and the x adjustment of 2 is
        // subtracted to make -2.5. Skin 2 has even sizes, so only its y adjustment of -3 is left.
        float originX, originY;
    };
    // Odd sizes move half a texel toward the right and bottom edges; the
    // adjustments move toward the right (x) and bottom (y) edges.
    const Case cases[] = {
        {{0, 0, 16, 16}, 0, 0, 0.25f, 0.5f, 16, 16, 0, 0},
        {{16, 0, 9, 31}, 0.25f, 0, 31 / 64.0f, 9 / 32.0f, 15, 9, -2.5f, 0.5f},
        {{32, 8, 32, 64}, 0.5f, 0.25f, 1, 1, 32, 24, 0, -3},
    };
    Texture t(L"atlas.tga", 0);
    // An ASSERT, since the loop below reads one skin for each row of the table.
    ASSERT_EQ(t.skins.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        Quad* q = quadOf(t, i);
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->pTexture, &t);
        EXPECT_EQ(q->texelRect.left, c.rect.left);
        EXPECT_EQ(q->texelRect.top, c.rect.top);
        EXPECT_EQ(q->texelRect.bottom, c.rect.bottom);
        EXPECT_EQ(q->texelRect.right, c.rect.right);
        EXPECT_FLOAT_EQ(q->uv.uLeft, c.u0);
        EXPECT_FLOAT_EQ(q->uv.vTop, c.v0);
        EXPECT_FLOAT_EQ(q->uv.uRight, c.u1);
        EXPECT_FLOAT_EQ(q->uv.vBottom, c.v1);
        EXPECT_FLOAT_EQ(q->size.width, c.w);
        EXPECT_FLOAT_EQ(q->size.height, c.h);
        EXPECT_FLOAT_EQ(q->origin.x, c.originX);
        EXPECT_FLOAT_EQ(q->origin.y, c.originY);
        EXPECT_FLOAT_EQ(q->origin.z, 0);
    }

    // Without a description: one skin over the whole picture.
    writeTgaPicture("plain.tga", 7, 5, gradient);
    // Both 7 and 5 are odd, so the half-texel shift applies on both axes even though no
    // description is present.
    Texture plain(L"plain.tga", 0);
    ASSERT_EQ(plain.skins.size(), 1u);
    EXPECT_EQ(quadOf(plain, 0)->texelRect.right, 7);
    EXPECT_EQ(quadOf(plain, 0)->texelRect.bottom, 5);
    EXPECT_FLOAT_EQ(plain.skins[0]->origin.x, -0.5f);
    EXPECT_FLOAT_EQ(plain.skins[0]->origin.y, 0.5f);
}

TEST_F(TextureAtlas, PreloadFromTheArchiveGivesTheSameSkinsAsTheDescription) {
    graphics.bSimulate256x256TextureHW = false;
    // These are the three skins of the description test above, given as left, top, width, height
    // and the two origin adjustments.
    AtlasDescription atlas;
    atlas.pictureWidth = 64;
    atlas.pictureHeight = 32;
    // The record says no alpha, although a picture of the same kind loaded without a preload file
    // reports alpha in the first test. A false result later on therefore has to come from the
    // record.
    atlas.bHasAlpha = false;
    atlas.skins = {{0, 0, 16, 16, 0, 0}, {16, 0, 15, 9, 2, 0}, {32, 8, 32, 24, 0, -3}};
    const std::vector<uint8_t> preload = TexturePreload::build(atlas);
    // The file is a header of 20 bytes followed by 24 for each skin, six values of four bytes: 20
    // + 72 = 92.
    ASSERT_EQ(preload.size(), 20u + 3 * 24);

    // The archive holds the picture and its preload file only, no description.
    writeTgaPicture("atlas.tga", 64, 32, gradient);
    const std::string tga = readFileBytes("atlas.tga");
    WadWriter writer;
    // Inside the archive the names start with gfx/, while the loose picture has no folder. The
    // texture below can therefore not be satisfied by the file on disk.
    ASSERT_TRUE(writer.add(L"gfx/atlas.tga", tga.data(), int(tga.size()), false));
    ASSERT_TRUE(writer.add(L"gfx/atlas.tga.ini.preload", preload.data(), int(preload.size()), false));
    const std::vector<uint8_t> archive = writer.toBytes();
    writeFileBytes("data.dat", std::string(archive.begin(), archive.end()));
    disk.files.useWad(L"data.dat");
    // The archive is only consulted once the bypass is off, so opening it is not enough. The
    // texture remembers where it came from in its own flag, checked below.
    disk.files.bBypassWad = false;

    Texture t(L"gfx/atlas.tga", 0);
    EXPECT_FALSE(t.bBypassWad);
    EXPECT_FALSE(t.hasAlpha);  // the record's alpha byte
    EXPECT_EQ(t.realWidth, 64);
    ASSERT_EQ(t.skins.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const AtlasSkinRecord& r = atlas.skins[i];
        const Quad* q = quadOf(t, i);
        EXPECT_EQ(q->texelRect.left, r.left) << i;
        EXPECT_EQ(q->texelRect.right, r.left + r.width) << i;
        EXPECT_EQ(q->texelRect.bottom, r.top + r.height) << i;
    }
    EXPECT_FLOAT_EQ(t.skins[1]->origin.x, -2.5f);
    EXPECT_FLOAT_EQ(t.skins[2]->origin.y, -3.0f);

    // Flag 1 overrides the record.
    Texture forced(L"gfx/atlas.tga", Texture::FLAG_FORCE_ALPHA);
    EXPECT_TRUE(forced.hasAlpha);
}

// Parsing needs no engine or texture object, so this is a plain test. Each case changes one thing
// in a good file with two skins, so a refusal can be traced to that change.
TEST(TexturePreload, DamagedFilesAreRefusedWithAReason) {
    AtlasDescription good;
    good.pictureWidth = 40;
    good.pictureHeight = 20;
    good.bHasAlpha = true;
    good.skins = {{0, 0, 40, 20, 1, -1}, {10, 5, 30, 15, 0, 0}};
    const std::vector<uint8_t> bytes = TexturePreload::build(good);

    // Writes a 32-bit value at a byte offset, lowest byte first. The vector is taken by value, so
    // the good bytes stay as they are for the next case. The cast to unsigned makes the shifts
    // well defined for negative values.
    auto put = [](std::vector<uint8_t> b, size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(uint32_t(v) >> (8 * i));
        return b;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool bGood;
    };
    // Offset 0 holds the version, 4 the picture width, 16 the skin count. Skins start at 20, the
    // second at 20 + 24 = 44. Of the four bytes at 12 only the first, the alpha flag, counts.
    // Moving the second skin to left 11 gives 11 + 30 = 41, one past the width of 40, and top 6
    // gives 6 + 15 = 21, one past 20. Left 0x7FFFFFF0 plus 30 does not fit in 32 signed bits, so
    // the check must not be fooled by a wrapped sum.
    const Case cases[] = {
        {"as built", bytes, true},
        {"unused header bytes set", put(bytes, 12, 0x7F7F7F01), true},
        {"shorter than the header", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 19), false},
        {"empty", {}, false},
        {"version 2", put(bytes, 0, 2), false},
        {"no skin", [&] { auto b = put(bytes, 16, 0); b.resize(20); return b; }(), false},
        {"count beyond the bytes", put(bytes, 16, 3), false},
        {"huge count", put(bytes, 16, 0x7FFFFFFF), false},
        {"negative count", put(bytes, 16, -1), false},
        {"a skin cut short", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1), false},
        {"trailing bytes", [&] { auto b = bytes; b.push_back(0); return b; }(), false},
        {"picture width 0", put(bytes, 4, 0), false},
        {"skin width 0", put(bytes, 20 + 8, 0), false},
        {"skin height negative", put(bytes, 20 + 12, -5), false},
        {"skin left negative", put(bytes, 20, -1), false},
        {"skin beyond the right edge", put(bytes, 44, 11), false},
        {"skin beyond the bottom edge", put(bytes, 44 + 4, 6), false},
        {"overflowing left + width", put(bytes, 44, 0x7FFFFFF0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AtlasDescription out;
        std::wstring reason;
        // The empty case passes a null pointer with length 0, so the length has to be checked
        // before the bytes are read.
        const bool bParsed =
            Texture::parsePreload(c.bytes.empty() ? nullptr : c.bytes.data(), int(c.bytes.size()), &out, &reason);
        EXPECT_EQ(bParsed, c.bGood) << wideToUtf8(reason);
        // The reason is filled in exactly when the file is refused, so callers can print it
        // without a further check.
        EXPECT_EQ(reason.empty(), c.bGood);
        // After a refusal nothing is expected of the output, so its fields are compared for the
        // good files only.
        if (!c.bGood) continue;
        ASSERT_EQ(out.skins.size(), 2u);
        EXPECT_EQ(out.pictureWidth, 40);
        EXPECT_TRUE(out.bHasAlpha);
        EXPECT_EQ(out.skins[0].originAdjustX, 1);
        EXPECT_EQ(out.skins[0].originAdjustY, -1);
        EXPECT_EQ(out.skins[1].width, 30);
    }
}

TEST_F(TextureAtlas, BadProgramDataIsFatalNamingTheFile) {
    writeTgaPicture("pic.tga", 40, 20, gradient);
    struct Case {
        const char* what;
        std::string ini;
        std::string message;
    };
    // Sections must be numbered without a gap. When section 2 exists but 1 does not, the error
    // names the first key looked up in section 1. In the last case 30 + 20 = 50 runs past the
    // picture width of 40.
    const Case cases[] = {
        {"a gap in the sections", "[Skin 0]\nleft=0\ntop=0\nwidth=4\nheight=4\n[Skin 2]\nleft=0\ntop=0\nwidth=4\nheight=4\n",
         "Key 'left' could not be found in section 'Skin 1'."},
        {"a missing key", "[Skin 0]\nleft=0\ntop=0\nwidth=4\n", "Key 'height' could not be found in section 'Skin 0'."},
        {"outside the picture", "[Skin 0]\nleft=30\ntop=0\nwidth=20\nheight=4\n",
         "Atlas description 'pic.tga.ini' is damaged: skin 0 (30,0 20x4) is not inside the 40x20 picture."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same description file is overwritten for each case, and the next texture reads it
        // afresh.
        writeFileBytes("pic.tga.ini", c.ini);
        EXPECT_FATAL(Texture t(L"pic.tga", 0), regexLiteral(c.message));
    }

    // A damaged preload file in the archive.
    const std::string tga = readFileBytes("pic.tga");
    // The first byte is 1 and the others 0, which reads as version 1. What is refused is the
    // length: 12 bytes against a header of 20.
    const uint8_t shortPreload[12] = {1};
    WadWriter writer;
    ASSERT_TRUE(writer.add(L"pic.tga", tga.data(), int(tga.size()), false));
    ASSERT_TRUE(writer.add(L"pic.tga.ini.preload", shortPreload, 12, false));
    const std::vector<uint8_t> archive = writer.toBytes();
    writeFileBytes("data.dat", std::string(archive.begin(), archive.end()));
    disk.files.useWad(L"data.dat");
    disk.files.bBypassWad = false;
    EXPECT_FATAL(Texture t(L"pic.tga", 0),
                 regexLiteral("Preload file 'pic.tga.ini.preload' is damaged: 12 bytes, shorter than its header."));
    // A picture missing from the archive.
    EXPECT_FATAL(Texture t(L"missing.tga", 0), "missing\\.tga");
}

TEST_F(TextureAtlas, FatalAssertions) {
    graphics.bSimulate256x256TextureHW = false;
    // One texel over the limit: 1024 is itself a power of two and would still fit.
    writeTgaPicture("wide.tga", 1025, 1, gradient);
    writeTgaPicture("pic.tga", 8, 8, gradient);
    // Uploading at once: a 1025-wide picture would need a padded 2048 texture.
    disk.engine.bEnableDelayedLoad = false;
    EXPECT_FATAL(Texture t(L"wide.tga", 0), regexLiteral("Statement: realWidth<=1024 && realHeight<=1024"));
    // Back to delayed loading, because the remaining cases are about checks that come before any
    // upload.
    disk.engine.bEnableDelayedLoad = true;

    EXPECT_FATAL(Texture t, regexLiteral("Empty constructor called (tried to serialize?)"));
    // With flags 0 a texture loaded from a file keeps no source picture, so asking for it is an
    // error and does not return null.
    EXPECT_FATAL(
        {
            Texture t(L"pic.tga", 0);
            t.getSavedSourceData();
        },
        regexLiteral("Statement: pSavedSourceData!=NULL"));
    // Under the simulation the side stays at 256 without the flag for larger sizes. Unlike a
    // picture from a file, a texture made from a bare size is not cut into tiles, so 300 on either
    // axis has to fail.
    graphics.bSimulate256x256TextureHW = true;
    EXPECT_FATAL(Texture t(300, 10, 0), regexLiteral("Statement: realWidth>=requestedWidth"));
    EXPECT_FATAL(Texture t(10, 300, 0), regexLiteral("Statement: realHeight>=requestedHeight"));
    EXPECT_FATAL(Texture t(L"none.tga", 0), "none\\.tga");
}

TEST_F(TextureAtlas, TexturesFromASizeAndFromAnImage) {
    struct Case {
        int w, h;
        int32_t flags;
        int realW, realH;
        bool bKept;
    };
    // Bit 8 in the flags keeps a source picture. 12 is 8 + 4, and bit 4 lets a side go past 256,
    // so 300 becomes 512 while the height of 20 still gets the minimum of 256.
    const Case cases[] = {
        {100, 20, 8, 256, 256, true},
        {300, 20, 12, 512, 256, true},
        {16, 16, 0, 256, 256, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " flags " << c.flags);
        Texture t(c.w, c.h, c.flags);
        EXPECT_EQ(t.realWidth, c.realW);
        EXPECT_EQ(t.realHeight, c.realH);
        EXPECT_TRUE(t.fileName.empty());
        ASSERT_EQ(t.skins.size(), 1u);
        const Quad* q = quadOf(t, 0);
        EXPECT_EQ(q->texelRect.right, c.w);
        EXPECT_EQ(q->texelRect.bottom, c.h);
        EXPECT_FLOAT_EQ(q->uv.uRight, float(c.w) / float(c.realW));
        EXPECT_FLOAT_EQ(q->size.width, float(c.w));
        EXPECT_EQ(t.pSavedSourceData != nullptr, c.bKept);
        if (!c.bKept) continue;
        MemoryImageFile* kept = t.getSavedSourceData();
        // The kept picture has the padded real size, not the requested one. Code that fills it
        // must step by its own width.
        EXPECT_EQ(kept->width, c.realW);
        EXPECT_EQ(kept->height, c.realH);
        // The result is gathered in one flag, because an expectation per pixel could print 512 *
        // 256 = 131072 failures.
        bool bBlank = true;
        for (int i = 0; i < kept->width * kept->height; ++i) bBlank = bBlank && kept->pixels[i] == 0;
        EXPECT_TRUE(bBlank);
    }

    MemoryImageFile image(30, 10);
    // Each pixel holds its own index under an opaque alpha, so pixel 7 is 0xFF000007.
    for (int i = 0; i < 300; ++i) image.pixels[i] = 0xFF000000u + uint32_t(i);
    image.bHasAlpha = false;
    Texture fromImage(&image, 0);
    EXPECT_FALSE(fromImage.hasAlpha);
    EXPECT_EQ(fromImage.realWidth, 256);
    // The texture keeps a picture of its own even with flags 0. Clearing pixel 7 in the caller's
    // image afterwards must not show in that copy, so the caller may change or drop the image at
    // once.
    ASSERT_NE(fromImage.pSavedSourceData, &image);
    image.pixels[7] = 0;
    MemoryImageFile* copy = fromImage.getSavedSourceData();
    // A picture given by the caller is kept at its own 30 x 10 and not padded, unlike the blank
    // one made from a size.
    EXPECT_EQ(copy->width, 30);
    EXPECT_EQ(copy->pixels[7], 0xFF000007u);
    EXPECT_EQ(quadOf(fromImage, 0)->texelRect.right, 30);
    EXPECT_FLOAT_EQ(fromImage.skins[0]->size.height, 10);
}

TEST_F(TextureDevice, UploadsPaddedPictureAndCountsUseOncePerFrame) {
    scene->graphics->bSimulate256x256TextureHW = false;
    // The left half is plain red. On the right, blue is four times the row, which shows whether
    // the rows arrive in order and the right way up.
    writeTgaPicture("pic.tga", 100, 60, [](int x, int y) { return x < 50 ? rgba(255, 0, 0) : rgba(0, 0, y * 4); });
    const int bytesBefore = textureBytes;
    Texture t(L"pic.tga", 0);
    ASSERT_TRUE(t.hasLiveHandle());
    // 100 x 60 is padded to 128 x 64 texels of four bytes, which is 32768. The difference is used
    // because the counter covers other textures as well.
    EXPECT_EQ(textureBytes - bytesBefore, 128 * 64 * 4);

    // The picture in the top-left corner; the last row and column transparent black.
    const std::vector<uint32_t> texels = scene->texelsOf(t);
    EXPECT_EQ(texels[0], rgba(255, 0, 0));
    // Row 59, column 99 is the last texel of the picture itself, with blue 59 * 4 = 236. The rows
    // are 128 texels long, not 100.
    EXPECT_EQ(texels[59 * 128 + 99], rgba(0, 0, 236));
    for (int x = 0; x < 128; ++x) EXPECT_EQ(texels[63 * 128 + x], 0u) << x;
    for (int y = 0; y < 64; ++y) EXPECT_EQ(texels[y * 128 + 127], 0u) << y;

    // Drawn at the origin: 100 x 60 units, red on the left, blue on the right.
    drawSkin(t.skins[0]);
    // The skin is centred on (0, 0) with y up, so it covers -50 to 50 and -30 to 30. World y 29
    // falls in picture row 0 and -30 in row 59, and x = 60 is past the right edge, where the
    // background shows.
    EXPECT_EQ(scene->pixelAt(-40, 0), rgba(255, 0, 0));
    EXPECT_EQ(blueOf(scene->pixelAt(40, 29)), 0);  // top row y = 0
    EXPECT_EQ(blueOf(scene->pixelAt(40, -30)), 59 * 4);
    EXPECT_EQ(scene->pixelAt(60, 0), rgba(0, 0, 0));

    // Counted once per frame.
    OQA->frameCount = 7;
    // Drawing above has already used the texture, so the counters are cleared and the frame number
    // set by hand to start from a known point.
    OQA->texturesUsed = OQA->texelsUsed = 0;
    t.useTexture();
    t.useTexture();
    // The second call in frame 7 finds that frame already recorded and adds nothing. Texels are
    // counted by the padded size, 128 * 64 = 8192. Frame 8 counts the texture again.
    EXPECT_EQ(OQA->texturesUsed, 1);
    EXPECT_EQ(OQA->texelsUsed, 128 * 64);
    EXPECT_EQ(t.lastUsedFrame, 7);
    OQA->frameCount = 8;
    t.useTexture();
    EXPECT_EQ(OQA->texturesUsed, 2);
    EXPECT_EQ(scene->graphics->firstGLError, 0u);
}

TEST_F(TextureDevice, TexturesArePurgedOnReleaseAndRebuiltAfterTheRestore) {
    struct Case {
        const char* what;
        // A function and not a texture, so that each one is made inside the loop, after the base
        // byte count was read, and is gone before the next case starts.
        std::function<std::unique_ptr<Texture>()> make;
        uint32_t expected;  // the texel under the skin's middle
    };
    writeTgaPicture("red.tga", 40, 40, [](int, int) { return rgba(200, 0, 0); });
    // The colour changes in the middle of the picture, at x = 150, so the pixels on either side of
    // the world origin differ: green at -1, blue at 1.
    writeTgaPicture("big.tga", 300, 300, [](int x, int) { return x < 150 ? rgba(0, 200, 0) : rgba(0, 0, 200); });
    writeTgaPicture("halved.tga", 300, 300, [](int, int) { return rgba(10, 20, 30); });
    std::vector<Case> cases;
    cases.push_back({"file", [] { return std::make_unique<Texture>(L"red.tga", 0); }, rgba(200, 0, 0)});
    cases.push_back({"tiled", [] { return std::make_unique<Texture>(L"big.tga", 0); }, rgba(0, 0, 200)});
    cases.push_back({"halved", [] { return std::make_unique<Texture>(L"halved.tga", 2); }, rgba(10, 20, 30)});
    cases.push_back({"kept blank picture",
                     [] {
                         // This texture has no file to be read again. Its content can come back
                         // only from the kept picture, which is why that is filled before being
                         // uploaded with copyImageData.
                         auto t = std::make_unique<Texture>(32, 32, 8);
                         MemoryImageFile* p = t->getSavedSourceData();
                         for (int i = 0; i < p->width * p->height; ++i) p->pixels[i] = rgba(0, 90, 90);
                         t->copyImageData(p, nullptr, nullptr);
                         return t;
                     },
                     rgba(0, 90, 90)});
    const int base = textureBytes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Texture> t = c.make();
        scene->beginFrame();
        drawSkin(t->skins[0]);
        EXPECT_EQ(scene->pixelAt(1, 0), c.expected);
        // Residency is asked of the owner, and after the restore of the texture itself.
        ASSERT_TRUE(t->getOwner()->isResident());
        EXPECT_GT(textureBytes, base);

        // Inactive, then released: every OpenGL texture goes.
        OQA->changeOQAmode(MODE_RELEASED);
        // Handles belong to the context that is about to go, so they must be dropped here, before
        // the presentation is released. A handle left over would name nothing, or some other
        // texture, in the new context.
        EXPECT_FALSE(t->hasLiveHandle());
        EXPECT_EQ(t->glTexHandle, 0u);
        // Each tile holds its own handle. For a texture without tiles the loop has nothing to do.
        for (Texture* tile : t->getTiles()) EXPECT_EQ(tile->glTexHandle, 0u);
        EXPECT_EQ(textureBytes, base);

        // A new window and context; the texture comes back on its next use.
        scene->graphics->releasePresentation();
        ASSERT_TRUE(scene->graphics->restorePresentation(true));
        OQA->changeOQAmode(MODE_OK);
        // The restore by itself uploads nothing. The bytes rise again when the texture is drawn
        // below.
        EXPECT_EQ(textureBytes, base);
        scene->beginFrame();
        drawSkin(t->skins[0]);
        EXPECT_TRUE(t->isResident());
        EXPECT_EQ(scene->pixelAt(1, 0), c.expected);
        // Only the tiled picture has two colours. Reading both sides of the middle shows that its
        // cells came back in their places and not merely that something was drawn.
        EXPECT_EQ(scene->pixelAt(-1, 0), c.expected == rgba(0, 0, 200) ? rgba(0, 200, 0) : c.expected);
        // Rebuilding must reuse the existing skin. Callers hold pointers to skins, as this test
        // could, and a second one would also be drawn from stale data.
        EXPECT_EQ(t->skins.size(), 1u);
        // Destroying the texture has to give back all its bytes, or the next case would start
        // above the base.
        t.reset();
        EXPECT_EQ(textureBytes, base);
    }
    EXPECT_EQ(scene->graphics->firstGLError, 0u);
}

TEST_F(TextureDevice, LowMemoryPurgesTexturesNotUsedInTheLastTwoFrames) {
    writeTgaPicture("pic.tga", 8, 8, gradient);
    struct Case {
        int lastUsed;
        bool bKept;
    };
    // With the current frame at 10, use in frame 9 or 10 is recent enough to stay. Frame 8 is two
    // frames back and is the first to be purged.
    const Case cases[] = {{8, false}, {9, true}, {10, true}};
    const int base = textureBytes;
    std::vector<std::unique_ptr<Texture>> textures;
    for (const Case& c : cases) {
        textures.push_back(std::make_unique<Texture>(L"pic.tga", 0));
        // The frame number is set before useTexture, which stamps it on the texture. That stamp is
        // what the low memory call compares.
        OQA->frameCount = c.lastUsed;
        textures.back()->useTexture();
    }
    OQA->frameCount = 10;
    // The call goes to every live engine object, as the engine would send it, so the textures are
    // reached without being named here.
    OQA->forEachLiveObject([](OqaBase* object) { object->onLowMemory(); });
    for (size_t i = 0; i < textures.size(); ++i) {
        EXPECT_EQ(textures[i]->hasLiveHandle(), cases[i].bKept) << cases[i].lastUsed;
        // Purging drops the OpenGL data only. The skins stay, so pointers to them remain valid.
        EXPECT_EQ(textures[i]->skins.size(), 1u);
    }
    // Each 8 x 8 picture takes a full 256 x 256 texture, so the two kept ones hold 2 * 262144 =
    // 524288 bytes.
    EXPECT_EQ(textureBytes - base, 2 * 256 * 256 * 4);
    // The purged one comes back from its file when used.
    textures[0]->useTexture();
    EXPECT_TRUE(textures[0]->hasLiveHandle());
    // Row 3, column 5 in rows of 256 texels. Comparing a texel shows that the content came back
    // and not just a handle.
    EXPECT_EQ(scene->texelsOf(*textures[0])[3 * 256 + 5], gradient(5, 3));
}

TEST_F(TextureDevice, FilterChangeReachesEveryLiveTexture) {
    writeTgaPicture("pic.tga", 8, 8, gradient);
    Texture a(L"pic.tga", 0), b(L"pic.tga", 0);
    Texture purged(L"pic.tga", 0);
    // Purged before the filter changes, so it has no handle while the others are being updated.
    purged.purge();
    OqaGraphics& g = *scene->graphics;
    // Both values are tried, so at least one of the two calls is a real change whatever the filter
    // was at the start.
    for (bool bBilinear : {true, false}) {
        // With no texture bound, the listeners have to bind their own before setting parameters. A
        // binding left from earlier could make one texture pass by accident.
        glBindTexture(GL_TEXTURE_2D, 0);
        // The other settings are passed back as they are, so the filter is the only one of them
        // that can differ.
        g.changePresentationParameters(-1, -1, g.bFullScreen, g.bAllowLetterbox, bBilinear, g.bUseVSync);
        for (Texture* t : {&a, &b}) {
            GLint mag = 0, min = 0;
            glBindTexture(GL_TEXTURE_2D, t->glTexHandle);
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag);
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min);
            EXPECT_EQ(mag, bBilinear ? GL_LINEAR : GL_NEAREST);
            EXPECT_EQ(min, bBilinear ? GL_LINEAR : GL_NEAREST);
        }
        EXPECT_EQ(purged.glTexHandle, 0u);  // a purged texture is left alone
    }
}

TEST_F(TextureDevice, CopyImageDataUploadsOnlyTheRectangle) {
    Texture t(64, 32, Texture::FLAG_KEEP_SOURCE);
    MemoryImageFile* picture = t.getSavedSourceData();
    // Uploading the blank picture first gives each texel a known 0, so anything not written later
    // can be told from what was.
    t.copyImageData(picture, nullptr, nullptr);  // all blank
    // This changes the picture in memory only. Its texels reach OpenGL solely through the copies
    // below, which is what lets the test see how far each copy went.
    for (int y = 0; y < picture->height; ++y)
        for (int x = 0; x < picture->width; ++x) picture->pixels[y * picture->width + x] = gradient(x, y);
    struct Case {
        ImageRect rect;
        const ImagePoint* dest;
    };
    // This lies outside the requested 64 x 32 but inside the padded real size, which is the limit
    // that counts for a copy.
    const ImagePoint at{100, 200};
    // The order is again left, top, bottom, right, with the last two excluded. The first rectangle
    // covers columns 4 to 9 and rows 2 to 5. The second is 5 wide and 3 high, so at (100, 200) it
    // ends at (104, 202). The third has top equal to bottom, and the fourth has left 40 beyond
    // right 30.
    const Case cases[] = {
        {{4, 2, 6, 10}, nullptr},   // to its own place
        {{0, 0, 3, 5}, &at},        // to another place
        {{20, 20, 20, 30}, nullptr}, // empty: nothing
        {{40, 20, 25, 30}, nullptr}, // inverted: nothing
    };
    for (const Case& c : cases) t.copyImageData(picture, &c.rect, c.dest);
    const std::vector<uint32_t> texels = scene->texelsOf(t);
    auto texel = [&](int x, int y) { return texels[size_t(y) * t.realWidth + x]; };
    EXPECT_EQ(texel(4, 2), gradient(4, 2));
    EXPECT_EQ(texel(9, 5), gradient(9, 5));
    // Columns and rows just past the copied area are still blank, which proves that the right and
    // bottom edges are excluded.
    EXPECT_EQ(texel(10, 5), 0u);
    EXPECT_EQ(texel(9, 6), 0u);
    EXPECT_EQ(texel(3, 2), 0u);
    EXPECT_EQ(texel(100, 200), gradient(0, 0));
    EXPECT_EQ(texel(104, 202), gradient(4, 2));
    EXPECT_EQ(texel(105, 202), 0u);
    EXPECT_EQ(texel(25, 22), 0u);
    EXPECT_EQ(scene->graphics->firstGLError, 0u);
}
