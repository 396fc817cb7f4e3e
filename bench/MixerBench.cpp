// Mixer::mix with 8, 32 and 64 started channels of a looping source, panned
// and at several rates, one device buffer of 2048 stereo 16-bit frames per call.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/MixerOGG.h"
#include "engine/core/Oqa.h"

namespace {

// A looping block of noise the benchmark writes itself.
struct BenchSource : MixerOGG {
    explicit BenchSource(int frames) : MixerOGG(22050, true, 1000) {
        // Two floats per stereo frame: 22050 frames give 44100 floats.
        numFloats = capacity = 2 * frames;
        buffer.reset(new float[static_cast<size_t>(capacity)]);
        uint32_t x = 1;
        // The fixed seed gives the same noise in each run. The upper 16 bits are scaled to -0.5 up
        // to just under 0.5: the first x is 1103527590, its upper half 16838, the sample about
        // -0.243.
        for (int i = 0; i < capacity; ++i) buffer[i] = static_cast<float>((x = x * 1103515245u + 12345u) >> 16) / 65536.0f - 0.5f;
    }
    // A negative playMax opens the whole buffer from its start. A cursor at the end goes back to
    // 0, and the result is true in either case, so the source does not run out.
    bool refill(int* playCursor, int* playMax) override {
        if (*playMax < 0) {
            *playCursor = 0;
            *playMax = numFloats;
        }
        if (*playCursor >= *playMax) *playCursor = 0;
        return true;
    }
};

void BM_MixerMix(benchmark::State& state) {
    Oqa engine{Oqa::BareTag{}};
    SDL_AudioSpec spec;
    memset(&spec, 0, sizeof spec);
    spec.freq = 22050;
    spec.format = AUDIO_S16LSB;
    spec.channels = 2;
    spec.samples = 2048;
    // In bytes: 2048 frames of two 16-bit samples, 8192.
    spec.size = 2048 * 2 * 2;
    {
        Mixer mixer(spec);
        BenchSource source(22050);
        const int channels = static_cast<int>(state.range(0));
        for (int i = 0; i < channels; ++i) {
            const int id = mixer.allocateChannel(&source, false);
            // Pans cycle through -1, -0.5, 0, 0.5 and 1.
            mixer.setChannelPan(id, (i % 5 - 2) * 0.5f, 0);
            // Ten rates, from 11025 to 30870.
            mixer.setChannelFrequency(id, 22050.0f * (0.5f + 0.1f * static_cast<float>(i % 10)), 0);
            // Starts are spread evenly: with 8 channels 0, 0.125 and so on to 0.875.
            mixer.setChannelPosition(id, static_cast<float>(i) / static_cast<float>(channels));
            mixer.startChannel(id);
        }
        std::vector<uint8_t> stream(spec.size);
        for (auto _ : state) {
            mixer.mix(stream.data(), static_cast<int>(stream.size()));
            benchmark::DoNotOptimize(stream.data());
        }
        // An item is one frame of one channel, so 8 channels count 16384 per call.
        state.SetItemsProcessed(state.iterations() * 2048 * channels);
        state.counters["channels"] = channels;
    }
}
BENCHMARK(BM_MixerMix)->Arg(8)->Arg(32)->Arg(64);

}  // namespace
