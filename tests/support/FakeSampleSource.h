#pragma once
// A sample source whose block the test writes: frames given as (left, right)
// pairs, at a stated rate, looping or not.
#include <vector>

#include "engine/audio/MixerOGG.h"

struct FakeSampleSource : MixerOGG {
    int refills = 0;

    FakeSampleSource(int rate, const std::vector<float>& interleaved, bool bLoop = false, int maxPlaybacks = 8)
        : MixerOGG(rate, bLoop, maxPlaybacks) {
        numFloats = capacity = static_cast<int>(interleaved.size());
        buffer.reset(new float[interleaved.size() + 1]());
        for (size_t i = 0; i < interleaved.size(); ++i) buffer[i] = interleaved[i];
    }

    bool refill(int* playCursor, int* playMax) override {
        ++refills;
        if (*playMax < 0) {
            *playCursor = 0;
            *playMax = numFloats;
        }
        if (*playCursor < *playMax) return true;
        if (!loop) return false;
        *playCursor = 0;
        return true;
    }

    // n frames of the same value on both sides.
    static std::vector<float> constant(int n, float value) { return std::vector<float>(static_cast<size_t>(2 * n), value); }
    // n frames whose left and right values are their frame numbers.
    static std::vector<float> ramp(int n) {
        std::vector<float> v;
        for (int i = 0; i < n; ++i) v.insert(v.end(), {float(i), float(i)});
        return v;
    }
};
