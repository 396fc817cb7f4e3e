/*
 * Sets up the engine services that audio tests need and takes them down again in the destructor.
 * The constructor puts its own clock and sleep functions into TimeKeeper, builds the time keeper
 * on them and then the audio service; the destructor restores the saved functions. Both the saved
 * functions and the clock are shared by all instances, so two of them must not be alive at once.
 * mixFrames() then runs the mixer by hand.
 */
#include "support/AudioEngine.h"

#include <SDL.h>

#include <cstring>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/OqaAudio.h"
#include "engine/core/Logger.h"
#include "engine/core/TimeKeeper.h"
#include "engine/core/io/MemoryIniFile.h"
#include "platform/ByteBuffer.h"
#include "support/LoggedEngine.h"

double AudioEngine::now = 0;

namespace {
// While the time keeper measures its resolution, every read moves the clock.
bool bTicking = false;
double testClock() {
    if (bTicking) AudioEngine::now += 0.000001;
    return AudioEngine::now;
}
// Ignores the requested time and moves the clock by one millisecond, so code that waits by
// sleeping sees time pass without a real delay.
void noSleep(int) { AudioEngine::now += 0.001; }
TimeKeeper::Clock audioSavedClock;
TimeKeeper::Sleep audioSavedSleep;
}  // namespace

AudioEngine::AudioEngine(const char* configText, bool bPaused) {
    engine.pLogger = new Logger();
    engine.pFileManager = &files;
    engine.bEnableDelayedLoad = false;
    files.bBypassWad = true;
    config.reset(new MemoryIniFile(ByteBuffer(configText, int(strlen(configText)))));
    engine.pUserConfig = config.get();
    // Saved before the replacement below, so that the destructor can put the real functions back.
    audioSavedClock = TimeKeeper::clock;
    audioSavedSleep = TimeKeeper::sleep;
    TimeKeeper::clock = testClock;
    TimeKeeper::sleep = noSleep;
    now = 100.0;
    // The clock otherwise stands still between reads, and a measurement of its smallest step would
    // see no change; it must tick only while the constructor below runs.
    bTicking = true;
    timeKeeper.reset(new TimeKeeper());
    bTicking = false;
    engine.pTimeKeeper = timeKeeper.get();
    audio = new OqaAudio();
    engine.pAudio = audio;
    if (bPaused) SDL_PauseAudio(1);
}

AudioEngine::~AudioEngine() {
    // The audio service goes first, while the time keeper, configuration, files and log are still
    // in place.
    delete audio;
    engine.pAudio = nullptr;
    SDL_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    engine.pTimeKeeper = nullptr;
    timeKeeper.reset();
    TimeKeeper::clock = audioSavedClock;
    TimeKeeper::sleep = audioSavedSleep;
    engine.pUserConfig = nullptr;
    engine.pFileManager = nullptr;
    delete engine.pLogger;
    engine.pLogger = nullptr;
}

Mixer* AudioEngine::mixer() const { return audio->pMixer; }

std::string AudioEngine::logText() const { return LoggedEngine::logTextIn(home); }

void AudioEngine::writeFile(const std::string& name, const std::string& bytes) const {
    writeFileBytes(home.path() + "/" + name, bytes);
}

std::vector<short> AudioEngine::mixFrames(int frames) const {
    std::vector<short> samples(static_cast<size_t>(2 * frames));
    // Mixes at most one device buffer at a time. With a buffer of 1024, 2500 frames run as 1024,
    // 1024 and 452, the last being 452 * 2 * 2 = 1808 bytes.
    const int chunk = mixer()->obtained.samples;
    for (int done = 0; done < frames; done += chunk) {
        const int n = frames - done < chunk ? frames - done : chunk;
        // The lock keeps SDL's audio callback from running during the mix when the device is not
        // paused.
        SDL_LockAudio();
        mixer()->mix(reinterpret_cast<uint8_t*>(samples.data() + 2 * done), n * 2 * static_cast<int>(sizeof(short)));
        SDL_UnlockAudio();
    }
    return samples;
}
