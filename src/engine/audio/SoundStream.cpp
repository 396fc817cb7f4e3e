/*
 * Keeps a compressed music file in memory, builds a decoder on it and plays that through one mixer
 * channel. load() does nothing without a mixer or when a decoder exists, so the playing methods
 * call it on demand after an unload. Teardown has a fixed order: channels stop, the decoder is
 * deleted, then the file's bytes go.
 */
#include "engine/audio/SoundStream.h"

#include "engine/audio/Mixer.h"
#include "engine/audio/MixerOGGstream.h"
#include "engine/audio/OqaAudio.h"
#include "engine/core/FileManager.h"
#include "engine/core/Logger.h"
#include "engine/core/MemoryCounters.h"
#include "engine/core/Oqa.h"

// The member holds no name while constructed, so that it loads nothing by
// itself; the stream loads it when audio is on.
SoundStream::SoundStream(const std::wstring& name, int flags) : name(name), flags(flags) {
    memoryFile.name = name;
    // The flag is kept because a delayed load may run when the file manager's own flag has
    // changed; load() puts this value back for its read.
    bBypassWad = OQA->pFileManager && OQA->pFileManager->bBypassWad;
    // With delayed loading a missing file still ends the program here, not at the first play.
    if (OQA->bEnableDelayedLoad)
        OQA->pFileManager->verifyFile(name);
    else
        load();
}

SoundStream::~SoundStream() {
    if (OQA && OQA->pAudio && OQA->pAudio->pMusic == this) OQA->pAudio->pMusic = nullptr;
    release();
    memoryFile.unload();
}

void SoundStream::load() {
    if (source || !getAudioMixer()) return;
    FileManager* files = OQA->pFileManager;
    const bool bSaved = files->bBypassWad;
    files->bBypassWad = bBypassWad;
    memoryFile.load();
    files->bBypassWad = bSaved;
    // Kept so that release() takes exactly this amount off the shared counter again.
    loadedBytes = memoryFile.bytes.length;
    streamBytes += loadedBytes;
    source = new MixerOGGstream(&memoryFile, (flags & FLAG_LOOP) != 0, 1);
}

void SoundStream::play(float position) {
    Mixer* mixer = getAudioMixer();
    if (!mixer) return;
    if (!source) load();
    if (mixer->isChannelPlaying(channelId)) {
        // Music that is already audible plays on undisturbed, and the position asked for is
        // ignored.
        if (!silenced) return;
        // Fading out to silence: the fading channel goes and the music plays afresh.
        mixer->stopChannel(channelId);
    }
    if (source->bError) OQA_LOG(L"%s: the music cannot be decoded.", name.c_str());
    silenced = false;
    // No channel plays the decoder now, so the main thread may seek it.
    source->setPosition(position);
    channelId = mixer->allocateChannel(source, true);
    mixer->startChannel(channelId);
}

void SoundStream::stop() {
    Mixer* mixer = getAudioMixer();
    if (!mixer) return;
    if (!source) load();
    mixer->stopChannel(channelId);
}

void SoundStream::setVolume(float volume, double seconds) {
    Mixer* mixer = getAudioMixer();
    if (!mixer) return;
    if (!source) load();
    const float v = volume < 0.0f ? 0.0f : volume > 1.0f ? 1.0f : volume;
    // Set at once, even when the fade takes seconds: after setVolume(0, 2.0) a play() within the
    // fade starts afresh.
    silenced = v == 0.0f;
    mixer->setChannelVolume(channelId, v, seconds);
}

bool SoundStream::isPlaying() {
    Mixer* mixer = getAudioMixer();
    return source && mixer && mixer->isChannelPlaying(channelId);
}

bool SoundStream::release() {
    if (!source) return false;
    streamBytes -= loadedBytes;
    loadedBytes = 0;
    // The mixer must let go of the decoder before it is deleted, since the audio thread decodes
    // from it.
    if (Mixer* mixer = getAudioMixer()) mixer->stopSampleSource(source);
    delete source;
    source = nullptr;
    return true;
}

void SoundStream::unload() {
    release();
    memoryFile.unload();
}

void SoundStream::onOQAmodeChange(int oldMode, int newMode) {
    if (oldMode == MODE_INACTIVE && newMode == MODE_RELEASED && source) {
        // The device is paused since the step from 3 to 2: the decoder is idle.
        if (getAudioMixer() && isPlaying() && !silenced) resumePosition = source->getPosition();
        release();
        memoryFile.unload();
    }
    // release() has deleted the decoder, so play() loads the file again. Clearing the position
    // afterwards keeps the next return from restarting the music.
    if (oldMode == MODE_INACTIVE && newMode == MODE_OK && resumePosition > 0.0f) {
        play(resumePosition);
        resumePosition = 0.0f;
    }
}

void SoundStream::onLowMemory() {
    if (!source) return;
    Mixer* mixer = getAudioMixer();
    // Music that is playing keeps its memory; idle music is dropped and loaded again by the next
    // play().
    if (mixer && mixer->isChannelPlaying(channelId)) return;
    release();
    memoryFile.unload();
}
