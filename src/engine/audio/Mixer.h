#pragma once
// The software mixer. SDL's audio thread runs mix, which adds every started
// channel into a buffer of float stereo frames and converts it into the
// device's format. The channels are the mixer's children, oldest first; the
// main thread changes them only under the audio lock and drives them by id.
#include <SDL_audio.h>

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/core/object/OqaBase.h"

class MixerChannel;
class MixerOGG;

class Mixer : public OqaBase {
public:
    // Master gains, stored by the main thread without the lock.
    std::atomic<float> musicVolume{1.0f};
    std::atomic<float> effectsVolume{1.0f};
    // The device format as SDL granted it.
    SDL_AudioSpec obtained;
    int nextChannelId = 0;
    std::unique_ptr<float[]> mixBuffer;
    // Interleaved stereo: two floats per frame of the device buffer.
    int mixBufferSize = 0;
    int bytesPerSample = 0;
    double secondsPerSample = 0;

    explicit Mixer(const SDL_AudioSpec& obtained);
    ~Mixer() override;

    // Audio thread: fills the stream of length bytes, however many buffers
    // that is (a device may ask for more than it was opened with). A device
    // format the mixer does not write gets silence.
    void mix(uint8_t* stream, int length);

    // A new channel for the source, not started yet; its id. When the
    // source's live channels already reach its maxPlaybacks, the oldest of
    // them is deleted first.
    int allocateChannel(MixerOGG* pSampleSource, bool isMusic);
    void startChannel(int id);
    // Deletes the channel at once.
    void stopChannel(int id);
    // volume 0..1, pan -1..1, rate in Hz; over seconds (0: at once).
    void setChannelVolume(int id, float volume, double seconds);
    void setChannelPan(int id, float pan, double seconds);
    void setChannelFrequency(int id, float hz, double seconds);
    // Moves the read position within the channel's current block.
    void setChannelPosition(int id, float fraction);
    bool isChannelPlaying(int id);
    // The live channel with that id, or NULL.
    MixerChannel* findChannel(int id);
    // Live channels playing the source.
    int countChannels(const MixerOGG* source);
    // Deletes every channel of the source and every finished channel.
    void stopSampleSource(const MixerOGG* source);
    // Every channel, finished ones included.
    int getNumChannels();
    // Deletes the finished channels.
    void collectFinishedChannels();

    // True when the device format is one the mix writes.
    bool writesDeviceFormat() const { return bWritable; }

private:
    bool bWritable = false;

    MixerChannel* findLive(int id) const;
    // Mixes numSamples interleaved samples (at most a buffer) into stream.
    void mixPart(uint8_t* stream, int numSamples);
    // Output frames for a ramp of that many seconds, within the int range.
    int rampFrames(double seconds) const;
    // Deletes the marked children; the caller holds the lock.
    void deleteMarked();
};
