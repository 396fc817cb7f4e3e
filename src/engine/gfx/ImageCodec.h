#pragma once
// Picture bytes to pixels and back, without the engine: a decoder reports why
// bytes are unusable instead of ending the program, so loading, the fuzz
// targets and the tests share one reader of outside bytes.
#include <cstdint>
#include <cstdio>
#include <string>

class ImageCodec {
public:
    // The most a file may ask for, per side and in all.
    static constexpr int MAX_SIDE = 16384;
    static constexpr int MAX_PIXELS = 1 << 24;

    int width = 0;
    int height = 0;
    // width x height words 0xAABBGGRR (bytes red, green, blue, alpha), top row
    // first; owned by the codec until taken.
    uint32_t* pixels = nullptr;
    // True after a TGA, false after a JPEG (alpha 255 everywhere).
    bool bHasAlpha = false;
    // After a failure: why, and the step that found it (the name the fatal
    // report carries).
    std::wstring error;
    const char* errorFunction = "";

    ImageCodec() = default;
    ~ImageCodec();
    ImageCodec(const ImageCodec&) = delete;
    ImageCodec& operator=(const ImageCodec&) = delete;

    // Uncompressed 32-bit TGA with bottom-up rows.
    bool decodeTGA(const uint8_t* data, int length);
    // Baseline or progressive JPEG with three components.
    bool decodeJPG(const uint8_t* data, int length);
    // Hands the pixels to the caller, who frees them with delete[].
    uint32_t* takePixels();

    // Writers to an open file; false with the reason in *error.
    static bool encodeTGA(FILE* file, const uint32_t* pixels, int width, int height, std::wstring* error);
    static bool encodeJPG(FILE* file, const uint32_t* pixels, int width, int height, int quality,
                          std::wstring* error);

private:
    void reset();
    bool fail(const char* function, const std::wstring& reason);
};
