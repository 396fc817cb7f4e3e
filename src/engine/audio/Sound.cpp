/*
 * Loads a sound effect on demand and plays it by setting up a short-lived channel handle for each
 * start. The play methods return early while audio is off; otherwise they set rate and pan before
 * starting, so the first mixed frame already has them. The decoded source is owned here and freed
 * by release, after which the next use can load it again.
 */
#include "engine/audio/Sound.h"

#include "engine/audio/Mixer.h"
#include "engine/audio/MixerOGGstatic.h"
#include "engine/audio/OqaAudio.h"
#include "engine/audio/SoundChannel.h"
#include "engine/core/FileManager.h"
#include "engine/core/MemoryCounters.h"
#include "engine/core/Oqa.h"
#include "engine/core/io/MemoryFile.h"
#include "platform/ProgramRandom.h"

OQA_IMPLEMENT_CLASS(Sound, OQA_PARENT(OqaBase), OQA_NO_FACTORY)

Sound::Sound(const std::wstring& name, int flags, int maxPlaybacks)
    : name(name), flags(flags), maxPlaybacks(maxPlaybacks) {
    // Remembered now because a delayed load may run after the manager's flag has changed.
    bBypassWad = OQA->pFileManager && OQA->pFileManager->bBypassWad;
    if (OQA->bEnableDelayedLoad)
        OQA->pFileManager->verifyFile(name);
    else
        load();
}

Sound::~Sound() { release(); }

void Sound::load() {
    if (source || !getAudioMixer()) return;
    // The whole file through a temporary memory file, read where the sound
    // was registered from.
    FileManager* files = OQA->pFileManager;
    const bool bSaved = files->bBypassWad;
    files->bBypassWad = bBypassWad;
    MemoryFile file(name);
    files->bBypassWad = bSaved;
    // The file may be a local: the source has decoded everything and dropped its pointer by the
    // end of its constructor.
    source = new MixerOGGstatic(&file, (flags & FLAG_LOOP) != 0, maxPlaybacks);
    // This is the compressed size; release subtracts the same figure from the counter.
    byteSize = file.bytes.length;
    soundBytes += byteSize;
}

MixerOGG* Sound::getSampleSource() {
    if (!source) load();
    return static_cast<MixerOGG*>(source);
}

float Sound::randomRateFactor() const {
    const float r = programRandomFraction();
    // With pitchMin -0.1, pitchMax 0.1 and r 0.25 the factor is 0.95.
    return (pitchMax - pitchMin) * r + pitchMin + 1.0f;
}

void Sound::play() {
    if (!getAudioMixer()) return;
    SoundChannel channel(this);
    channel.setFrequency(randomRateFactor(), 0.0);
    channel.start();
}

void Sound::playAtRate(float rate) {
    if (!getAudioMixer()) return;
    SoundChannel channel(this);
    channel.setFrequency(rate, 0.0);
    channel.start();
}

float Sound::semitoneFactor(int n) {
    double factor = 1.0;
    // n = 2 gives about 1.1225, and n = -2 its inverse, about 0.891.
    for (int i = 0; i < (n < 0 ? -n : n); ++i) factor *= 1.0595;
    return static_cast<float>(n < 0 ? 1.0 / factor : factor);
}

void Sound::playSemitones(int n) { playAtRate(semitoneFactor(n)); }

void Sound::playPanned(const Vector& position) {
    if (!getAudioMixer()) return;
    SoundChannel channel(this);
    channel.setPanFromScreenX(position);
    channel.setFrequency(randomRateFactor(), 0.0);
    channel.start();
}

void Sound::release() {
    if (!source) return;
    soundBytes -= byteSize;
    // Channels point at the source without owning it, so they must be gone before it is deleted.
    if (Mixer* mixer = getAudioMixer()) mixer->stopSampleSource(static_cast<MixerOGG*>(source));
    delete source;
    source = nullptr;
}

void Sound::unload() { release(); }

void Sound::onOQAmodeChange(int oldMode, int newMode) {
    if (oldMode == MODE_INACTIVE && newMode == MODE_RELEASED) release();
}

void Sound::onLowMemory() {
    if (!source) return;
    Mixer* mixer = getAudioMixer();
    // A sound that is still playing is kept; channels that have finished do not count.
    if (mixer && mixer->countChannels(static_cast<MixerOGG*>(source)) > 0) return;
    release();
}
