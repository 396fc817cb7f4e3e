/*
 * Generates noise and waveforms sample by sample, filters them, and finishes whole buffers in
 * place. The noise source, oscillator and filters carry state from one call to the next, so a
 * continuous signal needs its own object, called once per sample in order. The Synth functions
 * keep no state and work only on their arguments. Removing DC changes the peak, so levelling has
 * to come after it for the requested peak to hold, while the edge fades can only lower samples.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace datagen {

// Zero would map to itself forever, which is why the constructor replaces a zero seed.
uint32_t NoiseSource::nextBits() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// Keeps the top 24 bits, which a float holds exactly, so the largest result is 16777215/16777216
// and rounding cannot produce 1.
float NoiseSource::uniform() { return static_cast<float>(nextBits() >> 8) * (1.0f / 16777216.0f); }

float NoiseSource::bipolar() { return uniform() * 2.0f - 1.0f; }

int NoiseSource::below(int n) { return n > 0 ? static_cast<int>(nextBits() % static_cast<uint32_t>(n)) : 0; }

// Uses the phase from before the advance, so the first sample sits at the starting phase.
// Subtracting the floor keeps the phase in range for negative frequencies too.
float Oscillator::next(Wave wave, double hz, int rate) {
    const double p = phase;
    phase += hz / rate;
    phase -= std::floor(phase);
    switch (wave) {
    case Wave::Sine:
        return static_cast<float>(std::sin(2.0 * std::numbers::pi * p));
    case Wave::Triangle:
        return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
    case Wave::Square:
        return p < 0.5 ? 1.0f : -1.0f;
    case Wave::Saw:
        return static_cast<float>(2.0 * p - 1.0);
    case Wave::Pulse:
        // The low level nearly balances the quarter-cycle high: 0.25 * 1 - 0.75 * 0.33 is about 0.
        return p < 0.25 ? 1.0f : -0.33f;
    }
    return 0.0f;
}

void StateVariableFilter::run(float in, double cutoffHz, double q, int rate) {
    // The tangent below grows without bound towards half the rate, so the cutoff stops at 0.45 of
    // it, 9922.5 Hz at 22050.
    const double fc = std::clamp(cutoffHz, 10.0, rate * 0.45);
    const float g = static_cast<float>(std::tan(std::numbers::pi * fc / rate));
    const float k = static_cast<float>(1.0 / std::max(q, 0.05));
    const float a1 = 1.0f / (1.0f + g * (g + k));
    const float a2 = g * a1;
    const float a3 = g * a2;
    const float v3 = in - ic2;
    const float v1 = a1 * ic1 + a2 * v3;
    const float v2 = ic2 + a2 * ic1 + a3 * v3;
    // Both integrator states are updated only after v1 and v2 have been computed from the old
    // ones.
    ic1 = 2.0f * v1 - ic1;
    ic2 = 2.0f * v2 - ic2;
    low = v2;
    band = v1;
    high = in - k * v1 - v2;
}

float OnePole::lowpass(float in, double cutoffHz, int rate) {
    const double a = 1.0 - std::exp(-2.0 * std::numbers::pi * std::max(cutoffHz, 1.0) / rate);
    value += static_cast<float>(a) * (in - value);
    return value;
}

float Synth::attackDecay(double t, double attack, double decay) {
    if (t < 0.0)
        return 0.0f;
    // A zero attack never enters this branch, so there is no division by zero and the envelope
    // starts at 1.
    if (t < attack)
        return static_cast<float>(t / attack);
    return static_cast<float>(std::exp(-(t - attack) / std::max(decay, 1e-4)));
}

float Synth::window(double t, double length, double edge) {
    if (t <= 0.0 || t >= length)
        return 0.0f;
    // Capping the edge at half the length keeps rise and fall from overlapping: length 0.1 with
    // edge 0.08 uses 0.05 for each. With edge 0 neither branch divides.
    const double e = std::min(edge, length * 0.5);
    double x = 1.0;
    if (t < e)
        x = t / e;
    else if (t > length - e)
        x = (length - t) / e;
    return static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * x));
}

double Synth::lerp(double a, double b, double x) { return a + (b - a) * x; }

// Equal steps of x multiply by equal ratios: 100 to 400 passes 200 at x = 0.5. Needs a nonzero a
// and a b of the same sign.
double Synth::glide(double a, double b, double x) { return a * std::pow(b / a, std::clamp(x, 0.0, 1.0)); }

double Synth::midiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

double Synth::loopHz(double hz, int frames, int rate) {
    const double seconds = static_cast<double>(frames) / rate;
    // For 100.3 Hz over 2 seconds, 200.6 cycles round to 201, giving 100.5 Hz. At least one cycle
    // is kept, so low requests never become 0 Hz.
    return std::max(1.0, std::round(hz * seconds)) / seconds;
}

float Synth::softClip(float x) { return std::tanh(x); }

void Synth::removeDc(std::vector<float>& mono, int rate) {
    const float r = static_cast<float>(1.0 - 2.0 * std::numbers::pi * 20.0 / rate);
    float prevIn = 0.0f;
    float prevOut = 0.0f;
    for (float& s : mono) {
        const float out = s - prevIn + r * prevOut;
        // Saves the input before s is overwritten, since the next step needs the unfiltered
        // difference.
        prevIn = s;
        prevOut = out;
        s = out;
    }
}

void Synth::normalise(std::vector<float>& samples, float peak) {
    float top = 0.0f;
    for (float s : samples)
        top = std::max(top, std::fabs(s));
    // Silence stays as it is instead of being divided by zero.
    if (top <= 0.0f)
        return;
    const float scale = peak / top;
    for (float& s : samples)
        s *= scale;
}

void Synth::fadeEdges(std::vector<float>& mono, int rate, double fadeIn, double fadeOut) {
    const int n = static_cast<int>(mono.size());
    // In a clip shorter than its fades, both ramps cover the same samples and multiply. Each ramp
    // starts at 0, so the outermost samples become exactly zero.
    const int in = std::min(n, static_cast<int>(fadeIn * rate));
    const int out = std::min(n, static_cast<int>(fadeOut * rate));
    for (int i = 0; i < in; ++i)
        mono[i] *= static_cast<float>(i) / in;
    for (int i = 0; i < out; ++i)
        mono[n - 1 - i] *= static_cast<float>(i) / out;
}

void Synth::closeLoop(std::vector<float>& samples, int channels, int frames, int fadeFrames) {
    // The fade shrinks to the frames that really exist beyond the loop point; with none, the join
    // is left uncrossfaded.
    fadeFrames = std::clamp(fadeFrames, 0, static_cast<int>(samples.size()) / channels - frames);
    for (int i = 0; i < fadeFrames; ++i) {
        // The tail, continuing from the loop's last frame, hands over to the
        // start along a raised cosine.
        const float x = (i + 0.5f) / fadeFrames;
        const float fromStart = static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * x));
        for (int c = 0; c < channels; ++c) {
            float& head = samples[i * channels + c];
            const float tail = samples[(frames + i) * channels + c];
            head = head * fromStart + tail * (1.0f - fromStart);
        }
    }
    // The tail is dropped only now, because the crossfade reads it.
    samples.resize(static_cast<size_t>(frames) * channels);
}

}  // namespace datagen
