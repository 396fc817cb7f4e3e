/*
 * Opens the SDL audio device, hands its callback to a mixer and keeps track of the current music.
 * Without a device, or when muted, pMixer stays null and bNoAudio is set, and the methods that
 * need the mixer then do nothing. The callback runs on SDL's thread, so the mixer is detached and
 * its channels are destroyed under the audio lock, while the master volumes are plain atomic
 * stores. The engine reaches the service through the hooks installed at static initialization.
 */
#include "engine/audio/OqaAudio.h"

#include <SDL.h>

#include <cstring>

#include "engine/audio/Mixer.h"
#include "engine/audio/SoundStream.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/ServiceHooks.h"
#include "engine/core/io/MemoryIniFile.h"
#include "platform/WideText.h"

OQA_IMPLEMENT_CLASS(OqaAudio, OQA_ROOT(OqaAudio), OQA_NO_FACTORY)

namespace {
const wchar_t* const SECTION = L"OqaAudio";

// SDL's audio thread, with the device lock held.
void deviceCallback(void* userdata, Uint8* stream, int length) {
    OqaAudio* audio = static_cast<OqaAudio*>(userdata);
    // pMixer is null once the destructor has detached it; the stream must still be filled, or the
    // device would play whatever the buffer held.
    if (audio->pMixer)
        audio->pMixer->mix(stream, length);
    else
        memset(stream, 0, static_cast<size_t>(length));
}

// The engine makes, drives and deletes its audio service through these.
[[maybe_unused]] const bool audioHooksInstalled =
    (Oqa::audioHooks = {
         .lifetime = {[] { return new OqaAudio(); }, [](OqaAudio* audio) { delete audio; }},
         .changeMode = [](OqaAudio& audio, int oldMode, int newMode) { audio.onOQAmodeChange(oldMode, newMode); },
         .collectFinishedChannels = [](OqaAudio& audio) { audio.collectFinishedChannels(); },
     },
     true);
}  // namespace

OqaAudio::OqaAudio() {
    OQA_LOG(L"Starting...");
    MemoryIniFile* config = OQA->pUserConfig;
    bNoAudio = config->readBool(SECTION, L"bNoAudio", false);
    frequency = config->read(ConfigSettings::AUDIO_FREQUENCY);
    mixBufferDuration = config->read(ConfigSettings::MIX_BUFFER_DURATION);

    if (bNoAudio) {
        OQA_LOG(L"Sound has been muted.");
    } else if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        noDevice();
    } else {
        SDL_AudioSpec desired, obtained;
        memset(&desired, 0, sizeof desired);
        memset(&obtained, 0, sizeof obtained);
        desired.freq = frequency;
        desired.format = AUDIO_S16LSB;
        desired.channels = 2;
        desired.samples = static_cast<Uint16>(calcBufferSamples(mixBufferDuration, frequency));
        desired.callback = deviceCallback;
        desired.userdata = this;
        OQA_LOG(L"Desired audio spec:");
        dumpInfo(desired);
        // Because obtained is passed, SDL may grant another rate or format instead of converting
        // to the desired one. The mixer is therefore built from obtained.
        if (SDL_OpenAudio(&desired, &obtained) != 0) {
            noDevice();
        } else {
            OQA_LOG(L"Obtained audio spec:");
            dumpInfo(obtained);
            pMixer = new Mixer(obtained);
        }
    }
    // SDL opens the device paused, so the callback first runs here, after pMixer has been set.
    SDL_PauseAudio(0);
    OQA_LOG(L"Started.");
}

void OqaAudio::noDevice() {
    // A machine without a usable device plays silently, as if muted; the
    // setting itself stays, so the next start tries the device again.
    bNoAudio = true;
    oqaLogFn(L"OqaAudio", L"No audio device (%s); sound is off.", utf8ToWide(SDL_GetError()).c_str());
}

OqaAudio::~OqaAudio() {
    if (OQA && OQA->pUserConfig) OQA->pUserConfig->setInt(SECTION, L"frequency", frequency);
    SDL_PauseAudio(1);
    // The callback is not running while the device is paused; the lock
    // covers the rest.
    SDL_LockAudio();
    // The pointer is taken away under the lock and the mixer deleted after it, so no callback can
    // hold a mixer that is being destroyed.
    Mixer* mixer = pMixer;
    pMixer = nullptr;
    SDL_UnlockAudio();
    delete mixer;
}

// Null for a missing engine or service as well as for muted audio, so callers need just this one
// test.
Mixer* getAudioMixer() {
    OqaAudio* audio = OQA ? OQA->pAudio : nullptr;
    return audio && !audio->bNoAudio ? audio->pMixer : nullptr;
}

// 0.1 s at 44100 Hz is 4410 samples; clearing the low byte gives 4352, and the power of two below
// that is 4096. Fewer than 256 samples give 0. The mask also holds the result to 32768 at most,
// which fits SDL's 16-bit field.
int OqaAudio::calcBufferSamples(double duration, int rate) {
    double product = duration * static_cast<double>(static_cast<float>(rate));
    const int samples = static_cast<int>(product) & 0xFF00;
    int power = 1;
    while (power * 2 <= samples) power *= 2;
    return samples > 0 ? power : 0;
}

// While the device is paused no mixing happens, so channels and their ramps stand still and resume
// where they were.
void OqaAudio::onOQAmodeChange(int oldMode, int newMode) {
    if (oldMode == MODE_OK && newMode == MODE_INACTIVE) SDL_PauseAudio(1);
    if (oldMode == MODE_INACTIVE && newMode == MODE_OK) SDL_PauseAudio(0);
}

void OqaAudio::collectFinishedChannels() {
    if (!bNoAudio && pMixer) pMixer->collectFinishedChannels();
}

void OqaAudio::setMusicVolume(float gain) {
    // No lock is needed: the gain is atomic and channels load it as they mix.
    if (!bNoAudio && pMixer) pMixer->musicVolume.store(gain);
}

void OqaAudio::setEffectsVolume(float gain) {
    if (!bNoAudio && pMixer) pMixer->effectsVolume.store(gain);
}

void OqaAudio::stopAll() {
    if (bNoAudio || !pMixer) return;
    SDL_LockAudio();
    // The audio thread walks these children in mix, so they may be destroyed only under the lock.
    pMixer->destroyChildren();
    SDL_UnlockAudio();
    pMusic = nullptr;
}

void OqaAudio::playMusic(SoundStream* stream) {
    // Asking for the music that is already current leaves it playing instead of restarting it.
    if (stream == pMusic) return;
    if (pMusic) pMusic->stop();
    pMusic = stream;
    if (stream) stream->play(0.0f);
}

void OqaAudio::stopMusic() {
    if (pMusic) pMusic->stop();
    pMusic = nullptr;
}

void OqaAudio::fadeMusic(float volume, double seconds) {
    if (!pMusic) return;
    pMusic->setVolume(volume, seconds);
    // The stream is forgotten when the fade to 0 is requested, not when it ends. A later playMusic
    // therefore does not stop it, and may start the same stream again.
    if (volume == 0.0f) pMusic = nullptr;
}

int OqaAudio::getNumChannels() const { return !bNoAudio && pMixer ? pMixer->getNumChannels() : 0; }

void OqaAudio::dumpInfo(const SDL_AudioSpec& spec) {
    OQA_LOG(L"\tfreq: %d", spec.freq);
    switch (spec.format) {
        case AUDIO_U8: OQA_LOG(L"\tformat: AUDIO_U8"); break;
        case AUDIO_S8: OQA_LOG(L"\tformat: AUDIO_S8"); break;
        case AUDIO_U16LSB: OQA_LOG(L"\tformat: AUDIO_U16LSB"); break;
        case AUDIO_S16LSB: OQA_LOG(L"\tformat: AUDIO_S16LSB"); break;
        case AUDIO_U16MSB: OQA_LOG(L"\tformat: AUDIO_U16MSB"); break;
        case AUDIO_S16MSB: OQA_LOG(L"\tformat: AUDIO_S16MSB"); break;
        // Any other format, such as the float ones, is logged without a format line.
        default: break;
    }
    OQA_LOG(L"\tchannels %d", spec.channels);
    OQA_LOG(L"\tsilence %d", spec.silence);
    OQA_LOG(L"\tsamples %d", spec.samples);
    OQA_LOG(L"\tpadding %d", spec.padding);
    OQA_LOG(L"\tsize %d", static_cast<int>(spec.size));
}
