/*
 * Builds small TGA and JPEG files wholly in memory and returns their bytes in a string. A TGA is
 * put together from the header and pixels of the caller, with no check that the two agree, while a
 * JPEG's pixels come from a formula and pass through libjpeg. findJpegSizeField then finds the
 * place in such a JPEG where its stored size can be read or overwritten. The functions share no
 * state.
 */
#include "support/PictureFixtures.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

std::string makeTga(const TgaHeader& h, const std::vector<uint32_t>& storedPixels) {
    // Header bytes not set below stay zero. The two-byte sizes are stored low byte first: a width
    // of 300 (0x012C) becomes 2C 01.
    std::string bytes(18, '\0');
    bytes[0] = static_cast<char>(h.idLength);
    bytes[2] = static_cast<char>(h.type);
    bytes[12] = static_cast<char>(h.width & 0xFF);
    bytes[13] = static_cast<char>((h.width >> 8) & 0xFF);
    bytes[14] = static_cast<char>(h.height & 0xFF);
    bytes[15] = static_cast<char>((h.height >> 8) & 0xFF);
    bytes[16] = static_cast<char>(h.depth);
    bytes[17] = static_cast<char>(h.descriptor);
    // Red sits in the lowest byte of the word, so opaque red, 0xFF0000FF, is written 00 00 FF FF.
    // Each pixel takes four bytes whatever h.depth says.
    for (uint32_t p : storedPixels) {
        bytes.push_back(static_cast<char>(p >> 16));
        bytes.push_back(static_cast<char>(p >> 8));
        bytes.push_back(static_cast<char>(p));
        bytes.push_back(static_cast<char>(p >> 24));
    }
    return bytes;
}

std::string makeJpeg(int width, int height, JpegKind kind, int quality) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // Must be set before jpeg_create_compress, which may already report errors through it. The
    // standard handler exits the process on a fatal error, so no failure reaches the caller.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Starting from a null buffer, libjpeg allocates the memory itself and leaves it to the caller
    // to free.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    switch (kind) {
        case JpegKind::Grey:
            cinfo.input_components = 1;
            cinfo.in_color_space = JCS_GRAYSCALE;
            break;
        case JpegKind::Cmyk:
            cinfo.input_components = 4;
            cinfo.in_color_space = JCS_CMYK;
            break;
        default:
            cinfo.input_components = 3;
            cinfo.in_color_space = JCS_RGB;
    }
    // Reads in_color_space, so it comes after the switch; it also resets the quality and scan
    // settings, so those calls follow it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (kind == JpegKind::ProgressiveRgb) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(width) * cinfo.input_components);
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < cinfo.input_components; ++c)
                row[static_cast<size_t>(x) * cinfo.input_components + c] =
                    static_cast<unsigned char>((x * 4 + y * 4 + c * 50) & 0xFF);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    // Buffer and size are final only after jpeg_finish_compress. Destroying the compressor does
    // not release the buffer, hence the copy and the separate free.
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&cinfo);
    free(buffer);
    return bytes;
}

size_t findJpegSizeField(const std::string& jpeg) {
    // Starts after the two-byte start marker. The bound keeps all four size bytes, i + 5 to i + 8,
    // inside the string.
    for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
        const unsigned char a = jpeg[i], b = jpeg[i + 1];
        if (a == 0xFF && (b == 0xC0 || b == 0xC2)) return i + 5;
    }
    return std::string::npos;
}
