#include "engine/audio/OqaAudio.h"

#include <SDL.h>

#include <cstring>

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/io/MemoryIniFile.h"
#include "platform/WideText.h"

OQA_IMPLEMENT_CLASS(OqaAudio, OQA_ROOT(OqaAudio), OQA_NO_FACTORY)

int soundBytes = 0;
int streamBytes = 0;

namespace {
const wchar_t* const SECTION = L"OqaAudio";

// SDL's audio thread: the mix. Until channels exist the device plays silence.
void deviceCallback(void*, Uint8* stream, int length) { memset(stream, 0, static_cast<size_t>(length)); }
}  // namespace

OqaAudio::OqaAudio() {
    OQA_LOG(L"Starting...");
    MemoryIniFile* config = OQA->pUserConfig;
    bNoAudio = config->readBool(SECTION, L"bNoAudio", false);
    frequency = 22050;
    frequency = config->readInt(SECTION, L"frequency", frequency);
    mixBufferDuration = config->readDouble(SECTION, L"mixBufferDuration", 0.1);

    if (bNoAudio) {
        OQA_LOG(L"Sound has been muted.");
    } else {
        OQA_ASSERT_MSG(SDL_InitSubSystem(SDL_INIT_AUDIO) == 0, utf8ToWide(SDL_GetError()).c_str());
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
        OQA_ASSERT(SDL_OpenAudio(&desired, &obtained) == 0);
        OQA_LOG(L"Obtained audio spec:");
        dumpInfo(obtained);
    }
    SDL_PauseAudio(0);
    OQA_LOG(L"Started.");
}

OqaAudio::~OqaAudio() {
    if (OQA && OQA->pUserConfig) OQA->pUserConfig->setInt(SECTION, L"frequency", frequency);
    SDL_PauseAudio(1);
}

int OqaAudio::calcBufferSamples(double duration, int rate) {
    double product = duration * static_cast<double>(static_cast<float>(rate));
    return static_cast<int>(product) & 0xFF00;
}

void OqaAudio::onOQAmodeChange(int oldMode, int newMode) {
    if (oldMode == MODE_OK && newMode == MODE_INACTIVE) SDL_PauseAudio(1);
    if (oldMode == MODE_INACTIVE && newMode == MODE_OK) SDL_PauseAudio(0);
}

void OqaAudio::collectFinishedChannels() {}

void OqaAudio::dumpInfo(const SDL_AudioSpec& spec) {
    OQA_LOG(L"\tfreq: %d", spec.freq);
    switch (spec.format) {
        case AUDIO_U8: OQA_LOG(L"\tformat: AUDIO_U8"); break;
        case AUDIO_S8: OQA_LOG(L"\tformat: AUDIO_S8"); break;
        case AUDIO_U16LSB: OQA_LOG(L"\tformat: AUDIO_U16LSB"); break;
        case AUDIO_S16LSB: OQA_LOG(L"\tformat: AUDIO_S16LSB"); break;
        case AUDIO_U16MSB: OQA_LOG(L"\tformat: AUDIO_U16MSB"); break;
        case AUDIO_S16MSB: OQA_LOG(L"\tformat: AUDIO_S16MSB"); break;
        default: break;
    }
    OQA_LOG(L"\tchannels %d", spec.channels);
    OQA_LOG(L"\tsilence %d", spec.silence);
    OQA_LOG(L"\tsamples %d", spec.samples);
    OQA_LOG(L"\tpadding %d", spec.padding);
    OQA_LOG(L"\tsize %d", static_cast<int>(spec.size));
}
