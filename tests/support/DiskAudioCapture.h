#pragma once
// SDL's disk audio driver set up to write the mixed 16-bit samples to a file
// of a temporary folder, in real time. Made before the game opens the audio
// device (as a base or an earlier member), then read by stretches of time.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/audio/Mixer.h"
#include "engine/audio/OqaAudio.h"
#include "support/DiskAudioFile.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

struct DiskAudioCapture {
    TempFolder output;
    std::string path = output.path() + "/out.raw";
    ScopedEnv driver{"SDL_AUDIODRIVER", "disk"};
    ScopedEnv file{"SDL_DISKAUDIOFILE", path};

    explicit DiskAudioCapture(const char* folder) : output(folder) {}

    uintmax_t bytesPerSecond() const {
        const SDL_AudioSpec& spec = getAudioMixer()->obtained;
        return static_cast<uintmax_t>(spec.freq) * spec.channels * 2u;
    }
    uintmax_t mark() const { return diskFileSize(path); }
    // Waits up to 20 s for the file to reach the byte.
    bool waitFor(uintmax_t byte) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (diskFileSize(path) < byte) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    // The byte that many seconds of sound after another, on a frame boundary.
    uintmax_t after(uintmax_t from, double seconds) const {
        const uintmax_t frameBytes = static_cast<uintmax_t>(getAudioMixer()->obtained.channels) * 2u;
        return from + static_cast<uintmax_t>(seconds * static_cast<double>(bytesPerSecond())) / frameBytes * frameBytes;
    }
    // Samples beyond 1,000 of 32,767, of all, and the largest magnitude.
    struct Level {
        size_t samples = 0, loud = 0;
        int peak = 0;
    };
    Level levelBetween(uintmax_t from, uintmax_t to) const {
        Level level;
        for (short s : readDiskSamples(path, static_cast<size_t>(to - from), from)) {
            ++level.samples;
            level.loud += std::abs(s) > 1000;
            level.peak = std::max(level.peak, std::abs(static_cast<int>(s)));
        }
        return level;
    }
};
