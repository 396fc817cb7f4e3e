#pragma once
// The engine's audio service: settings, the SDL audio device and its pausing.
#include "engine/core/object/RuntimeClass.h"

struct SDL_AudioSpec;
class SoundStream;

class OqaAudio {
    OQA_DECLARE_CLASS();

public:
    int frequency = 0;
    bool bNoAudio = false;
    SoundStream* pMusic = nullptr;

    OqaAudio();
    virtual ~OqaAudio();
    virtual void onOQAmodeChange(int oldMode, int newMode);

    // Deletes the channels whose playback ended on the audio thread.
    void collectFinishedChannels();
    int getNumChannels() const { return 0; }
    static void dumpInfo(const SDL_AudioSpec& spec);
    // Samples per device buffer for a duration and rate (a multiple of 256).
    static int calcBufferSamples(double mixBufferDuration, int frequency);

private:
    double mixBufferDuration = 0.1;
};

// Process-wide byte counters of decoded sounds and of music streams.
extern int soundBytes;
extern int streamBytes;
