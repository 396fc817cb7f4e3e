#include "engine/gfx/ImageCodec.h"

#include <csetjmp>
#include <cstring>
#include <cwchar>
#include <new>

#include <jpeglib.h>

namespace {

constexpr int TGA_HEADER_SIZE = 18;
constexpr int TGA_TYPE_TRUE_COLOR = 2;
constexpr int TGA_DESCRIPTOR_TOP_DOWN = 0x20;
constexpr int TGA_DESCRIPTOR_ALPHA_BITS = 8;
// Progressive pictures keep all their coefficients: cap what libjpeg may take.
constexpr long JPEG_MAX_MEMORY = 256L * 1024 * 1024;

bool sizeInRange(long long w, long long h) {
    return w > 0 && h > 0 && w <= ImageCodec::MAX_SIDE && h <= ImageCodec::MAX_SIDE &&
           w * h <= ImageCodec::MAX_PIXELS;
}

std::wstring widen(const char* text) {
    std::wstring out;
    for (const char* c = text; *c; ++c) out.push_back(static_cast<unsigned char>(*c));
    return out;
}

constexpr size_t REASON_LENGTH = 128;

void formatSizeInto(wchar_t* text, const wchar_t* format, long long w, long long h) {
    std::swprintf(text, REASON_LENGTH, format, w, h);
}

std::wstring formatSize(const wchar_t* format, long long w, long long h) {
    wchar_t text[REASON_LENGTH];
    formatSizeInto(text, format, w, h);
    return text;
}

// The error manager: libjpeg's message and the step that failed, then a jump
// back to the caller instead of ending the process.
struct JpegError {
    jpeg_error_mgr pub;  // first: libjpeg sees only this part
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    const char* function;
};

[[noreturn]] void my_error_exit(j_common_ptr cinfo) {
    JpegError* e = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, e->message);
    e->function = "my_error_exit";
    longjmp(e->jump, 1);
}

// Warnings about corrupt data are not worth a line on the console.
void quietOutputMessage(j_common_ptr) {}

void setUpErrors(JpegError* e) {
    jpeg_std_error(&e->pub);
    e->pub.error_exit = my_error_exit;
    e->pub.output_message = quietOutputMessage;
    e->message[0] = 0;
    e->function = "";
}

// The memory source: the whole file is the one buffer.
void initSource(j_decompress_ptr) {}
void termSource(j_decompress_ptr) {}

// The buffer holds the whole file: asking for more means it ends too early.
[[noreturn]] boolean kb_fill_input_buffer(j_decompress_ptr cinfo) {
    JpegError* e = reinterpret_cast<JpegError*>(cinfo->err);
    snprintf(e->message, sizeof e->message, "%s", "Should not ever be called.");
    e->function = "kb_fill_input_buffer";
    longjmp(e->jump, 1);
}

// Never past the end: a skip beyond it stops there, and the next read fails.
void skipInputData(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    jpeg_source_mgr* src = cinfo->src;
    size_t n = static_cast<size_t>(count);
    if (n > src->bytes_in_buffer) n = src->bytes_in_buffer;
    src->next_input_byte += n;
    src->bytes_in_buffer -= n;
}

// Everything that changes between the jump point and the end lives here or in
// the codec, and nothing with a destructor lives on the frame a jump skips.
struct JpegDecode {
    jpeg_decompress_struct cinfo;
    JpegError error;
    jpeg_source_mgr source;
    // Why the pixels could not be had, when libjpeg itself did not object.
    wchar_t problem[REASON_LENGTH];
};

struct JpegEncode {
    jpeg_compress_struct cinfo;
    JpegError error;
};

}  // namespace

ImageCodec::~ImageCodec() { reset(); }

void ImageCodec::reset() {
    delete[] pixels;
    pixels = nullptr;
    width = height = 0;
    bHasAlpha = false;
    error.clear();
    errorFunction = "";
}

bool ImageCodec::fail(const char* function, const std::wstring& reason) {
    delete[] pixels;
    pixels = nullptr;
    width = height = 0;
    error = reason;
    errorFunction = function;
    return false;
}

uint32_t* ImageCodec::takePixels() {
    uint32_t* taken = pixels;
    pixels = nullptr;
    return taken;
}

bool ImageCodec::decodeTGA(const uint8_t* data, int length) {
    reset();
    if (!data || length < TGA_HEADER_SIZE) return fail("loadTGA", L"TGA is shorter than its header.");
    if (data[2] != TGA_TYPE_TRUE_COLOR) return fail("loadTGA", L"TGA is compressed.");
    if (data[16] != 32) return fail("loadTGA", L"TGA depth is not 32 bits");
    if (data[17] & TGA_DESCRIPTOR_TOP_DOWN) return fail("loadTGA", L"TGA is flipped vertically.");

    const int w = static_cast<int16_t>(data[12] | data[13] << 8);
    const int h = static_cast<int16_t>(data[14] | data[15] << 8);
    if (!sizeInRange(w, h)) return fail("loadTGA", formatSize(L"TGA size %lldx%lld is out of range.", w, h));
    // The pixels are taken from offset 18 on, whatever the header says about
    // an image ID or a colour map.
    if ((length - TGA_HEADER_SIZE) / 4 < w * h)
        return fail("loadTGA", formatSize(L"TGA is shorter than its size %lldx%lld needs.", w, h));

    pixels = new (std::nothrow) uint32_t[static_cast<size_t>(w) * h];
    if (!pixels) return fail("loadTGA", L"Out of memory.");
    width = w;
    height = h;

    // Stored row r is picture row h - 1 - r; blue, green, red, alpha become
    // red, green, blue, alpha.
    const uint8_t* in = data + TGA_HEADER_SIZE;
    for (int r = 0; r < h; ++r) {
        uint8_t* out = reinterpret_cast<uint8_t*>(pixels + static_cast<size_t>(h - 1 - r) * w);
        for (int x = 0; x < w; ++x, in += 4, out += 4) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = in[3];
        }
    }
    bHasAlpha = true;
    return true;
}

bool ImageCodec::decodeJPG(const uint8_t* data, int length) {
    reset();
    JpegDecode* d = new (std::nothrow) JpegDecode;
    if (!d) return fail("loadJPG", L"Out of memory.");
    memset(d, 0, sizeof *d);
    setUpErrors(&d->error);
    d->cinfo.err = &d->error.pub;

    if (setjmp(d->error.jump)) {
        jpeg_destroy_decompress(&d->cinfo);
        std::wstring reason = widen(d->error.message);
        const char* function = d->error.function;
        delete d;
        return fail(function, reason);
    }

    // The decompressor over a source that is the whole file.
    jpeg_create_decompress(&d->cinfo);
    d->cinfo.mem->max_memory_to_use = JPEG_MAX_MEMORY;
    d->source.next_input_byte = data;
    d->source.bytes_in_buffer = data && length > 0 ? static_cast<size_t>(length) : 0;
    d->source.init_source = initSource;
    d->source.fill_input_buffer = kb_fill_input_buffer;
    d->source.skip_input_data = skipInputData;
    d->source.resync_to_restart = jpeg_resync_to_restart;
    d->source.term_source = termSource;
    d->cinfo.src = &d->source;

    // The header, and a size the program is willing to hold.
    jpeg_read_header(&d->cinfo, TRUE);
    wchar_t* problem = d->problem;
    if (!sizeInRange(d->cinfo.image_width, d->cinfo.image_height))
        formatSizeInto(problem, L"JPEG size %lldx%lld is out of range.", d->cinfo.image_width,
                       d->cinfo.image_height);

    // Decoding, one scanline at a time.
    if (!problem[0]) {
        jpeg_start_decompress(&d->cinfo);
        width = static_cast<int>(d->cinfo.output_width);
        height = static_cast<int>(d->cinfo.output_height);
        if (!sizeInRange(d->cinfo.output_width, d->cinfo.output_height))
            formatSizeInto(problem, L"JPEG size %lldx%lld is out of range.", d->cinfo.output_width,
                           d->cinfo.output_height);
    }
    if (!problem[0]) {
        pixels = new (std::nothrow) uint32_t[static_cast<size_t>(width) * height];
        if (!pixels) wcscpy(problem, L"Out of memory.");
    }
    if (!problem[0] && d->cinfo.output_components == 1) wcscpy(problem, L"Not implemented.");
    if (!problem[0] && d->cinfo.output_components == 3) {
        JSAMPARRAY row = (*d->cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&d->cinfo), JPOOL_IMAGE,
                                                       static_cast<JDIMENSION>(width) * 3, 1);
        while (d->cinfo.output_scanline < d->cinfo.output_height) {
            const int y = static_cast<int>(d->cinfo.output_scanline);
            if (jpeg_read_scanlines(&d->cinfo, row, 1) != 1) {
                wcscpy(problem, L"JPEG data stopped early.");
                break;
            }
            const uint8_t* in = row[0];
            uint8_t* out = reinterpret_cast<uint8_t*>(pixels + static_cast<size_t>(y) * width);
            for (int x = 0; x < width; ++x, in += 3, out += 4) {
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
                out[3] = 255;
            }
        }
        if (!problem[0]) jpeg_finish_decompress(&d->cinfo);
    } else if (!problem[0]) {
        // Neither grey nor RGB: none of the pixels are written, and none are
        // passed on uninitialised.
        memset(pixels, 0, static_cast<size_t>(width) * height * 4);
    }

    // Done with the decompressor.
    jpeg_destroy_decompress(&d->cinfo);
    std::wstring reason = d->problem;
    delete d;
    if (!reason.empty()) return fail("loadJPG", reason);
    bHasAlpha = false;
    return true;
}

bool ImageCodec::encodeTGA(FILE* file, const uint32_t* pixels, int width, int height, std::wstring* error) {
    if (!file || !pixels || width <= 0 || height <= 0 || width > 0x7FFF || height > 0x7FFF) {
        *error = formatSize(L"Cannot write a TGA of %lldx%lld pixels.", width, height);
        return false;
    }
    uint8_t header[TGA_HEADER_SIZE] = {};
    header[2] = TGA_TYPE_TRUE_COLOR;
    header[12] = static_cast<uint8_t>(width);
    header[13] = static_cast<uint8_t>(width >> 8);
    header[14] = static_cast<uint8_t>(height);
    header[15] = static_cast<uint8_t>(height >> 8);
    header[16] = 32;
    header[17] = TGA_DESCRIPTOR_ALPHA_BITS;
    bool bWritten = fwrite(header, 1, sizeof header, file) == sizeof header;

    // Bottom row first, blue, green, red, alpha.
    uint8_t* row = new (std::nothrow) uint8_t[static_cast<size_t>(width) * 4];
    if (!row) bWritten = false;
    for (int r = height - 1; bWritten && r >= 0; --r) {
        const uint8_t* in = reinterpret_cast<const uint8_t*>(pixels + static_cast<size_t>(r) * width);
        uint8_t* out = row;
        for (int x = 0; x < width; ++x, in += 4, out += 4) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = in[3];
        }
        bWritten = fwrite(row, 4, width, file) == static_cast<size_t>(width);
    }
    delete[] row;
    if (!bWritten) *error = L"Write error.";
    return bWritten;
}

bool ImageCodec::encodeJPG(FILE* file, const uint32_t* pixels, int width, int height, int quality,
                           std::wstring* error) {
    if (!file || !pixels || width <= 0 || height <= 0 || width > JPEG_MAX_DIMENSION ||
        height > JPEG_MAX_DIMENSION) {
        *error = formatSize(L"Cannot write a JPEG of %lldx%lld pixels.", width, height);
        return false;
    }
    JpegEncode* c = new (std::nothrow) JpegEncode;
    if (!c) {
        *error = L"Out of memory.";
        return false;
    }
    memset(c, 0, sizeof *c);
    setUpErrors(&c->error);
    c->cinfo.err = &c->error.pub;

    if (setjmp(c->error.jump)) {
        jpeg_destroy_compress(&c->cinfo);
        *error = widen(c->error.message);
        delete c;
        return false;
    }

    jpeg_create_compress(&c->cinfo);
    jpeg_stdio_dest(&c->cinfo, file);
    c->cinfo.image_width = static_cast<JDIMENSION>(width);
    c->cinfo.image_height = static_cast<JDIMENSION>(height);
    c->cinfo.input_components = 3;
    c->cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c->cinfo);
    jpeg_set_quality(&c->cinfo, quality, TRUE);
    jpeg_start_compress(&c->cinfo, TRUE);

    // Top row first; alpha is dropped.
    JSAMPARRAY row = (*c->cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&c->cinfo), JPOOL_IMAGE,
                                                   static_cast<JDIMENSION>(width) * 3, 1);
    while (c->cinfo.next_scanline < c->cinfo.image_height) {
        const uint8_t* in =
            reinterpret_cast<const uint8_t*>(pixels + static_cast<size_t>(c->cinfo.next_scanline) * width);
        uint8_t* out = row[0];
        for (int x = 0; x < width; ++x, in += 4, out += 3) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
        }
        jpeg_write_scanlines(&c->cinfo, row, 1);
    }
    jpeg_finish_compress(&c->cinfo);
    jpeg_destroy_compress(&c->cinfo);
    delete c;
    return true;
}
