// The whole way out: a sound started through the audio service reaches the
// device, here SDL's disk driver writing the mixed 16-bit stereo samples to a file.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundChannel.h"
#include "support/AudioEngine.h"
#include "support/DiskAudioFile.h"
#include "support/OggFixtures.h"
#include "support/ScopedEnv.h"
#include "support/TempHome.h"

namespace {

TEST(OqaAudioDisk, SoundReachesTheOutputPannedAsAsked) {
    TempHome output;
    const std::string path = output.path() + "/out.raw";
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", path);
    ScopedEnv delay("SDL_DISKAUDIODELAY", "5");

    AudioEngine audio("", false);
    audio.writeFile("tone.ogg", encodeOgg(1, 22050, sineFrames(1, 22050, 11025, 440.0, 0.6)));
    Sound sound(L"tone.ogg", 0, 1);
    {
        SoundChannel channel(&sound);
        channel.setPan(-1.0f, 0);
        channel.start();
    }

    // Until the whole tone (half a second) and some silence have been written.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int loud = 0, lastLoud = -1;
    std::vector<short> samples;
    while (std::chrono::steady_clock::now() < deadline) {
        samples = readDiskSamples(path);
        loud = 0;
        for (size_t f = 0; f + 1 < samples.size(); f += 2)
            if (std::abs(samples[f]) > 1000) {
                ++loud;
                lastLoud = static_cast<int>(f / 2);
            }
        if (loud > 0 && static_cast<int>(samples.size() / 2) > lastLoud + 4096) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    SDL_PauseAudio(1);
    samples = readDiskSamples(path);
    ASSERT_GT(loud, 2000) << "the tone never reached the output";
    short left = 0;
    for (size_t f = 0; f + 1 < samples.size(); f += 2) {
        ASSERT_EQ(samples[f + 1], 0) << "right side at frame " << f / 2;
        left = std::max(left, samples[f]);
    }
    // 0.6 of the full scale of 32760.
    EXPECT_NEAR(left, 19656, 1500);
}

// Whatever rate the configuration holds, the device opens within 8,000 to
// 48,000 Hz on a power-of-two buffer, the mix fills every buffer the device
// asks for (a heap overflow under the sanitizer otherwise), and the service
// shuts down.
TEST(OqaAudioDisk, EveryConfiguredFrequencyOpensMixesAndShutsDown) {
    struct Case {
        const char* setting;
        int frequency;
        int samples;
    };
    const Case cases[] = {
        {"1", 8000, 512},          {"8000", 8000, 512},       {"11025", 11025, 1024},
        {"22050", 22050, 2048},    {"32000", 32000, 2048},    {"44100", 44100, 4096},
        {"48000", 48000, 4096},    {"-1", 8000, 512},         {"2147483647", 48000, 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        TempHome output;
        const std::string path = output.path() + "/out.raw";
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv file("SDL_DISKAUDIOFILE", path);
        ScopedEnv delay("SDL_DISKAUDIODELAY", "1");
        {
            const std::string config = std::string("[OqaAudio]\nfrequency=") + c.setting + "\n";
            AudioEngine audio(config.c_str(), false);
            ASSERT_NE(audio.mixer(), nullptr);
            EXPECT_EQ(audio.mixer()->obtained.freq, c.frequency);
            EXPECT_EQ(audio.mixer()->obtained.samples, c.samples);
            if (c.frequency != atoi(c.setting)) {
                EXPECT_NE(audio.logText().find("is outside 8000 to 48000; using " + std::to_string(c.frequency)),
                          std::string::npos)
                    << audio.logText();
            }
            // Until the device has taken four buffers of 16-bit stereo.
            const size_t wanted = 4u * 4u * static_cast<size_t>(c.samples);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (diskFileSize(path) < wanted && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            EXPECT_GE(diskFileSize(path), wanted);
            SDL_PauseAudio(1);
        }
        // The service is gone and the device closed.
        EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_STOPPED);
    }
}

}  // namespace
