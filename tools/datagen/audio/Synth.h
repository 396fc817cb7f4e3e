#pragma once
// Building blocks of the sound synthesiser: a seeded noise source,
// oscillators, filters, envelopes and the finishing steps every clip goes
// through (DC removal, level, edge fades, seamless loop joins).
#include <cstdint>
#include <vector>

namespace datagen {

// Interleaved float samples at one rate, ready for encoding.
struct AudioClip {
    int rate = 0;
    int channels = 1;
    std::vector<float> samples;

    int frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
};

// A small, fully specified generator (xorshift32), so the same seed gives the
// same noise with every compiler and library.
class NoiseSource {
public:
    explicit NoiseSource(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    uint32_t nextBits();
    float uniform();   // [0, 1)
    float bipolar();   // [-1, 1)
    int below(int n);  // [0, n)

private:
    uint32_t state;
};

enum class Wave { Sine, Triangle, Square, Saw, Pulse };

// A phase accumulator; each call advances by hz / rate.
class Oscillator {
public:
    float next(Wave wave, double hz, int rate);
    double phase = 0.0;  // in cycles, [0, 1)
};

// Zero-delay state-variable filter: stable for any cutoff below Nyquist.
class StateVariableFilter {
public:
    // Runs one sample; the three responses are then in low, band and high.
    void run(float in, double cutoffHz, double q, int rate);
    float low = 0.0f;
    float band = 0.0f;
    float high = 0.0f;

private:
    float ic1 = 0.0f;
    float ic2 = 0.0f;
};

// One-pole low-pass, smoothing over roughly 1/cutoff seconds.
class OnePole {
public:
    float lowpass(float in, double cutoffHz, int rate);
    float value = 0.0f;
};

class Synth {
public:
    // Attack to 1 linearly, then exponential decay with the given time constant.
    static float attackDecay(double t, double attack, double decay);
    // 0 outside [0, length], a raised-cosine rise and fall of `edge` seconds.
    static float window(double t, double length, double edge);
    // Linear interpolation and exponential glide from a to b, x in [0, 1].
    static double lerp(double a, double b, double x);
    static double glide(double a, double b, double x);
    static double midiToHz(double note);
    // The frequency nearest hz that fits a whole number of cycles into
    // `frames`, so a loop of that length repeats it seamlessly.
    static double loopHz(double hz, int frames, int rate);
    static float softClip(float x);

    // Finishing: high-pass below ~20 Hz, scale the peak to `peak`, fade the
    // first and last milliseconds so a one-shot starts and ends at rest.
    static void removeDc(std::vector<float>& mono, int rate);
    static void normalise(std::vector<float>& samples, float peak);
    static void fadeEdges(std::vector<float>& mono, int rate, double fadeIn, double fadeOut);
    // Turns `frames + fade` frames of material into a loop of `frames`: the
    // tail past the loop point is cross-faded into the start, so the last
    // frame leads straight into the first. `channels` interleaved.
    static void closeLoop(std::vector<float>& samples, int channels, int frames, int fadeFrames);
};

}  // namespace datagen
