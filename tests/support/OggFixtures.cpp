/*
 * Makes Ogg Vorbis data in memory. Samples pass through libvorbis analysis into packets, the
 * packets into an Ogg stream, and its finished pages into a string. Refused encoder settings or
 * data shorter than a page header abort the test program.
 */
#include "support/OggFixtures.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

namespace {
void appendPages(ogg_stream_state& stream, std::string& out, bool bFlush) {
    ogg_page page;
    // pageout yields a page only once enough data has gathered, while flush also forces out a
    // partly filled one.
    while (bFlush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
    }
}
}  // namespace

std::string encodeOgg(int channels, int rate, const std::vector<float>& interleaved, long long lastGranule,
                      int serial) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.4f) != 0) abort();
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    std::string out;
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // Flushed so that audio starts on a fresh page, as Vorbis in Ogg requires.
    appendPages(stream, out, true);

    // Division drops an incomplete last frame: 5 samples on 2 channels make 2 frames.
    const int frames = static_cast<int>(interleaved.size()) / channels;
    const int chunk = 1024;
    int done = 0;
    for (bool bEnded = false; !bEnded;) {
        // 2500 frames go in as 1024, 1024 and 452; the next round finds 0 left and ends the
        // stream.
        const int n = frames - done < chunk ? frames - done : chunk;
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, n);
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = interleaved[static_cast<size_t>((done + i) * channels + c)];
            done += n;
        } else {
            bEnded = true;  // writing 0 frames ends the stream
        }
        vorbis_analysis_wrote(&dsp, n);
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                // Only the last packet carries e_o_s, so the earlier positions stay true. A
                // negative lastGranule keeps the encoder's own.
                if (packet.e_o_s && lastGranule >= 0) packet.granulepos = lastGranule;
                ogg_stream_packetin(&stream, &packet);
                appendPages(stream, out, false);
            }
        }
    }
    appendPages(stream, out, true);

    ogg_stream_clear(&stream);
    // Taken down in reverse order of set-up, because the block refers to the analysis state and
    // that state to the info.
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::vector<float> sineFrames(int channels, int rate, int frames, double hz, double amplitude) {
    std::vector<float> samples(static_cast<size_t>(frames * channels));
    // With 1000 Hz at a rate of 8000, frame 2 is a quarter period in and holds the full amplitude.
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[static_cast<size_t>(i * channels + c)] =
                static_cast<float>(amplitude * std::sin(2.0 * M_PI * hz * i / rate));
    return samples;
}

std::string firstOggPage(const std::string& ogg) {
    if (ogg.size() < 27) abort();
    // Byte 26 counts the segments, and the table from byte 27 holds their sizes. One segment of 30
    // bytes gives a page of 27 + 1 + 30 = 58 bytes.
    const size_t segments = static_cast<uint8_t>(ogg[26]);
    size_t length = 27 + segments;
    for (size_t i = 0; i < segments; ++i) length += static_cast<uint8_t>(ogg[27 + i]);
    return ogg.substr(0, length);
}
