/*
 * Takes a mixer channel while the handle is constructed and afterwards passes that channel's
 * number to the mixer. The number stays -1 when there is no mixer or the sound was started too
 * recently. start() writes the start time into the Sound, not the handle, so handles on the same
 * sound hold each other back.
 */
#include "engine/audio/SoundChannel.h"

#include <cstddef>

#include "engine/audio/Mixer.h"
#include "engine/audio/MixerOGG.h"
#include "engine/audio/OqaAudio.h"
#include "engine/audio/Sound.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Oqa.h"
#include "engine/core/ServiceHooks.h"
#include "engine/core/TimeKeeper.h"
#include "engine/core/math/Vector.h"

OQA_IMPLEMENT_CLASS(SoundChannel, OQA_PARENT(OqaBase), OQA_NO_FACTORY)

SoundChannel::SoundChannel(Sound* pSound) : pSound(pSound) {
    OQA_ASSERT(pSound!=NULL);
    Mixer* mixer = getAudioMixer();
    if (!mixer) return;
    MixerOGG* source = pSound->getSampleSource();
    // The interval is tested before the stealing rule of the allocation, so
    // that a refused play silences nothing.
    if (!intervalAllows()) return;
    channelId = mixer->allocateChannel(source, false);
}

SoundChannel::~SoundChannel() {
    Mixer* mixer = getAudioMixer();
    // A started play outlives its handle and sounds on in the mixer.
    if (!started && mixer) mixer->stopChannel(channelId);
}

bool SoundChannel::intervalAllows() const {
    const double now = OQA->pTimeKeeper->getTime();
    // With a last start at 10.0 and an interval of 0.5, a play is refused at 10.4 and allowed from
    // 10.5 on.
    return now >= pSound->lastStartTime + pSound->minInterval;
}

bool SoundChannel::couldStart(const Sound* sound) {
    if (!sound || !getAudioMixer()) return false;
    return OQA->pTimeKeeper->getTime() >= sound->lastStartTime + sound->minInterval;
}

void SoundChannel::start() {
    Mixer* mixer = getAudioMixer();
    // The interval is tested again because another handle on the same sound may have started since
    // this one was constructed.
    if (!mixer || channelId < 0 || !intervalAllows()) return;
    mixer->startChannel(channelId);
    pSound->lastStartTime = OQA->pTimeKeeper->getTime();
    started = true;
}

void SoundChannel::setFrequency(float rate, double seconds) {
    Mixer* mixer = getAudioMixer();
    if (!mixer || channelId < 0) return;
    float hz = rate;
    // For a sound of 22050 Hz a rate of 1.5 gives 33075 Hz and a negative one 0 Hz, while 44100 is
    // passed on as it is.
    if (rate <= 100.0f) hz = static_cast<float>(pSound->getSampleSource()->rate) * (rate < 0.0f ? 0.0f : rate);
    mixer->setChannelFrequency(channelId, hz, seconds);
}

void SoundChannel::setVolume(float volume, double seconds) {
    if (Mixer* mixer = getAudioMixer()) mixer->setChannelVolume(channelId, volume, seconds);
}

void SoundChannel::setPan(float pan, double seconds) {
    if (Mixer* mixer = getAudioMixer()) mixer->setChannelPan(channelId, pan, seconds);
}

void SoundChannel::setPanFromScreenX(const Vector& position) {
    Mixer* mixer = getAudioMixer();
    if (!mixer) return;
    // The screen's width through the core's graphics hook: sound builds
    // below graphics.
    const GraphicsHooks& graphics = Oqa::graphicsHooks;
    const int half = OQA->pGraphics && graphics.logicalWidth ? graphics.logicalWidth(*OQA->pGraphics) / 2 : 0;
    // With a width of 800, half is 400: x = 200 gives t = 0.75 and a pan of 0.5, and x beyond
    // either edge is held at -1 or 1.
    float t = half != 0 ? (position.x + static_cast<float>(half)) / static_cast<float>(2 * half) : 0.0f;
    t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
    mixer->setChannelPan(channelId, t * 2.0f - 1.0f, 0.0);
}

void SoundChannel::setPosition(float fraction) {
    if (Mixer* mixer = getAudioMixer()) mixer->setChannelPosition(channelId, fraction);
}

bool SoundChannel::isPlaying() {
    Mixer* mixer = getAudioMixer();
    return mixer && mixer->isChannelPlaying(channelId);
}

void SoundChannel::stop() {
    if (Mixer* mixer = getAudioMixer()) mixer->stopChannel(channelId);
}
