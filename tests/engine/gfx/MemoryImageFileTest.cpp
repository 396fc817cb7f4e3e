/*
 * Checks pictures held in memory as 32-bit pixels: decoding TGA and JPEG files, saving, purging
 * and decoding again, halving, clearing, copying and dithering. Tests write their input into files
 * and load it by name, or fill a picture through made(), then compare the result as a vector of
 * pixels. Two global byte counters show whether memory is given back, and they are compared with a
 * value taken beforehand rather than with zero. Damaged files and broken preconditions must end in
 * a fatal error, which is matched by the text of its report.
 */
#include "engine/gfx/MemoryImageFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Logger.h"
#include "engine/core/MemoryCounters.h"
#include "support/DiskEngine.h"
#include "support/ExpectFatal.h"
#include "support/LoggedEngine.h"
#include "support/PictureFixtures.h"

namespace {

// The four alphas differ as well as the colours, so a swapped pixel or a lost alpha shows up in a
// comparison.
const uint32_t TGA_BLUE = rgba(0, 0, 255, 10), TGA_GREEN = rgba(0, 255, 0, 20);
const uint32_t TGA_RED = rgba(255, 0, 0, 30), TGA_WHITE = rgba(255, 255, 255, 40);
// Pixels are listed in stored order. The row stored first, blue and green, becomes the lower row
// of the decoded picture.
const std::string TGA_2X2 = makeTga({2, 2}, {TGA_BLUE, TGA_GREEN, TGA_RED, TGA_WHITE});

class MemoryImageFileTest : public testing::Test {
protected:
    DiskEngine disk;

    // A purged picture has a null pixel pointer and yields an empty vector, so a comparison fails
    // instead of reading through null.
    static std::vector<uint32_t> pixelsOf(const MemoryImageFile& p) {
        return p.pixels ? std::vector<uint32_t>(p.pixels, p.pixels + p.width * p.height) : std::vector<uint32_t>();
    }
    // A picture made in memory with the given pixels.
    static MemoryImageFile* made(int w, int h, const std::vector<uint32_t>& pixels) {
        // The caller owns the result. The vector must hold at least w * h pixels, row by row from
        // the top.
        MemoryImageFile* p = new MemoryImageFile(w, h);
        for (int i = 0; i < w * h; ++i) p->pixels[i] = pixels[i];
        return p;
    }
    // Red is the lowest byte of a pixel; alpha is the highest, as the shift by 24 further down
    // shows.
    static int red(uint32_t p) { return p & 0xFF; }
};

TEST_F(MemoryImageFileTest, TgaTopRowIsTheLastStoredRow) {
    writeFileBytes("pic.tga", TGA_2X2);
    // The counters are global, so the test looks at the change from here and not at absolute
    // values.
    const int images = memoryImageFileBytes, files = memoryFileBytes;
    {
        MemoryImageFile picture(L"pic.tga");
        EXPECT_EQ(picture.width, 2);
        EXPECT_EQ(picture.height, 2);
        EXPECT_TRUE(picture.bHasAlpha);
        EXPECT_EQ(pixelsOf(picture), (std::vector<uint32_t>{TGA_RED, TGA_WHITE, TGA_BLUE, TGA_GREEN}));
        // 2 x 2 pixels of 4 bytes are 16 bytes.
        EXPECT_EQ(memoryImageFileBytes, images + 16);
        // The file bytes are given back once decoded.
        EXPECT_EQ(picture.bytes.data, nullptr);
        EXPECT_EQ(memoryFileBytes, files);
    }
    // The inner scope has destroyed the picture, so its 16 bytes must be gone from the count.
    EXPECT_EQ(memoryImageFileBytes, images);
}

TEST_F(MemoryImageFileTest, DecoderFollowsTheNameEnding) {
    writeFileBytes("a.jpg.tga", TGA_2X2);
    writeFileBytes("a.tga.jpg", makeJpeg(24, 16, JpegKind::Rgb));
    struct Case {
        const wchar_t* name;
        int width;
        bool bHasAlpha;
    };
    // Each name has the other format's ending in its middle, and the widths 2 and 24 tell which
    // file was decoded.
    for (const Case& c : {Case{L"a.jpg.tga", 2, true}, Case{L"a.tga.jpg", 24, false}}) {
        MemoryImageFile picture(c.name);
        EXPECT_EQ(picture.width, c.width);
        EXPECT_EQ(picture.bHasAlpha, c.bHasAlpha);
    }
    // The bytes are a valid TGA, so the refusal below comes from the name alone: endings are
    // compared with regard to case.
    writeFileBytes("pic.TGA", TGA_2X2);
    EXPECT_FATAL(MemoryImageFile(L"pic.TGA"),
                 regexLiteral("Error: Unknown image format (pic.TGA).\n Function: unpurge()"));
}

TEST_F(MemoryImageFileTest, DamagedPicturesAreFatalNamingTheFile) {
    const std::string jpeg = makeJpeg(24, 16, JpegKind::Rgb);
    struct Case {
        const char* name;
        std::string bytes;
        const char* report;
    };
    // short.tga keeps 30 bytes: enough for the 18 byte TGA header but not for four pixels of 4
    // bytes after it, which would need 34.
    const Case cases[] = {
        {"rle.tga", makeTga({2, 2, 10}, {TGA_BLUE, TGA_GREEN, TGA_RED, TGA_WHITE}),
         "Error: rle.tga: TGA is compressed.\n Function: loadTGA()"},
        {"short.tga", TGA_2X2.substr(0, 30),
         "Error: short.tga: TGA is shorter than its size 2x2 needs.\n Function: loadTGA()"},
        {"cut.jpg", jpeg.substr(0, jpeg.size() / 2),
         "Error: cut.jpg: Should not ever be called.\n Function: kb_fill_input_buffer()"},
        {"grey.jpg", makeJpeg(8, 8, JpegKind::Grey), "Error: grey.jpg: Not implemented.\n Function: loadJPG()"},
        {"text.jpg", "plain text", "Error: text.jpg: Not a JPEG file"},
    };
    for (const Case& c : cases) {
        writeFileBytes(c.name, c.bytes);
        // Widening char by char is enough because the names are plain ASCII.
        const std::wstring name(c.name, c.name + strlen(c.name));
        // Braces are needed: as a statement, MemoryImageFile(name) would declare a variable called
        // name instead of loading the file.
        EXPECT_FATAL(MemoryImageFile{name}, regexLiteral(c.report)) << c.name;
    }
}

TEST_F(MemoryImageFileTest, PurgeDropsOnlyPixelsThatCanBeDecodedAgain) {
    writeFileBytes("pic.tga", TGA_2X2);
    const int before = memoryImageFileBytes;
    MemoryImageFile file(L"pic.tga");
    MemoryImageFile blank(3, 1);
    // 2 x 2 x 4 = 16 bytes for the file picture and 3 x 1 x 4 = 12 for the blank one.
    EXPECT_EQ(memoryImageFileBytes, before + 16 + 12);

    // The blank picture has no file to decode again, so purge() must leave its pixels alone;
    // dropping them would lose them for good.
    blank.purge();
    EXPECT_NE(blank.pixels, nullptr);
    file.purge();
    EXPECT_EQ(file.pixels, nullptr);
    // Only the 12 bytes of the blank picture are still counted.
    EXPECT_EQ(memoryImageFileBytes, before + 12);
    file.unpurge();
    EXPECT_EQ(pixelsOf(file), (std::vector<uint32_t>{TGA_RED, TGA_WHITE, TGA_BLUE, TGA_GREEN}));
    EXPECT_EQ(memoryImageFileBytes, before + 28);

    // Low memory and the release of the presentation purge; other mode steps do not.
    struct Case {
        const char* what;
        void (*event)(MemoryImageFile&);
        bool bPurged;
    };
    // The arguments of onOQAmodeChange() are the old mode and the new one. Of the three steps
    // tried here, just the one from 2 to 1 drops the pixels. The lambdas capture nothing, so they
    // convert to plain function pointers.
    const Case cases[] = {
        {"low memory", [](MemoryImageFile& p) { p.onLowMemory(); }, true},
        {"inactive to released", [](MemoryImageFile& p) { p.onOQAmodeChange(2, 1); }, true},
        {"running to inactive", [](MemoryImageFile& p) { p.onOQAmodeChange(3, 2); }, false},
        {"released to inactive", [](MemoryImageFile& p) { p.onOQAmodeChange(1, 2); }, false},
    };
    for (const Case& c : cases) {
        // Brings the pixels back after a case that purged them, so that each case starts from a
        // loaded picture. After the others it is called with pixels still present.
        file.unpurge();
        c.event(file);
        c.event(blank);
        EXPECT_EQ(file.pixels == nullptr, c.bPurged) << c.what;
        EXPECT_NE(blank.pixels, nullptr) << c.what;
    }
}

TEST_F(MemoryImageFileTest, DeferredPictureWaitsForUnpurge) {
    writeFileBytes("pic.tga", TGA_2X2);
    // Must be set before the picture is constructed. Together with the second constructor argument
    // it makes the constructor return without pixels and without counting any bytes.
    disk.engine.bEnableDelayedLoad = true;
    const int before = memoryImageFileBytes;
    MemoryImageFile picture(L"pic.tga", true);
    EXPECT_EQ(picture.pixels, nullptr);
    EXPECT_EQ(memoryImageFileBytes, before);
    picture.unpurge();
    EXPECT_EQ(pixelsOf(picture), (std::vector<uint32_t>{TGA_RED, TGA_WHITE, TGA_BLUE, TGA_GREEN}));
}

TEST_F(MemoryImageFileTest, SavedPicturesLoadBack) {
    // Two flat 8 x 8 blocks keep their colours through JPEG away from the
    // edge between them, where the halved colour resolution blends them.
    std::vector<uint32_t> pixels(16 * 8);
    // The left block is red with alpha 0, the right one blue with alpha 99. The differing alphas
    // matter for the TGA, which must bring them back.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) pixels[y * 16 + x] = x < 8 ? rgba(250, 10, 10, 0) : rgba(10, 10, 250, 99);
    std::unique_ptr<MemoryImageFile> source(made(16, 8, pixels));
    source->saveJPG(L"shot.jpg", 60);
    source->saveTGA(L"shot.tga");

    MemoryImageFile jpeg(L"shot.jpg");
    EXPECT_EQ(jpeg.width, 16);
    EXPECT_EQ(jpeg.height, 8);
    EXPECT_FALSE(jpeg.bHasAlpha);
    // Indices 0 and 3 lie in the red block, 12 and 15 in the blue one, and 127 is the last pixel
    // of the last row. Columns 7 and 8, at the edge, are avoided.
    for (int i : {0, 3, 12, 15, 127}) {
        EXPECT_NEAR(red(jpeg.pixels[i]), red(pixels[i]), 16) << i;
        // JPEG stores no alpha, so the loaded picture is opaque although the source had 0 and 99.
        EXPECT_EQ(jpeg.pixels[i] >> 24, 255u) << i;
    }
    MemoryImageFile tga(L"shot.tga");
    // TGA loses nothing, so the pixels must match exactly.
    EXPECT_EQ(pixelsOf(tga), pixels);

    // A file that cannot be created is left out.
    source->saveJPG(L"no/such/folder/shot.jpg", 60);
    source->saveTGA(L"no/such/folder/shot.tga");
    EXPECT_EQ(readFileBytes("no/such/folder/shot.jpg"), "");
}

TEST_F(MemoryImageFileTest, HalveSizeAveragesBlocksAndDropsTheOddEdge) {
    // halveSize() writes a log line, which is looked up below. The logger belongs to this test and
    // is removed at its end; the checks are EXPECT ones, so a failure does not skip that.
    disk.engine.pLogger = new Logger();
    // 5 x 3: the blocks at x 0-1 and 2-3 of rows 0-1 survive.
    std::vector<uint32_t> pixels(15, rgba(200, 200, 200, 200));
    // The rows are 5 wide, so indices 0, 1, 5 and 6 form the top left 2 x 2 block.
    pixels[0] = rgba(1, 10, 255, 0);
    pixels[1] = rgba(2, 11, 255, 1);
    pixels[5] = rgba(3, 12, 255, 1);
    pixels[6] = rgba(4, 13, 255, 1);
    std::unique_ptr<MemoryImageFile> p(made(5, 3, pixels));
    const int before = memoryImageFileBytes;
    p->halveSize();
    EXPECT_EQ(p->width, 2);
    EXPECT_EQ(p->height, 1);
    // (1 + 2 + 3 + 4) / 4 = 2, (10 + 11 + 12 + 13) >> 2 = 11, alpha 3 >> 2 = 0.
    EXPECT_EQ(pixelsOf(*p), (std::vector<uint32_t>{rgba(2, 11, 255, 0), rgba(200, 200, 200, 200)}));
    // 5 x 3 x 4 = 60 bytes are released and 2 x 1 x 4 = 8 are taken.
    EXPECT_EQ(memoryImageFileBytes, before - 60 + 8);
    EXPECT_NE(LoggedEngine::logTextIn(disk.home).find("halveSize(): Halving texture size (original size: 5x3)"),
              std::string::npos);
    // The picture goes before the logger, and the engine's pointer is cleared last so that it does
    // not dangle when the fixture is torn down.
    p.reset();
    delete disk.engine.pLogger;
    disk.engine.pLogger = nullptr;
}

TEST_F(MemoryImageFileTest, ClearFillsTheRectangleInsideThePicture) {
    // X marks pixels that must stay untouched. The white that clear() writes has alpha 0.
    const uint32_t X = rgba(1, 2, 3, 4), W = rgba(255, 255, 255, 0);
    struct Case {
        const char* name;
        bool bRect;
        ImageRect rect;
        bool bFill;
        std::vector<uint32_t> expected;  // 3 x 2
    };
    // Right and bottom are exclusive: left 1 and right 2 cover column 1 alone. A rectangle beyond
    // the picture is cut to it, and one with left past right fills nothing. The initializers name
    // bottom before right because designators must follow the order of declaration.
    const Case cases[] = {
        {"whole, white", false, {}, true, {W, W, W, W, W, W}},
        {"whole, zero", false, {}, false, {0, 0, 0, 0, 0, 0}},
        {"middle column", true, {.left = 1, .top = 0, .bottom = 2, .right = 2}, false, {X, 0, X, X, 0, X}},
        {"over the edge", true, {.left = 2, .top = 1, .bottom = 9, .right = 9}, true, {X, X, X, X, X, W}},
        {"inverted", true, {.left = 2, .top = 0, .bottom = 2, .right = 1}, true, {X, X, X, X, X, X}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<MemoryImageFile> p(made(3, 2, std::vector<uint32_t>(6, X)));
        // A null rectangle stands for the whole picture.
        p->clear(c.bRect ? &c.rect : nullptr, c.bFill);
        EXPECT_EQ(pixelsOf(*p), c.expected) << c.name;
    }
}

TEST_F(MemoryImageFileTest, BlitCopiesRowsWithAlpha) {
    const uint32_t A = rgba(1, 1, 1, 1), B = rgba(2, 2, 2, 2), C = rgba(3, 3, 3, 3), D = rgba(4, 4, 4, 4);
    std::unique_ptr<MemoryImageFile> source(made(2, 2, {A, B, C, D}));
    const ImageRect right{.left = 1, .top = 0, .bottom = 2, .right = 2};
    const ImagePoint at{2, 1};
    struct Case {
        const char* name;
        const ImageRect* rect;
        const ImagePoint* point;
        std::vector<uint32_t> expected;  // 3 x 3
    };
    // Null arguments mean the whole source and the top left corner of the target. In the second
    // case the right column, B and D, goes to (2, 1) and (2, 2), which are indices 5 and 8 of the
    // 3 x 3 target.
    const Case cases[] = {
        {"defaults", nullptr, nullptr, {A, B, 0, C, D, 0, 0, 0, 0}},
        {"column to a point", &right, &at, {0, 0, 0, 0, 0, B, 0, 0, D}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<MemoryImageFile> target(made(3, 3, std::vector<uint32_t>(9, 0)));
        target->blit(source.get(), c.rect, c.point);
        EXPECT_EQ(pixelsOf(*target), c.expected) << c.name;
    }
    // Unlike clear(), blit() does not cut to the picture: 2 + 2 = 4 exceeds the width 3, so the
    // call is fatal.
    const ImagePoint outside{2, 2};
    EXPECT_FATAL(
        {
            std::unique_ptr<MemoryImageFile> target(made(3, 3, std::vector<uint32_t>(9, 0)));
            target->blit(source.get(), nullptr, &outside);
        },
        regexLiteral("Statement: destPoint->x>=0 && destPoint->y>=0 && destPoint->x+sourceRect->width()<=width && "
                     "destPoint->y+sourceRect->height()<=height\n Function: blit()"));
    // A picture flagged as having foreign data may not be written by clear(); the flag is set by
    // hand to reach that check.
    EXPECT_FATAL(
        {
            MemoryImageFile* target = made(3, 3, std::vector<uint32_t>(9, 0));
            target->bForeignData = true;
            target->clear(nullptr, false);
        },
        regexLiteral("Statement: !bForeignData"));
}

TEST_F(MemoryImageFileTest, OrderedDithersAddTheMatrixBelowTheLimit) {
    struct Case {
        const char* name;
        void (MemoryImageFile::*dither)();
        int x, y, value, expected;
    };
    // The position picks an addend, then the low bits are cut: four for 12bpp, three for 15bpp.
    // For example 100 + 12 = 112 stays 112, while 100 + 8 = 108 falls to 96. Near the top nothing
    // is added: 250 + 15 would pass 255, so 250 simply falls to 240, whereas 239 + 15 = 254 still
    // fits and also gives 240.
    const Case cases[] = {
        {"12: (0,0)", &MemoryImageFile::ditherOrdered12bpp, 0, 0, 100, 96},
        {"12: (1,0) adds 12", &MemoryImageFile::ditherOrdered12bpp, 1, 0, 100, 112},
        {"12: (3,0) adds 15", &MemoryImageFile::ditherOrdered12bpp, 3, 0, 100, 112},
        {"12: (0,1) adds 8", &MemoryImageFile::ditherOrdered12bpp, 0, 1, 100, 96},
        {"12: at the limit", &MemoryImageFile::ditherOrdered12bpp, 3, 0, 250, 240},
        {"12: just below", &MemoryImageFile::ditherOrdered12bpp, 3, 0, 239, 240},
        {"15: (1,0) adds 6", &MemoryImageFile::ditherOrdered15bpp, 1, 0, 100, 104},
        {"15: (1,1) adds 2", &MemoryImageFile::ditherOrdered15bpp, 1, 1, 100, 96},
        {"15: at the limit", &MemoryImageFile::ditherOrdered15bpp, 3, 0, 250, 248},
    };
    for (const Case& c : cases) {
        std::unique_ptr<MemoryImageFile> p(made(4, 4, std::vector<uint32_t>(16, rgba(255, 0, 255, 0x37))));
        p->pixels[c.y * 4 + c.x] = rgba(c.value, c.value, c.value, 0x37);
        (p.get()->*c.dither)();
        // Alpha has to come through unchanged, as the 0x37 on both sides shows.
        EXPECT_EQ(p->pixels[c.y * 4 + c.x], rgba(c.expected, c.expected, c.expected, 0x37)) << c.name;
    }
}

TEST_F(MemoryImageFileTest, DiffusionDithersCarryTheErrorForward) {
    // 2 x 2, red alone varies; green 0 stays 0, blue 255 saturates, alpha stays.
    struct Case {
        const char* name;
        void (MemoryImageFile::*dither)();
        int red;
        int expected[4];
    };
    // With 12 bits, 24 is cut to 16 and leaves an error of 8. The next pixel gets 7/16 of that,
    // about 27 in all, and is cut to 16 too, until the carried error lifts the first pixel of row
    // 1 to 32.
    const Case cases[] = {
        // Row 0 passes 7/16 of 8 to x = 1; row 1 starts with 174 / 16 = 10 carried.
        {"12 bits", &MemoryImageFile::ditherDiffusion12bpp, 24, {16, 16, 32, 16}},
        {"15 bits", &MemoryImageFile::ditherDiffusion15bpp, 29, {24, 24, 32, 32}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<MemoryImageFile> p(made(2, 2, std::vector<uint32_t>(4, rgba(c.red, 0, 255, 0x37))));
        (p.get()->*c.dither)();
        // The saturated blue 255 keeps its upper four bits, 240, or its upper five, 248.
        const int blue = c.dither == &MemoryImageFile::ditherDiffusion12bpp ? 240 : 248;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(p->pixels[i], rgba(c.expected[i], 0, blue, 0x37)) << c.name << " pixel " << i;
    }
}

}  // namespace
