#pragma once
// A handle on one continuous sound (an engine hum, a beam's buzz), embedded in
// its owner: a new sound fades the held one out, the owner's deletion fades it
// over a quarter second, and the pan follows the owner from its tick. Plays
// only where the game is presented.
#include <memory>

#include "engine/core/math/Vector.h"
#include "engine/core/object/OqaBase.h"

class Sound;
class SoundChannel;

class LoopingSound : public OqaBase {
public:
    // Seconds of the fade when a sound is replaced or its handle deleted.
    static constexpr double HANDOVER_FADE = 0.25;

    // The held play, or none.
    std::unique_ptr<SoundChannel> pChannel;
    // playFirstTime has run.
    bool bStartedOnce = false;

    LoopingSound();
    // Fades a held sound out over HANDOVER_FADE.
    ~LoopingSound() override;
    LoopingSound(const LoopingSound&) = delete;
    LoopingSound& operator=(const LoopingSound&) = delete;

    // Starts the sound (rate a factor of its own up to 100, Hz above; volume
    // 0..1) panned from the position as given (not scaled to the world),
    // ramping in over fadeIn seconds when above 0. A refused start still
    // holds its silent channel.
    void play(Sound* sound, const Vector& position, float rate, float volume, double fadeIn);
    // play, the first time only in the handle's life: an owner's set-up that
    // runs again (a state copy of an object this peer already has) neither
    // restarts the sound nor brings back one that was stopped.
    void playFirstTime(Sound* sound, const Vector& position, float rate, float volume, double fadeIn);
    // Ramps to silence over seconds and lets go.
    void stop(double seconds);
    // Lets go without touching the sound: a one-shot plays to its end.
    void release();
    // Pans from x; with bDivideByWorldScale the position is in world units
    // and is brought back to the screen's first.
    void setPosition(bool bDivideByWorldScale, const Vector& position);
    void setVolume(float volume, double seconds);
    // Up to 100 a factor of the sound's own rate, above 100 Hz.
    void setFrequency(float rate, double seconds);
    void setPan(float pan, double seconds);
    bool isPlaying() const;
    // The held play's sound, or none.
    Sound* getSound() const;
};
