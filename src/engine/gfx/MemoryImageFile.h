#pragma once
// A picture held in memory as 32-bit pixels: decoded from a TGA or JPEG file
// of the program's data, or made blank in memory. A picture with a file name
// can drop its pixels (purge) and decode them again on demand (unpurge).
#include <cstdint>
#include <string>

#include "engine/core/io/MemoryFile.h"

class ImageCodec;

// Pixel rectangle; right and bottom are exclusive.
struct ImageRect {
    int left = 0;
    int top = 0;
    int bottom = 0;
    int right = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

struct ImagePoint {
    int x = 0;
    int y = 0;
};

class MemoryImageFile : public MemoryFile {
public:
    // True for a picture made in memory and after a TGA; false after a JPEG.
    bool bHasAlpha = false;
    int width = 0;
    int height = 0;
    // width x height words 0xAABBGGRR (bytes red, green, blue, alpha), top row
    // first; null while purged.
    uint32_t* pixels = nullptr;
    // Where the pixels come from; empty for a picture made in memory.
    std::wstring fileName;
    // The pixels always belong to the picture.
    bool bForeignData = false;

    // Decodes the file at once, or with bDeferrable and delayed loading on
    // only verifies that it exists. The decoder follows the name's ending,
    // ".tga" or ".jpg" (case counts).
    explicit MemoryImageFile(const std::wstring& fileName, bool bDeferrable = false);
    // A picture made in memory; the pixels are not initialised.
    MemoryImageFile(int width, int height);
    ~MemoryImageFile() override;

    void onOQAmodeChange(int oldMode, int newMode) override;
    void onLowMemory() override;

    // Decodes the file when the pixels are not there.
    void unpurge();
    // Drops the pixels of a picture with a file name.
    void purge();
    // Decode the loaded file bytes; damaged or unsupported bytes are a fatal
    // error naming the file.
    void loadTGA();
    void loadJPG();
    // Uncompressed 32-bit, bottom-up rows. A file that cannot be created or
    // written is left out and logged.
    void saveTGA(const std::wstring& path);
    // Baseline RGB JPEG, alpha dropped; the same failure rule as saveTGA.
    void saveJPG(const std::wstring& path, int quality);

    // Half the size each way, every pixel the mean of a 2 x 2 block; a last
    // odd row or column is dropped.
    void halveSize();
    // Zero, or with bFill white with alpha 0; the whole picture when rect is null.
    void clear(const ImageRect* rect, bool bFill);
    // Copies a rectangle of source (all of it when null) to destPoint ((0, 0)
    // when null), alpha included. Both must lie inside their pictures.
    void blit(const MemoryImageFile* source, const ImageRect* sourceRect, const ImagePoint* destPoint);
    // In place, alpha unchanged.
    void ditherOrdered12bpp();
    void ditherOrdered15bpp();
    void ditherDiffusion12bpp();
    void ditherDiffusion15bpp();

private:
    // Takes the decoded pixels, or ends the program naming the file.
    void adoptDecoded(ImageCodec& codec, bool bDecoded);
    void ditherOrdered(const uint8_t (*matrix)[4], int limit, uint8_t mask);
    void ditherDiffusion(uint8_t mask, uint8_t errorBits);
};
