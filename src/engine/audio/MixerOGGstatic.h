#pragma once
// A sound decoded whole into one block when it is built; any number of
// channels may play it at once.
#include "engine/audio/MixerOGG.h"

class MixerOGGstatic : public MixerOGG {
public:
    // Longest sound decoded whole, in frames (about six minutes at 44100 Hz).
    static constexpr int MAX_FRAMES = 1 << 24;

    MixerOGGstatic(MemoryFile* memoryFile, bool loop, int maxPlaybacks);

    bool refill(int* playCursor, int* playMax) override;
};
