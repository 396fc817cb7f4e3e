/*
 * Turns interleaved float samples into an Ogg Vorbis file in memory, and decodes such a file again
 * to measure its peak. Encoding passes data through three stages: the analysis takes samples and
 * yields blocks, the bitrate stage turns blocks into packets, and the Ogg stream gathers packets
 * into pages that are appended to the output. The library objects live in one struct whose
 * destructor frees them, so encoding can return early at any setup step. Decoding runs through
 * callbacks that read the caller's byte vector.
 */
#include "VorbisEncoder.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Synth.h"

namespace datagen {

namespace {

// Copies header and body at once, because a page only points into the stream's own storage, which
// later stream calls may reuse.
void appendPage(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// libvorbis's state, released in reverse order whatever happens.
struct EncoderState {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    // These flags record how far setup got, so the destructor clears only what was initialised.
    bool bAnalysis = false;
    bool bStream = false;

    EncoderState() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~EncoderState() {
        if (bStream)
            ogg_stream_clear(&stream);
        if (bAnalysis) {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
};

// Reads the encoded file back from memory.
struct MemoryReader {
    const std::vector<uint8_t>* bytes;
    size_t position = 0;

    static size_t read(void* to, size_t size, size_t count, void* self) {
        auto* r = static_cast<MemoryReader*>(self);
        if (size == 0 || r->position >= r->bytes->size())
            return 0;
        // Counts whole items only, as fread does: with 10 bytes left and items of 4, it copies 8
        // bytes and returns 2.
        const size_t n = std::min(size * count, r->bytes->size() - r->position) / size;
        std::memcpy(to, r->bytes->data() + r->position, n * size);
        r->position += n * size;
        return n;
    }
    static int seek(void* self, ogg_int64_t offset, int whence) {
        auto* r = static_cast<MemoryReader*>(self);
        // An unknown origin gives -1, which the check below turns into a failed seek. A position
        // past the end is accepted, and the next read then returns 0.
        const ogg_int64_t base = whence == SEEK_SET ? 0
                                 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(r->position)
                                 : whence == SEEK_END ? static_cast<ogg_int64_t>(r->bytes->size())
                                                      : -1;
        if (base < 0 || base + offset < 0)
            return -1;
        r->position = static_cast<size_t>(base + offset);
        return 0;
    }
    static long tell(void* self) { return static_cast<long>(static_cast<MemoryReader*>(self)->position); }
};

}  // namespace

float VorbisEncoder::decodedPeak(const std::vector<uint8_t>& file) {
    MemoryReader reader{&file};
    OggVorbis_File vf;
    // The close callback is null because the bytes belong to the caller.
    const ov_callbacks callbacks{MemoryReader::read, MemoryReader::seek, nullptr, MemoryReader::tell};
    if (ov_open_callbacks(&reader, &vf, nullptr, 0, callbacks) != 0)
        return -1.0f;
    const int channels = ov_info(&vf, -1)->channels;
    float peak = 0.0f;
    float** pcm = nullptr;
    int section = 0;
    long n = 0;
    // Zero marks the end of the stream and a negative value an error, so an error partway discards
    // the peak found so far and yields -1. Float output is not clipped, so the peak can exceed 1.
    while ((n = ov_read_float(&vf, &pcm, 4096, &section)) > 0)
        for (int c = 0; c < channels; ++c)
            for (long i = 0; i < n; ++i)
                peak = std::max(peak, std::fabs(pcm[c][i]));
    // Runs before either result is returned, so the decoder is freed on errors as well.
    ov_clear(&vf);
    return n < 0 ? -1.0f : peak;
}

// A clip with no frames still produces the headers and an end of stream. The output is empty only
// when the format check or library setup fails.
std::vector<uint8_t> VorbisEncoder::encode(const AudioClip& clip, int serial) const {
    std::vector<uint8_t> out;
    if (clip.channels < 1 || clip.channels > 2 || clip.rate <= 0)
        return out;

    EncoderState s;
    if (vorbis_encode_init_vbr(&s.info, clip.channels, clip.rate, quality) != 0)
        return out;
    if (vorbis_analysis_init(&s.dsp, &s.info) != 0)
        return out;
    vorbis_block_init(&s.dsp, &s.block);
    s.bAnalysis = true;
    ogg_stream_init(&s.stream, serial);
    s.bStream = true;

    // 1. The three header packets, flushed so the audio starts on a new page.
    ogg_packet header;
    ogg_packet commentHeader;
    ogg_packet codebooks;
    vorbis_analysis_headerout(&s.dsp, &s.comment, &header, &commentHeader, &codebooks);
    ogg_stream_packetin(&s.stream, &header);
    ogg_stream_packetin(&s.stream, &commentHeader);
    ogg_stream_packetin(&s.stream, &codebooks);
    ogg_page page;
    // Flushing forces out partly filled pages, which ogg_stream_pageout would hold back until more
    // data came.
    while (ogg_stream_flush(&s.stream, &page) != 0)
        appendPage(out, page);

    // 2. The samples in blocks, then the end of stream.
    const int frames = clip.frames();
    const int blockFrames = 4096;
    int done = 0;
    bool bEnd = false;
    while (!bEnd) {
        // For 10000 frames the passes take 4096, 4096 and 1808, then a fourth has n = 0 and
        // signals the end.
        const int n = std::min(blockFrames, frames - done);
        if (n > 0) {
            // The library wants one array per channel, so the interleaved samples are split: in
            // stereo, frame 2 of channel 1 comes from sample 5.
            float** buffer = vorbis_analysis_buffer(&s.dsp, n);
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < clip.channels; ++c)
                    buffer[c][i] = clip.samples[static_cast<size_t>(done + i) * clip.channels + c];
            vorbis_analysis_wrote(&s.dsp, n);
            done += n;
        } else {
            // Writing zero frames tells libvorbis that the input is over, so it releases its
            // remaining blocks and marks the last packet.
            vorbis_analysis_wrote(&s.dsp, 0);
        }
        // 3. Every block the analysis has ready becomes packets, pages and bytes.
        while (vorbis_analysis_blockout(&s.dsp, &s.block) == 1) {
            // The packet argument is null because packets are collected from the bitrate stage
            // below.
            vorbis_analysis(&s.block, nullptr);
            vorbis_bitrate_addblock(&s.block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&s.dsp, &packet) == 1) {
                ogg_stream_packetin(&s.stream, &packet);
                while (ogg_stream_pageout(&s.stream, &page) != 0) {
                    appendPage(out, page);
                    if (ogg_page_eos(&page))
                        bEnd = true;
                }
            }
        }
        if (n <= 0 && !bEnd) {
            // The end-of-stream packet is in; flush what is left.
            while (ogg_stream_flush(&s.stream, &page) != 0)
                appendPage(out, page);
            // Ends the loop even if no page carried the end mark, so the end of stream is never
            // signalled twice.
            bEnd = true;
        }
    }
    return out;
}

}  // namespace datagen
