/*
 * Saves pixels as PNG files and chooses the folder where a test keeps them. writeFramePng reads
 * the frame of the current GL context and passes it to writePng, which builds the whole file in
 * memory before it opens the path. testOutputPath does not report a folder it could not make; that
 * shows up later, when the file cannot be opened.
 */
#include "support/PngFile.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/core/Oqa.h"
#include "engine/gfx/OqaGraphics.h"

namespace {

void putBigEndian(std::string& out, uint32_t v) {
    // PNG numbers go highest byte first: 800 (0x320) is written 00 00 03 20.
    for (int shift = 24; shift >= 0; shift -= 8) out += char((v >> shift) & 0xFF);
}

void putChunk(std::string& out, const char* type, const std::string& data) {
    putBigEndian(out, uint32_t(data.size()));
    // The length counts the data alone, but the checksum covers type and data together, so the two
    // are joined first.
    const std::string body = std::string(type, 4) + data;
    out += body;
    putBigEndian(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

}  // namespace

bool writePng(const std::string& path, int width, int height, const std::vector<uint32_t>& rowsBottomUp) {
    std::string raw;
    for (int y = height - 1; y >= 0; --y) {
        // Every PNG row starts with a filter byte, 0 for unfiltered. Alpha is dropped, so a 2 x 2
        // picture gives 2 * (1 + 2 * 3) = 14 raw bytes.
        raw += '\0';
        for (int x = 0; x < width; ++x) {
            const uint32_t c = rowsBottomUp[size_t(y) * size_t(width) + size_t(x)];
            raw += char(c & 0xFF);
            raw += char((c >> 8) & 0xFF);
            raw += char((c >> 16) & 0xFF);
        }
    }
    // Room for the worst case. compress2 replaces packedSize with the real length, and the resize
    // below cuts off the rest.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(&packed[0]), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                  uLong(raw.size()), 6) != Z_OK)
        return false;
    packed.resize(packedSize);
    std::string header;
    putBigEndian(header, uint32_t(width));
    putBigEndian(header, uint32_t(height));
    // Eight bits a channel, colour type RGB, then three zero bytes. The explicit length is needed
    // because the first zero would otherwise end the string.
    header += std::string("\x08\x02\x00\x00\x00", 5);
    std::string png("\x89PNG\r\n\x1a\n", 8);
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", "");
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = fwrite(png.data(), 1, png.size(), f) == png.size();
    // fclose stands first so that the file is closed even after a short write, and an error while
    // flushing also gives false.
    return fclose(f) == 0 && ok;
}

bool writeFramePng(const std::string& path, int width, int height) {
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    if (OQA && OQA->pGraphics) OQA->pGraphics->finishDrawing();
    glFinish();
    // Four bytes a pixel keep each row a multiple of four, so GL's default pack alignment adds no
    // padding and the rows fill the vector exactly.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return writePng(path, width, height, pixels);
}

std::string testOutputPath(const std::string& fileName) {
    // Null while no test is running, as in a suite's set-up; such callers share the folder
    // "no-test".
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "no-test";
    std::replace(name.begin(), name.end(), '/', '_');
    const std::filesystem::path folder = std::filesystem::path(OQA_TEST_RESULTS_DIR) / "output" / name;
    // With an error code these calls do not throw on file system errors, and removing a file that
    // is not there is no error.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path path = folder / fileName;
    std::filesystem::remove(path, error);
    return path.string();
}
