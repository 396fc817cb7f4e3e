#pragma once
// Streamed music: only the last decoded block is kept; the next one is
// decoded, on the thread that mixes, whenever the channel has used it up.
// Exactly one channel plays it.
#include "engine/audio/MixerOGG.h"

class MixerOGGstream : public MixerOGG {
public:
    // Floats of the block buffer (32768 frames).
    static constexpr int BLOCK_FLOATS = 65536;

    MixerOGGstream(MemoryFile* memoryFile, bool loop, int maxPlaybacks);

    bool refill(int* playCursor, int* playMax) override;
    // Seeks to frame trunc(clamp(fraction, 0, 1) x (totalFrames - 1)).
    void setPosition(float fraction);
    // The decoder's position as a fraction of the length, 0..1.
    float getPosition();
};
