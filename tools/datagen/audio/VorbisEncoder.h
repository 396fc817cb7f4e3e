#pragma once
// Encodes a clip as an Ogg Vorbis file with libvorbisenc. The stream serial
// number is the caller's, so the same clip always gives the same bytes.
#include <cstdint>
#include <vector>

namespace datagen {

struct AudioClip;

class VorbisEncoder {
public:
    // quality: libvorbisenc's VBR quality, -0.1 to 1.
    explicit VorbisEncoder(float quality = 0.3f) : quality(quality) {}

    // The whole file; empty when the encoder refuses the clip's format.
    std::vector<uint8_t> encode(const AudioClip& clip, int serial) const;

    // The largest magnitude the file decodes to; -1 when it does not decode.
    static float decodedPeak(const std::vector<uint8_t>& file);

private:
    float quality;
};

}  // namespace datagen
