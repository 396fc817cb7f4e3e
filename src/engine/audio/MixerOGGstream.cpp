/*
 * Decodes music one block at a time into a fixed buffer. refill runs on the audio thread and
 * overwrites the block once the channel has used it up, so the decoder's position runs ahead of
 * what is heard. setPosition and getPosition work on that same decoder.
 */
#include "engine/audio/MixerOGGstream.h"

#include "engine/core/ErrorManager.h"

MixerOGGstream::MixerOGGstream(MemoryFile* memoryFile, bool loop, int maxPlaybacks)
    : MixerOGG(memoryFile, loop, maxPlaybacks) {
    OQA_ASSERT(maxPlaybacks==1);
    capacity = BLOCK_FLOATS;
    buffer.reset(new float[BLOCK_FLOATS]());
}

bool MixerOGGstream::refill(int* playCursor, int* playMax) {
    // The block still has data; a new channel (-1, -1) always decodes.
    if (*playCursor < *playMax) return true;
    if (bError) return false;
    // The next packet; at the end, the start again when looping.
    float** pcm = nullptr;
    int bitstream = 0;
    long result = ov_read_float(&vf, &pcm, BLOCK_FLOATS / 2, &bitstream);
    if (result < 0) {
        fail(false, L"Decoding failed (error %d).", static_cast<int>(result));
        return false;
    }
    // 0 means the end of the data.
    if (result == 0) {
        if (!loop) return false;
        ov_pcm_seek(&vf, 0);
        result = ov_read_float(&vf, &pcm, BLOCK_FLOATS / 2, &bitstream);
        // A second empty read means the file holds no frames, so looping stops here.
        if (result <= 0) {
            fail(false, L"Nothing to decode after the restart (%d).", static_cast<int>(result));
            return false;
        }
    }
    if (!checkCurrentChannels(false)) return false;
    // The block from the start of the buffer.
    if (result > BLOCK_FLOATS / 2) result = BLOCK_FLOATS / 2;
    numFloats = storeFrames(pcm, static_cast<int>(result), 0);
    *playCursor = 0;
    *playMax = numFloats;
    return true;
}

// Moves the decoder only: what is left of the current block still plays first. With 1001 frames,
// 0.5 seeks to frame 500.
void MixerOGGstream::setPosition(float fraction) {
    if (bError) return;
    // The negated test also turns NaN into 0.
    if (!(fraction > 0.0f)) fraction = 0.0f;
    if (fraction > 1.0f) fraction = 1.0f;
    const int last = totalFrames > 0 ? totalFrames - 1 : 0;
    ov_pcm_seek(&vf, static_cast<ogg_int64_t>(static_cast<double>(fraction) * last));
}

float MixerOGGstream::getPosition() {
    // A length of 0 would divide by zero below.
    if (totalFrames == 0 || bError) return 0.0f;
    const ogg_int64_t tell = ov_pcm_tell(&vf);
    float position = static_cast<float>(tell) / static_cast<float>(totalFrames);
    if (position < 0.0f) position = 0.0f;
    if (position > 1.0f) position = 1.0f;
    return position;
}
