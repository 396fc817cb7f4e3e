#pragma once
// A handle on one play of a Sound: allocates a mixer channel, is configured,
// started (unless the sound's minimum interval forbids it) and let go.
#include "engine/core/object/OqaBase.h"

class Sound;
struct Vector;

class SoundChannel : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    // Not owned, never NULL.
    Sound* pSound;
    // The mixer channel; -1: none.
    int channelId = -1;
    bool started = false;

    // A play refused by the sound's minimum interval takes no channel.
    explicit SoundChannel(Sound* pSound);
    // Stops the mixer channel when it was never started.
    ~SoundChannel() override;

    void start();
    // Up to 100 a factor of the sound's own rate, above 100 Hz.
    void setFrequency(float rate, double seconds);
    void setVolume(float volume, double seconds);
    void setPan(float pan, double seconds);
    // At once, from x across the logical screen width (centred on 0).
    void setPanFromScreenX(const Vector& position);
    void setPosition(float fraction);
    bool isPlaying();
    void stop();

    // A play of the sound would start now: there is a mixer and the sound's
    // minimum interval has run out. Lets a caller that retries every frame
    // skip making a handle that would be refused.
    static bool couldStart(const Sound* sound);

private:
    // The sound's minimum interval has run out.
    bool intervalAllows() const;
};
