// The picture readers and writers on bytes made by the test: every failure is
// reported with its reason, nothing is read past the end.
#include "engine/gfx/ImageCodec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/PictureFixtures.h"
#include "platform/WideText.h"

namespace {

// The pointer refers to the string's own buffer, so the string has to outlive the call that reads
// through it.
const uint8_t* bytePointerOf(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// The codec keeps its reason as wide text; converting it lets the tests compare it with narrow
// literals and print it.
std::string reasonOf(const ImageCodec& codec) { return wideToUtf8(codec.error); }

// Runs a writer against a temporary file and returns what it wrote.
template <class Write>
std::string writtenBy(Write write) {
    // tmpfile opens in binary update mode and deletes the file on close. A function that returns a
    // value can't use ASSERT, so a failed open is recorded by EXPECT and then left by a plain
    // return.
    FILE* file = tmpfile();
    EXPECT_NE(file, nullptr);
    if (!file) return std::string();
    EXPECT_TRUE(write(file));
    // Going from writing to reading on one stream needs a flush or a seek in between.
    fflush(file);
    std::string bytes;
    rewind(file);
    // The int matters: stored in a char, the byte 0xFF could be taken for EOF, and JPEG markers
    // are full of 0xFF.
    for (int c; (c = fgetc(file)) != EOF;) bytes.push_back(static_cast<char>(c));
    fclose(file);
    return bytes;
}

// Channel 0 is the lowest byte, red, and channel 3 the highest, alpha.
int channel(uint32_t pixel, int c) { return (pixel >> (8 * c)) & 0xFF; }

}  // namespace

TEST(ImageCodec, TgaFailuresAreReportedInOrder) {
    const std::vector<uint32_t> four(4, rgba(1, 2, 3, 4));
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // The cuts sit right at the limits: 17 bytes is one less than the 18-byte header, and 18 + 15
    // is one byte less than the 16 pixel bytes of a 2 x 2 picture. At 32767 x 32767 the pixels
    // would take 4,294,705,156 bytes, more than a signed 32-bit int holds. 4096 x 4096 passes the
    // range check and fails only because the 67,108,864 bytes it needs aren't there.
    const Case cases[] = {
        {"empty", "", "TGA is shorter than its header."},
        {"header cut", makeTga({2, 2}, {}).substr(0, 17), "TGA is shorter than its header."},
        {"run-length", makeTga({2, 2, 10}, four), "TGA is compressed."},
        // The type is tested first, then the depth, then the origin.
        {"run-length 24-bit", makeTga({2, 2, 10, 24, 0x20}, four), "TGA is compressed."},
        {"24-bit", makeTga({2, 2, 2, 24}, four), "TGA depth is not 32 bits"},
        {"top-left origin", makeTga({2, 2, 2, 32, 0x28}, four), "TGA is flipped vertically."},
        {"negative width", makeTga({-2, 2}, four), "TGA size -2x2 is out of range."},
        {"negative height", makeTga({2, -32768}, four), "TGA size 2x-32768 is out of range."},
        {"no width", makeTga({0, 2}, four), "TGA size 0x2 is out of range."},
        {"too large", makeTga({32767, 32767}, four), "TGA size 32767x32767 is out of range."},
        {"one pixel short", makeTga({2, 2}, four).substr(0, 18 + 15), "TGA is shorter than its size 2x2 needs."},
        {"large and short", makeTga({4096, 4096}, four), "TGA is shorter than its size 4096x4096 needs."},
    };
    for (const Case& c : cases) {
        // A new codec for each case, so no result of an earlier case can satisfy the checks.
        ImageCodec codec;
        EXPECT_FALSE(codec.decodeTGA(bytePointerOf(c.bytes), int(c.bytes.size()))) << c.name;
        EXPECT_EQ(reasonOf(codec), c.reason) << c.name;
        EXPECT_STREQ(codec.errorFunction, "loadTGA") << c.name;
        // A refused picture must leave no half-set state: neither a buffer nor a width, even when
        // the header already gave one.
        EXPECT_EQ(codec.pixels, nullptr) << c.name;
        EXPECT_EQ(codec.width, 0) << c.name;
    }
}

TEST(ImageCodec, TgaRowsAreStoredBottomUp) {
    // Four different colours with four different alphas, so that swapped rows, columns or channels
    // all show up.
    const uint32_t blue = rgba(0, 0, 255, 10), green = rgba(0, 255, 0, 20);
    const uint32_t red = rgba(255, 0, 0, 30), white = rgba(255, 255, 255, 40);
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string withId = makeTga({2, 2, 2, 32, 8, 5}, {blue, green, red, white});
    const Case cases[] = {
        {"plain", makeTga({2, 2}, {blue, green, red, white})},
        {"bytes after the pixels", makeTga({2, 2}, {blue, green, red, white, white})},
        // The pixels are taken from offset 18 whatever the ID length says.
        {"image ID length set", withId},
    };
    for (const Case& c : cases) {
        ImageCodec codec;
        // ASSERT, not EXPECT, because the pixels are read below and a failed decode leaves that
        // pointer null.
        ASSERT_TRUE(codec.decodeTGA(bytePointerOf(c.bytes), int(c.bytes.size()))) << c.name << reasonOf(codec);
        EXPECT_EQ(codec.width, 2);
        EXPECT_EQ(codec.height, 2);
        EXPECT_TRUE(codec.bHasAlpha);
        // The file holds blue, green and then red, white; the decoded picture starts with red,
        // white, so its first row in memory is the last one in the file.
        const std::vector<uint32_t> got(codec.pixels, codec.pixels + 4);
        EXPECT_EQ(got, (std::vector<uint32_t>{red, white, blue, green})) << c.name;
    }
}

TEST(ImageCodec, TgaWriterRoundTrips) {
    // Every channel value is different, and 3 x 2 isn't square, so mixing up width and height
    // can't go unnoticed.
    const std::vector<uint32_t> picture = {rgba(1, 2, 3, 4), rgba(5, 6, 7, 8), rgba(9, 10, 11, 12),
                                           rgba(13, 14, 15, 16), rgba(17, 18, 19, 20), rgba(21, 22, 23, 24)};
    std::wstring error;
    const std::string file = writtenBy([&](FILE* f) { return ImageCodec::encodeTGA(f, picture.data(), 3, 2, &error); });
    // 18 header bytes and 3 * 2 * 4 = 24 pixel bytes. The test stops here if the size is wrong,
    // since the bytes are indexed next.
    ASSERT_EQ(file.size(), 18u + 24u);
    // Type 2 is uncompressed true colour, and a clear bit 0x20 in byte 17 means a bottom-left
    // origin. The reader refuses other types, depths and origins, so these bytes decide whether
    // the file can be read back.
    EXPECT_EQ(file[2], 2);
    EXPECT_EQ(file[16], 32);
    EXPECT_EQ(file[17] & 0x20, 0);
    // The bottom row is stored first, blue first.
    EXPECT_EQ(uint8_t(file[18]), 15);
    ImageCodec codec;
    ASSERT_TRUE(codec.decodeTGA(bytePointerOf(file), int(file.size())));
    EXPECT_EQ(std::vector<uint32_t>(codec.pixels, codec.pixels + 6), picture);
}

TEST(ImageCodec, JpegEncodeThenDecode) {
    // Four flat quadrants of 16 x 16 pixels.
    const int w = 32, h = 32;
    // Alpha 7 goes in, but JPEG has no place for it; the decoded pixels are expected to have 255.
    const uint32_t quadrant[4] = {rgba(255, 0, 0, 7), rgba(0, 255, 0, 7), rgba(0, 0, 255, 7), rgba(255, 255, 255, 7)};
    std::vector<uint32_t> picture(w * h);
    // The quadrant number comes from integer division: pixel (20, 5) gives 0 * 2 + 1 = 1, green.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) picture[y * w + x] = quadrant[(y / 16) * 2 + x / 16];

    std::wstring error;
    const std::string file =
        writtenBy([&](FILE* f) { return ImageCodec::encodeJPG(f, picture.data(), w, h, 60, &error); });
    ASSERT_GT(file.size(), 4u);
    EXPECT_EQ(uint8_t(file[0]), 0xFF);
    EXPECT_EQ(uint8_t(file[1]), 0xD8);
    // Baseline frame; quality 60 scales the first luminance step 16 to 13.
    EXPECT_NE(file.find("\xFF\xC0"), std::string::npos);
    // The first table value is five bytes after the marker's start: two marker bytes, two length
    // bytes and one for precision and table number. The usual scaling gives 200 - 2 * 60 = 80
    // percent, and (16 * 80 + 50) / 100 = 13.
    const size_t dqt = file.find("\xFF\xDB");
    ASSERT_NE(dqt, std::string::npos);
    EXPECT_EQ(uint8_t(file[dqt + 5]), 13);

    ImageCodec codec;
    ASSERT_TRUE(codec.decodeJPG(bytePointerOf(file), int(file.size()))) << reasonOf(codec);
    EXPECT_EQ(codec.width, w);
    EXPECT_EQ(codec.height, h);
    EXPECT_FALSE(codec.bHasAlpha);
    // Colour is kept at half resolution: only the inside of each quadrant
    // keeps its colour.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t got = codec.pixels[y * w + x], want = picture[y * w + x];
            EXPECT_EQ(channel(got, 3), 255);
            // Columns and rows 4 to 11 of each quadrant are compared; the four next to each edge
            // may hold colour mixed in from the neighbour.
            if (x % 16 < 4 || x % 16 >= 12 || y % 16 < 4 || y % 16 >= 12) continue;
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(channel(got, c), channel(want, c), 24) << x << "," << y << "," << c;
        }
}

TEST(ImageCodec, JpegKindsAndFailures) {
    const std::string rgb = makeJpeg(24, 16, JpegKind::Rgb);
    // Patches a copy of a valid file, so the size is all that differs. The frame header stores
    // height before width, high byte first: 16384 becomes 0x40, 0x00.
    auto resized = [&](int w, int h) {
        std::string s = rgb;
        const size_t at = findJpegSizeField(s);
        s[at] = char(h >> 8), s[at + 1] = char(h), s[at + 2] = char(w >> 8), s[at + 3] = char(w);
        return s;
    };
    // The header of a progressive picture of the most pixels, in ten
    // components: its coefficients alone would take 320 MB.
    std::string tenComponents("\xFF\xD8\xFF\xDB\x00\x43\x00", 7);
    // The 64 steps of the quantisation table: its length 0x43 = 67 counts two length bytes, one
    // table byte and these.
    tenComponents += std::string(64, '\x01');
    // The lengths here must stay right or parsing would fail earlier for another reason. 0x26 = 38
    // is 8 + 3 * 10 components, and both sides are 0x1000 = 4096. With two bytes per coefficient,
    // 4096 * 4096 * 10 * 2 gives the 320 MB.
    tenComponents += std::string("\xFF\xC2\x00\x26\x08\x10\x00\x10\x00\x0A", 10);
    for (char id = 1; id <= 10; ++id) tenComponents += std::string{id, '\x11', '\x00'};
    tenComponents += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x00\x00", 10);
    tenComponents += std::string(16, '\x00') + "\xFF\xD9";
    // An APP1 segment that claims more bytes than the file holds.
    const std::string longSkip = std::string("\xFF\xD8\xFF\xE1\x7F\xFF", 6) + "abc";
    struct Case {
        const char* name;
        std::string bytes;
        bool bDecodes;
        const char* function;
        const char* reason;  // a part of the reason
    };
    // The function name tells which path refused the input: loadJPG, the input buffer hook or the
    // library's error exit. 20000 x 16 is only 320,000 pixels and is refused all the same, so a
    // side that is too long is tested apart from a total that is too high.
    const Case cases[] = {
        {"rgb", rgb, true, "", ""},
        {"progressive", makeJpeg(24, 16, JpegKind::ProgressiveRgb), true, "", ""},
        {"cmyk", makeJpeg(8, 8, JpegKind::Cmyk), true, "", ""},
        {"grey", makeJpeg(8, 8, JpegKind::Grey), false, "loadJPG", "Not implemented."},
        {"empty", "", false, "kb_fill_input_buffer", "Should not ever be called."},
        {"cut in half", rgb.substr(0, rgb.size() / 2), false, "kb_fill_input_buffer", "Should not ever be called."},
        {"skip past the end", longSkip, false, "kb_fill_input_buffer", "Should not ever be called."},
        {"not a JPEG", "GIF89a and then some", false, "my_error_exit", "Not a JPEG file"},
        {"wide", resized(20000, 16), false, "loadJPG", "JPEG size 20000x16 is out of range."},
        {"too many pixels", resized(16384, 16384), false, "loadJPG", "JPEG size 16384x16384 is out of range."},
        {"no height", resized(24, 0), false, "my_error_exit", ""},
        {"more memory than a picture may take", tenComponents, false, "my_error_exit", "Backing store not supported"},
    };
    for (const Case& c : cases) {
        ImageCodec codec;
        const bool bDecoded = codec.decodeJPG(bytePointerOf(c.bytes), int(c.bytes.size()));
        EXPECT_EQ(bDecoded, c.bDecodes) << c.name << ": " << reasonOf(codec);
        EXPECT_STREQ(codec.errorFunction, c.function) << c.name;
        // Only a part has to match, so the rest of the message is free to change.
        EXPECT_NE(reasonOf(codec).find(c.reason), std::string::npos) << c.name << ": " << reasonOf(codec);
        if (!c.bDecodes) {
            EXPECT_EQ(codec.pixels, nullptr) << c.name;
            EXPECT_FALSE(codec.error.empty()) << c.name;
            continue;
        }
        ASSERT_NE(codec.pixels, nullptr) << c.name;
        EXPECT_FALSE(codec.bHasAlpha);
        // The case is picked by its name, so renaming it would send the 8 x 8 picture on to the 24
        // x 16 checks below.
        if (std::string(c.name) == "cmyk") {
            // Neither grey nor RGB: nothing is decoded, nothing left uninitialised.
            for (int i = 0; i < 64; ++i) EXPECT_EQ(codec.pixels[i], 0u);
            continue;
        }
        EXPECT_EQ(codec.width, 24);
        EXPECT_EQ(codec.height, 16);
        // Pixel (5, 3): red 5 * 4 + 3 * 4 = 32, green 82, blue 132.
        const uint32_t p = codec.pixels[3 * 24 + 5];
        // The compression is lossy, hence a tolerance; alpha isn't stored in the file and has to
        // be exactly 255.
        EXPECT_NEAR(channel(p, 0), 32, 12) << c.name;
        EXPECT_NEAR(channel(p, 1), 82, 12) << c.name;
        EXPECT_NEAR(channel(p, 2), 132, 12) << c.name;
        EXPECT_EQ(channel(p, 3), 255);
    }
}
