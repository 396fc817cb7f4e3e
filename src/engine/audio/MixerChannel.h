#pragma once
// One playing instance of a sample source in the mixer, with its own volume,
// pan and rate, each of which can ramp linearly. Only the mixer holds it;
// everyone else drives it by id.
#include "engine/core/object/OqaBase.h"

class MixerOGG;

class MixerChannel : public OqaBase {
public:
    int id = -1;
    bool isMusic = false;
    // Not started: skipped by the mix, does not advance.
    bool started = false;
    // Read position and valid floats of the source's current block (two per frame).
    int playCursor = -1;
    int playMax = -1;
    // Output frames left in the running ramps.
    int rateRampLeft = 0;
    int volumeRampLeft = 0;
    int panRampLeft = 0;
    // -1000 (left) .. 1000 (right).
    float pan = 0.0f;
    // Playback rate in Hz.
    float rate = 0.0f;
    // 0 .. 1000.
    float volume = 1000.0f;
    float panStep = 0.0f;
    float rateStep = 0.0f;
    float volumeStep = 0.0f;
    // Not owned.
    MixerOGG* source = nullptr;

    explicit MixerChannel(MixerOGG* source);

    // Audio thread: adds numSamples floats (numSamples / 2 stereo frames)
    // into the buffer; marks the channel finished when its source runs out
    // or a volume ramp ends below 1.
    void mixChannel(float* buffer, int numSamples);
};
