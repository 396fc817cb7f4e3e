#pragma once
// The engine's audio service: settings, the SDL audio device and its mixer,
// the current music, the master volumes and pausing with the engine's modes.
#include "engine/core/object/RuntimeClass.h"

struct SDL_AudioSpec;
class Mixer;
class SoundStream;

class OqaAudio {
    OQA_DECLARE_ROOT_CLASS();

public:
    // None while audio is off.
    Mixer* pMixer = nullptr;
    int frequency = 0;
    bool bNoAudio = false;
    // The current music; not owned.
    SoundStream* pMusic = nullptr;

    OqaAudio();
    virtual ~OqaAudio();
    OqaAudio(const OqaAudio&) = delete;
    OqaAudio& operator=(const OqaAudio&) = delete;
    virtual void onOQAmodeChange(int oldMode, int newMode);

    // Deletes the channels whose playback ended on the audio thread.
    void collectFinishedChannels();
    // The master gains of music and of everything else.
    void setMusicVolume(float gain);
    void setEffectsVolume(float gain);
    // Deletes every channel; no music is current afterwards.
    void stopAll();
    // Makes the stream the current music and starts it from its beginning;
    // the current music already: nothing. NULL stops the current music.
    void playMusic(SoundStream* stream);
    void stopMusic();
    // Volume ramp on the current music; to 0 it also stops being current.
    void fadeMusic(float volume, double seconds);

    // Mixer channels, finished ones included; 0 while audio is off.
    int getNumChannels() const;
    static void dumpInfo(const SDL_AudioSpec& spec);
    // Samples per device buffer for a duration and rate: the duration's
    // samples with the low byte cleared, down to a power of two (SDL hands a
    // device of any other size buffers of another length).
    static int calcBufferSamples(double mixBufferDuration, int frequency);

private:
    double mixBufferDuration = 0.1;

    // No audio device could be started or opened: silent from here on.
    void noDevice();
};

// Audio is on: a service with a mixer exists.
Mixer* getAudioMixer();
