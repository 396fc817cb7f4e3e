#pragma once
// The picture readers as the fuzz targets and the mutation test drive them.
//
// Checked on every input: a decode either succeeds with a size inside the
// limits and pixels, or fails with a reason, the step that found it and no
// pixels. A decoded TGA written again gives back the header's size and the
// input's pixel bytes. AddressSanitizer watches that nothing is read past the
// end of the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/gfx/ImageCodec.h"

namespace imagefuzz {

// Inputs above this are not tried: no size check depends on more.
constexpr size_t MAX_INPUT_BYTES = 1u << 20;

inline const char* checkOutcome(const ImageCodec& codec, bool bDecoded) {
    if (!bDecoded) {
        if (codec.pixels) return "a failed decode kept pixels";
        if (codec.error.empty()) return "a failed decode gave no reason";
        if (!codec.errorFunction || !codec.errorFunction[0]) return "a failed decode named no step";
        return nullptr;
    }
    if (!codec.pixels) return "a decode succeeded without pixels";
    if (codec.width <= 0 || codec.height <= 0 || codec.width > ImageCodec::MAX_SIDE ||
        codec.height > ImageCodec::MAX_SIDE)
        return "a decoded side is outside the limits";
    if (static_cast<long long>(codec.width) * codec.height > ImageCodec::MAX_PIXELS)
        return "a decoded picture has too many pixels";
    return nullptr;
}

inline const char* runTgaReader(const uint8_t* data, size_t size) {
    if (size > MAX_INPUT_BYTES) return nullptr;
    ImageCodec codec;
    const bool bDecoded = codec.decodeTGA(data, static_cast<int>(size));
    if (const char* failure = checkOutcome(codec, bDecoded)) return failure;
    if (!bDecoded) return nullptr;

    // Written again, the picture has the same size and stored pixel bytes.
    FILE* file = tmpfile();
    if (!file) return nullptr;
    std::wstring error;
    const char* failure = nullptr;
    if (!ImageCodec::encodeTGA(file, codec.pixels, codec.width, codec.height, &error)) {
        failure = "a decoded TGA could not be written";
    } else {
        const size_t pixelBytes = static_cast<size_t>(codec.width) * codec.height * 4;
        const size_t length = 18 + pixelBytes;
        uint8_t* written = new uint8_t[length];
        rewind(file);
        if (fread(written, 1, length, file) != length)
            failure = "a written TGA is short";
        else if (memcmp(written + 12, data + 12, 5) != 0)
            failure = "a written TGA has another size or depth";
        else if (memcmp(written + 18, data + 18, pixelBytes) != 0)
            failure = "a written TGA has other pixels";
        delete[] written;
    }
    fclose(file);
    return failure;
}

inline const char* runJpegReader(const uint8_t* data, size_t size) {
    if (size > MAX_INPUT_BYTES) return nullptr;
    ImageCodec codec;
    const bool bDecoded = codec.decodeJPG(data, static_cast<int>(size));
    if (const char* failure = checkOutcome(codec, bDecoded)) return failure;
    if (bDecoded && codec.bHasAlpha) return "a decoded JPEG claims alpha";
    return nullptr;
}

}  // namespace imagefuzz
