#include "engine/audio/MixerOGGstatic.h"

#include <algorithm>

MixerOGGstatic::MixerOGGstatic(MemoryFile* memoryFile, bool loop, int maxPlaybacks)
    : MixerOGG(memoryFile, loop, maxPlaybacks) {
    if (bError) {
        pMemoryFile = nullptr;
        return;
    }
    if (totalFrames > MAX_FRAMES) {
        fail(true, L"Sound too long: %d frames.", totalFrames);
        pMemoryFile = nullptr;
        return;
    }
    // One block for the whole sound.
    capacity = 2 * totalFrames;
    buffer.reset(new float[static_cast<size_t>(capacity)]());
    // Decode until the data or the buffer ends; a file that holds more
    // frames than it reported is cut at the reported length.
    int written = 0;
    while (written < capacity) {
        float** pcm = nullptr;
        int bitstream = 0;
        const int wanted = std::min(65536, (capacity - written) / 2);
        const long result = ov_read_float(&vf, &pcm, wanted, &bitstream);
        if (result < 0) {
            fail(true, L"Decoding failed (error %d).", static_cast<int>(result));
            break;
        }
        if (result == 0) break;
        if (!checkCurrentChannels(true)) break;
        written += storeFrames(pcm, static_cast<int>(std::min<long>(result, wanted)), written);
    }
    numFloats = written;
    // The source never reads the file again.
    pMemoryFile = nullptr;
}

bool MixerOGGstatic::refill(int* playCursor, int* playMax) {
    if (*playMax < 0) {
        *playCursor = 0;
        *playMax = numFloats;
    }
    if (*playCursor < *playMax) return true;
    // An empty sound ends its channel even when it loops.
    if (loop && numFloats > 0) {
        *playCursor = 0;
        return true;
    }
    return false;
}
