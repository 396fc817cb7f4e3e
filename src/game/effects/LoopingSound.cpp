#include "game/effects/LoopingSound.h"

#include "engine/audio/SoundChannel.h"
#include "game/framework/PlayField.h"
#include "game/framework/PresentationBlock.h"

LoopingSound::LoopingSound() = default;

LoopingSound::~LoopingSound() { stop(HANDOVER_FADE); }

void LoopingSound::play(Sound* sound, const Vector& position, float rate, float volume, double fadeIn) {
    // Not on the server, nor twice on one machine.
    PresentationBlock block;
    if (!block.runs()) return;

    // The held sound fades out on its own while the new one starts.
    stop(HANDOVER_FADE);
    pChannel = std::make_unique<SoundChannel>(sound);
    pChannel->setFrequency(rate, 0.0);
    // The start's pan takes the position as it is; the owners' ticks pan it
    // from the world position after.
    setPosition(false, position);
    if (fadeIn > 0.0) {
        pChannel->setVolume(0.0f, 0.0);
        pChannel->setVolume(volume, fadeIn);
    } else {
        pChannel->setVolume(volume, 0.0);
    }
    pChannel->start();
}

void LoopingSound::playFirstTime(Sound* sound, const Vector& position, float rate, float volume, double fadeIn) {
    if (bStartedOnce) return;
    bStartedOnce = true;
    play(sound, position, rate, volume, fadeIn);
}

void LoopingSound::stop(double seconds) {
    if (!pChannel) return;
    // A started mixer channel outlives its handle and ends when the ramp reaches 0.
    pChannel->setVolume(0.0f, seconds);
    pChannel.reset();
}

void LoopingSound::release() { pChannel.reset(); }

void LoopingSound::setPosition(bool bDivideByWorldScale, const Vector& position) {
    if (!pChannel) return;
    Vector at = position;
    if (bDivideByWorldScale) {
        const PlayField* field = PlayField::getCurrent();
        const float worldScale = field ? field->getWorldScale() : 1.0f;
        if (worldScale != 0.0f) {
            const float k = 1.0f / worldScale;
            at = Vector(at.x * k, at.y * k, at.z * k);
        }
    }
    pChannel->setPanFromScreenX(at);
}

void LoopingSound::setVolume(float volume, double seconds) {
    if (pChannel) pChannel->setVolume(volume, seconds);
}

void LoopingSound::setFrequency(float rate, double seconds) {
    if (pChannel) pChannel->setFrequency(rate, seconds);
}

void LoopingSound::setPan(float pan, double seconds) {
    if (pChannel) pChannel->setPan(pan, seconds);
}

bool LoopingSound::isPlaying() const { return pChannel && pChannel->isPlaying(); }

Sound* LoopingSound::getSound() const { return pChannel ? pChannel->pSound : nullptr; }
