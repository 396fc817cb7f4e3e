/*
 * Decodes TGA and JPEG files into 32-bit pixels, and edits, dithers, copies and saves such
 * pictures. unpurge loads the file bytes, has ImageCodec decode them, takes the pixels over in
 * adoptDecoded and unloads the bytes; purge frees the pixels again. An empty fileName marks a
 * picture with nothing to decode from, so purge and unpurge leave it alone and its pixels last
 * until the destructor. Edits to a picture with a file name are lost at the next purge, since
 * unpurge decodes the file afresh. The shared counter memoryImageFileBytes has to follow each
 * change of pixels or size.
 */
#include "engine/gfx/MemoryImageFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/core/ErrorManager.h"
#include "engine/core/FileManager.h"
#include "engine/core/Logger.h"
#include "engine/core/MemoryCounters.h"
#include "engine/core/Oqa.h"
#include "engine/gfx/ImageCodec.h"
#include "platform/Platform.h"
#include "platform/WideText.h"

namespace {

bool endsWith(const std::wstring& text, const wchar_t* ending) {
    const size_t n = wcslen(ending);
    // The length test must come first: the unsigned subtraction would wrap for a text shorter than
    // the ending.
    return text.size() >= n && text.compare(text.size() - n, n, ending) == 0;
}

// Computed in int, so the product must stay below 2^31; a picture at the decoder's MAX_PIXELS
// takes 67108864 bytes.
int pixelBytes(int width, int height) { return 4 * width * height; }

// On a little-endian machine byte 0 of each pixel is red and byte 3 is alpha, which the loops over
// c rely on.
uint8_t* channels(uint32_t* pixels) { return reinterpret_cast<uint8_t*>(pixels); }

// Holds 0 to 15 once each, one offset for every value the four dropped bits can take.
const uint8_t ORDERED_12BPP[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
// Three dropped bits need only the offsets 0 to 7, so each appears twice.
const uint8_t ORDERED_15BPP[4][4] = {{0, 4, 1, 5}, {6, 2, 7, 3}, {1, 5, 0, 4}, {7, 3, 6, 2}};

// Opens a file for writing by its UTF-8 path; null when it cannot be created.
FILE* createFile(const std::wstring& path) { return fopen(wideToUtf8(path).c_str(), "wb"); }

// Closes a written file; a failed write leaves no half file behind.
void finishFile(FILE* file, const std::wstring& path, bool bWritten, const std::wstring& error) {
    // fclose stands first in the condition so that the file is closed even after a failed write.
    // Closing flushes buffered data and can itself fail, which turns a good write into a bad one.
    if (fclose(file) != 0 && bWritten) {
        bWritten = false;
        oqaLogFn(L"finishFile", L"Cannot write '%s': %s", path.c_str(), L"Close failed.");
    }
    if (bWritten) return;
    if (!error.empty()) oqaLogFn(L"finishFile", L"Cannot write '%s': %s", path.c_str(), error.c_str());
    deleteFile(path);
}

}  // namespace

// A deferred picture has null pixels and size 0 x 0 until the first unpurge, so its size cannot be
// relied on before then.
MemoryImageFile::MemoryImageFile(const std::wstring& fileName, bool bDeferrable)
    : MemoryFile(fileName, bDeferrable), fileName(fileName) {
    // With delayed loading the file part only verified the file.
    if (!(bDeferrable && OQA->bEnableDelayedLoad)) unpurge();
}

MemoryImageFile::MemoryImageFile(int width, int height) : MemoryFile(), bHasAlpha(true) {
    OQA_ASSERT(width >= 0 && height >= 0);
    // The cast widens the product before it can overflow int. With nothrow a failed allocation
    // gives null, which the assertion then reports.
    pixels = new (std::nothrow) uint32_t[static_cast<size_t>(width) * height];
    OQA_ASSERT(pixels != nullptr);
    this->width = width;
    this->height = height;
    memoryImageFileBytes += pixelBytes(width, height);
}

MemoryImageFile::~MemoryImageFile() {
    purge();
    // purge has already freed and uncounted a picture with a file name; one made in memory is
    // settled here.
    if (fileName.empty()) {
        OQA_ASSERT(!bForeignData);
        memoryImageFileBytes -= pixelBytes(width, height);
        delete[] pixels;
        pixels = nullptr;
    }
}

void MemoryImageFile::onOQAmodeChange(int oldMode, int newMode) {
    MemoryFile::onOQAmodeChange(oldMode, newMode);
    if (oldMode == MODE_INACTIVE && newMode == MODE_RELEASED) purge();
}

void MemoryImageFile::onLowMemory() {
    purge();
    MemoryFile::onLowMemory();
}

void MemoryImageFile::unpurge() {
    // Repeated calls are harmless: pixels already present are neither decoded nor counted twice.
    if (pixels || fileName.empty()) return;
    load();
    if (endsWith(fileName, L".tga"))
        loadTGA();
    else if (endsWith(fileName, L".jpg"))
        loadJPG();
    else
        OQA_FATAL(L"Unknown image format (%s).", fileName.c_str());
    // Counted only now because the decoder has just set the size; loadTGA and loadJPG leave the
    // counter alone.
    memoryImageFileBytes += pixelBytes(width, height);
    unload();
}

void MemoryImageFile::purge() {
    if (!pixels || fileName.empty()) return;
    // width and height keep their values after a purge, so the size can still be read while the
    // pixels are gone.
    memoryImageFileBytes -= pixelBytes(width, height);
    delete[] pixels;
    pixels = nullptr;
}

void MemoryImageFile::adoptDecoded(ImageCodec& codec, bool bDecoded) {
    if (!bDecoded)
        oqaFatal(codec.errorFunction, __FILE__, __LINE__, L"%s: %s", fileName.c_str(), codec.error.c_str());
    delete[] pixels;
    width = codec.width;
    height = codec.height;
    bHasAlpha = codec.bHasAlpha;
    // Ownership moves here from the codec, which is a local of the caller and about to go out of
    // scope.
    pixels = codec.takePixels();
}

void MemoryImageFile::loadTGA() {
    ImageCodec codec;
    adoptDecoded(codec, codec.decodeTGA(bytes.data, bytes.length));
}

void MemoryImageFile::loadJPG() {
    ImageCodec codec;
    adoptDecoded(codec, codec.decodeJPG(bytes.data, bytes.length));
}

void MemoryImageFile::saveTGA(const std::wstring& path) {
    // A purged picture is not decoded for saving; nothing is written until someone calls unpurge.
    if (!pixels) return;
    FILE* file = createFile(path);
    if (!file) return;
    std::wstring error;
    const bool bWritten = ImageCodec::encodeTGA(file, pixels, width, height, &error);
    finishFile(file, path, bWritten, error);
}

void MemoryImageFile::saveJPG(const std::wstring& path, int quality) {
    if (!pixels) return;
    FILE* file = createFile(path);
    if (!file) return;
    std::wstring error;
    const bool bWritten = ImageCodec::encodeJPG(file, pixels, width, height, quality, &error);
    finishFile(file, path, bWritten, error);
}

void MemoryImageFile::halveSize() {
    OQA_ASSERT(!bForeignData);
    if (!pixels) return;
    OQA_LOG(L"Halving texture size (original size: %dx%d)", width, height);
    // Integer division drops the odd row or column: 5 x 3 becomes 2 x 1. A side of 1 becomes 0,
    // leaving a picture without pixels.
    const int w = width / 2;
    const int h = height / 2;
    uint32_t* halved = new (std::nothrow) uint32_t[static_cast<size_t>(w) * h];
    OQA_ASSERT(halved != nullptr);
    const uint8_t* in = channels(pixels);
    uint8_t* out = channels(halved);
    const size_t stride = static_cast<size_t>(width) * 4;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t* a = in + (2 * y) * stride + (2 * x) * 4;
            const uint8_t* b = a + stride;
            uint8_t* o = out + (static_cast<size_t>(y) * w + x) * 4;
            // The sum is an int of at most 1020, so it cannot overflow; the shift rounds down,
            // making 10, 11, 11, 11 into 43 >> 2 = 10.
            for (int c = 0; c < 4; ++c) o[c] = static_cast<uint8_t>((a[c] + a[c + 4] + b[c] + b[c + 4]) >> 2);
        }
    }
    delete[] pixels;
    pixels = halved;
    // Must run before width and height change, as it needs the old size for the difference.
    memoryImageFileBytes += pixelBytes(w, h) - pixelBytes(width, height);
    width = w;
    height = h;
}

void MemoryImageFile::clear(const ImageRect* rect, bool bFill) {
    OQA_ASSERT(!bForeignData);
    if (!pixels) return;
    // The members are declared left, top, bottom, right, so height comes before width.
    ImageRect all{0, 0, height, width};
    if (!rect) rect = &all;
    // Only the part inside the picture.
    const int left = std::max(rect->left, 0);
    // A rectangle that is reversed or wholly outside leaves left >= right or top >= bottom, and
    // the loops do nothing.
    const int right = std::min(rect->right, width);
    const int top = std::max(rect->top, 0);
    const int bottom = std::min(rect->bottom, height);
    const uint32_t value = bFill ? 0x00FFFFFFu : 0u;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) pixels[static_cast<size_t>(y) * width + x] = value;
}

void MemoryImageFile::blit(const MemoryImageFile* source, const ImageRect* sourceRect,
                           const ImagePoint* destPoint) {
    OQA_ASSERT(!bForeignData);
    OQA_ASSERT(source && source->pixels && pixels);
    ImageRect all{0, 0, source->height, source->width};
    ImagePoint origin;
    if (!sourceRect) sourceRect = &all;
    if (!destPoint) destPoint = &origin;
    // One line: the statement is reported as written.
    OQA_ASSERT(destPoint->x>=0 && destPoint->y>=0 && destPoint->x+sourceRect->width()<=width && destPoint->y+sourceRect->height()<=height);
    // Never read outside the source either.
    OQA_ASSERT(sourceRect->left >= 0 && sourceRect->top >= 0 && sourceRect->left <= sourceRect->right &&
               sourceRect->top <= sourceRect->bottom && sourceRect->right <= source->width &&
               sourceRect->bottom <= source->height);
    const size_t rowBytes = static_cast<size_t>(sourceRect->width()) * 4;
    for (int i = 0; i < sourceRect->height(); ++i) {
        const uint32_t* from =
            source->pixels + static_cast<size_t>(sourceRect->top + i) * source->width + sourceRect->left;
        uint32_t* to = pixels + static_cast<size_t>(destPoint->y + i) * width + destPoint->x;
        // memmove allows the two spans to overlap, as when a picture is copied sideways onto
        // itself.
        memmove(to, from, rowBytes);
    }
}

void MemoryImageFile::ditherOrdered(const uint8_t (*matrix)[4], int limit, uint8_t mask) {
    OQA_ASSERT(!bForeignData);
    if (!pixels) return;
    uint8_t* p = channels(pixels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, p += 4) {
            const int d = matrix[x % 4][y % 4];
            // The offset is added before the low bits are cut, so neighbouring pixels round
            // differently: with mask 0xF0, 100 becomes 112 for offsets 12 to 15 and 96 for the
            // other twelve, a mean of 100. Values from limit up are already in the top step and
            // get no offset; below it, 239 + 15 = 254 still fits a byte.
            for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>((p[c] < limit ? p[c] + d : p[c]) & mask);
        }
    }
}

void MemoryImageFile::ditherOrdered12bpp() { ditherOrdered(ORDERED_12BPP, 240, 0xF0); }

void MemoryImageFile::ditherOrdered15bpp() { ditherOrdered(ORDERED_15BPP, 248, 0xF8); }

void MemoryImageFile::ditherDiffusion(uint8_t mask, uint8_t errorBits) {
    OQA_ASSERT(!bForeignData);
    if (!pixels) return;
    // Two rows of width + 2 error slots, four bytes each (alpha unused); the
    // slot of pixel x is x + 1. Errors are bytes and wrap at 256.
    const size_t slots = static_cast<size_t>(width) + 2;
    // The trailing parentheses zero the block, so the first row starts without any error.
    uint8_t* errors = new (std::nothrow) uint8_t[slots * 4 * 2]();
    OQA_ASSERT(errors != nullptr);
    uint8_t* current = errors;
    uint8_t* next = errors + slots * 4;
    uint8_t* p = channels(pixels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, p += 4) {
            for (int c = 0; c < 3; ++c) {
                // Slots hold sixteenths, hence the division; the minimum stops a bright pixel from
                // passing 255.
                const int v = std::min(p[c] + current[(x + 1) * 4 + c] / 16, 255);
                p[c] = static_cast<uint8_t>(v & mask);
                // The part the mask removes, passed on in the weights 7, 3, 5 and 1. With mask
                // 0xF0, v = 107 stores 96 and leaves e = 11, adding 77, 33, 55 and 11, together 16
                // * 11.
                const int e = v & errorBits;
                current[(x + 2) * 4 + c] = static_cast<uint8_t>(current[(x + 2) * 4 + c] + 7 * e);
                next[x * 4 + c] = static_cast<uint8_t>(next[x * 4 + c] + 3 * e);
                next[(x + 1) * 4 + c] = static_cast<uint8_t>(next[(x + 1) * 4 + c] + 5 * e);
                next[(x + 2) * 4 + c] = static_cast<uint8_t>(next[(x + 2) * 4 + c] + e);
            }
        }
        // What fell off the right end of this row and the left end of the
        // next goes to the next row's first pixel.
        for (int c = 0; c < 3; ++c)
            next[4 + c] = static_cast<uint8_t>(next[4 + c] + current[(width + 1) * 4 + c] + next[c]);
        // The finished row is cleared before the swap because it becomes the next row's empty
        // collector.
        memset(current, 0, slots * 4);
        std::swap(current, next);
    }
    delete[] errors;
}

// The two arguments must be complements, so that each bit is either kept or passed on as error.
void MemoryImageFile::ditherDiffusion12bpp() { ditherDiffusion(0xF0, 0x0F); }

void MemoryImageFile::ditherDiffusion15bpp() { ditherDiffusion(0xF8, 0x07); }
