// The generator's picture writer, read back by the engine's own readers.
#include "datagen/PictureWriter.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

#include "engine/gfx/MemoryImageFile.h"
#include "engine/gfx/Texture.h"
#include "platform/WideText.h"
#include "support/DiskEngine.h"
#include "support/TempHome.h"

namespace {

using datagen::GeneratedFile;
using datagen::GeneratedPicture;
using datagen::PictureWriter;

// 3 x 2 texels, each its own colour: red rises along x, green down y.
GeneratedPicture smallPicture() {
    GeneratedPicture p;
    p.name = "gfx/small.tga";
    p.width = 3;
    p.height = 2;
    // Texels go in row by row from the top, four bytes each, so texel (x, y) starts at byte (y * 3
    // + x) * 4. The last one, (2, 1), is 12, 21, 30, 203.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) p.rgba.insert(p.rgba.end(), {uint8_t(10 + x), uint8_t(20 + y), 30, uint8_t(200 + x + y)});
    // Each skin is left, top, width, height, then the two origin adjustments. The second ends
    // exactly on the right and bottom edges (2 + 1 = 3, 1 + 1 = 2), so it is valid, but one step
    // further right is not.
    p.skins = {{0, 0, 2, 2, 1, -1}, {2, 1, 1, 1, 0, 0}};
    return p;
}

}  // namespace

TEST(PictureWriter, FilesReadBackThroughTheEnginesReaders) {
    DiskEngine disk;
    std::vector<GeneratedFile> files;
    std::string reason;
    ASSERT_TRUE(PictureWriter::encode(smallPicture(), files, &reason)) << reason;
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].name, "gfx/small.tga");
    EXPECT_EQ(files[1].name, "gfx/small.tga.ini");
    EXPECT_EQ(files[2].name, "gfx/small.tga.ini.preload");
    // The file names are relative and start with gfx/, so that folder has to exist in the current
    // one before the files are written.
    std::filesystem::create_directories("gfx");
    for (const GeneratedFile& f : files) writeFileBytes(f.name, std::string(f.bytes.begin(), f.bytes.end()));

    // The picture: top row first, straight alpha, bytes red, green, blue, alpha.
    MemoryImageFile picture(L"gfx/small.tga", false);
    ASSERT_EQ(picture.width, 3);
    ASSERT_EQ(picture.height, 2);
    EXPECT_TRUE(picture.bHasAlpha);
    // Red sits in the low byte and alpha in the high one. The unsigned suffixes matter: 200 << 24
    // does not fit a signed 32-bit int.
    EXPECT_EQ(picture.pixels[0], 10u | 20u << 8 | 30u << 16 | 200u << 24);
    EXPECT_EQ(picture.pixels[5], 12u | 21u << 8 | 30u << 16 | 203u << 24);

    // The description read from the disk gives the same record as the preload.
    AtlasDescription fromIni;
    Texture::loadAtlasDescription(L"gfx/small.tga", &fromIni);
    AtlasDescription fromPreload;
    std::wstring why;
    ASSERT_TRUE(Texture::parsePreload(files[2].bytes.data(), int(files[2].bytes.size()), &fromPreload, &why));
    EXPECT_EQ(fromPreload.pictureWidth, 3);
    EXPECT_EQ(fromPreload.pictureHeight, 2);
    EXPECT_TRUE(fromPreload.bHasAlpha);
    ASSERT_EQ(fromIni.skins.size(), 2u);
    ASSERT_EQ(fromPreload.skins.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const AtlasSkinRecord& a = fromIni.skins[i];
        const AtlasSkinRecord& b = fromPreload.skins[i];
        EXPECT_EQ(a.left, b.left);
        EXPECT_EQ(a.top, b.top);
        EXPECT_EQ(a.width, b.width);
        EXPECT_EQ(a.height, b.height);
        EXPECT_EQ(a.originAdjustX, b.originAdjustX);
        EXPECT_EQ(a.originAdjustY, b.originAdjustY);
    }
    // The loop only proves that both readers agree. These fixed values also catch an adjustment
    // that is lost or changes sign in both.
    EXPECT_EQ(fromIni.skins[0].originAdjustX, 1);
    EXPECT_EQ(fromIni.skins[0].originAdjustY, -1);
}

TEST(PictureWriter, RefusesPicturesItCannotWrite) {
    struct Case {
        const char* what;
        void (*spoil)(GeneratedPicture&);
    };
    const Case cases[] = {
        {"no name", [](GeneratedPicture& p) { p.name.clear(); }},
        {"no skin", [](GeneratedPicture& p) { p.skins.clear(); }},
        {"skin past the right edge", [](GeneratedPicture& p) { p.skins[1].left = 3; }},
        {"skin above the top", [](GeneratedPicture& p) { p.skins[0].top = -1; }},
        {"empty skin", [](GeneratedPicture& p) { p.skins[0].width = 0; }},
        {"pixels short of the size", [](GeneratedPicture& p) { p.rgba.pop_back(); }},
        {"zero width", [](GeneratedPicture& p) { p.width = 0; }},
        {"wider than 1024", [](GeneratedPicture& p) {
             // The buffer grows with the width, to 1025 * 2 * 4 = 8200 bytes, so that the refusal
             // cannot come from a pixel count that no longer matches.
             p.width = 1025;
             p.rgba.assign(size_t(1025) * 2 * 4, 0);
         }},
    };
    for (const Case& c : cases) {
        // Every case spoils its own fresh copy, so no damage carries over to the next.
        GeneratedPicture p = smallPicture();
        c.spoil(p);
        std::vector<GeneratedFile> files;
        std::string reason;
        EXPECT_FALSE(PictureWriter::encode(p, files, &reason)) << c.what;
        EXPECT_FALSE(reason.empty()) << c.what;
        EXPECT_TRUE(files.empty()) << c.what;
    }
}
