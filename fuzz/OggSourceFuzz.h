#pragma once
// The Ogg sample sources as the fuzz target and the mutation test drive them:
// the bytes are an Ogg Vorbis file. Each input is read as it is and again with
// every page's checksum put right, so that the decoder sees the mutations too.
//
// Checked on every input: a whole decode holds an even number of floats
// within its buffer and no more than the length the file reports; every
// streamed block is even and fits the block buffer; positions stay in 0..1;
// a source in error delivers nothing.
#include <ogg/ogg.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/audio/MixerOGGstatic.h"
#include "engine/audio/MixerOGGstream.h"
#include "engine/core/Oqa.h"
#include "engine/core/io/MemoryFile.h"

namespace oggfuzz {

// Sets the checksum of every whole page found in the bytes.
inline void fixChecksums(std::vector<uint8_t>& bytes) {
    size_t at = 0;
    while (at + 27 <= bytes.size()) {
        if (memcmp(bytes.data() + at, "OggS", 4) != 0) {
            ++at;
            continue;
        }
        const size_t segments = bytes[at + 26];
        if (at + 27 + segments > bytes.size()) break;
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i) body += bytes[at + 27 + i];
        const size_t header = 27 + segments;
        if (at + header + body > bytes.size()) break;
        ogg_page page;
        page.header = bytes.data() + at;
        page.header_len = static_cast<long>(header);
        page.body = bytes.data() + at + header;
        page.body_len = static_cast<long>(body);
        ogg_page_checksum_set(&page);
        at += header + body;
    }
}

inline const char* checkSources(MemoryFile& file) {
    {
        MixerOGGstatic whole(&file, true, 1);
        if (whole.numFloats % 2 != 0 || whole.numFloats > whole.capacity) return "whole decode outside its buffer";
        if (whole.numFloats > 2 * whole.totalFrames) return "whole decode longer than reported";
        int cursor = -1, max = -1;
        const bool bMore = whole.refill(&cursor, &max);
        if (bMore && (whole.bError || whole.numFloats == 0)) return "an empty source delivers";
    }
    MixerOGGstream stream(&file, true, 1);
    int cursor = -1, max = -1;
    for (int block = 0; block < 64 && stream.refill(&cursor, &max); ++block) {
        if (max % 2 != 0 || max <= 0 || max > stream.capacity || cursor != 0) return "streamed block outside its buffer";
        cursor = max;
    }
    stream.setPosition(0.5f);
    const float position = stream.getPosition();
    if (!(position >= 0.0f && position <= 1.0f)) return "position outside 0..1";
    return nullptr;
}

// The failed check, or nullptr.
inline const char* runOggSources(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return nullptr;
    std::unique_ptr<Oqa> engine;
    if (!OQA) engine.reset(new Oqa(Oqa::BareTag{}));
    std::vector<uint8_t> bytes(data, data + size);
    for (int round = 0; round < 2; ++round) {
        if (round == 1) fixChecksums(bytes);
        MemoryFile file;
        file.bytes.assign(bytes.data(), static_cast<int>(bytes.size()));
        if (const char* failure = checkSources(file)) return failure;
    }
    return nullptr;
}

}  // namespace oggfuzz
