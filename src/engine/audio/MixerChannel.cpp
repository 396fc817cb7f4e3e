/*
 * Adds one channel's sound into the mixer's float buffer, resampling, panning and scaling it on
 * the way. Each pass of the outer loop asks the source's refill for data, mixes until the block or
 * the request ends and stores the read position back in playCursor. Gains and step are worked out
 * per block and again on each frame where their ramp runs. The channel never deletes itself: it
 * sets bDestroyRequested and returns, leaving what it has already added.
 */
#include "engine/audio/MixerChannel.h"

#include "engine/audio/Mixer.h"
#include "engine/audio/MixerOGG.h"
#include "engine/core/ErrorManager.h"

namespace {
float clamp01(float v) { return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v; }
}  // namespace

MixerChannel::MixerChannel(MixerOGG* source) : rate(static_cast<float>(source->rate)), source(source) {}

void MixerChannel::mixChannel(float* out, int numSamples) {
    // Nothing to do.
    if (!started || numSamples <= 0) return;
    const Mixer* mixer = static_cast<const Mixer*>(parent);
    int framesLeft = numSamples / 2;

    // One pass per block of the source.
    for (;;) {
        // The cursor may stand at the end of the last block, or at -1 in a new channel; refill
        // then supplies data or ends the channel.
        if (!source->refill(&playCursor, &playMax)) {
            bDestroyRequested = true;
            return;
        }
        const float freq = static_cast<float>(mixer->obtained.freq);
        OQA_ASSERT(playCursor%2==0);
        OQA_ASSERT(playMax%2==0);
        // A block with nothing in it would be read past its end.
        if (playCursor < 0 || playCursor >= playMax) {
            bDestroyRequested = true;
            return;
        }
        const float* block = source->buffer.get();
        float pos = static_cast<float>(playCursor / 2);
        const float endFrame = static_cast<float>(playMax / 2);

        // Panning only weakens the far side. At pan 500 left is 0.5 and right stays 1; at -500 it
        // is the reverse.
        float left = 1.0f - clamp01(pan / 1000.0f);
        float right = clamp01((pan + 1000.0f) / 1000.0f);
        float master = isMusic ? mixer->musicVolume.load(std::memory_order_relaxed)
                               : mixer->effectsVolume.load(std::memory_order_relaxed);
        float g = static_cast<float>(static_cast<double>(volume) / 1000.0 * master);
        float leftGain = left * g;
        float rightGain = right * g;
        // A rate below 0 would walk backwards out of the block.
        float step = rate > 0.0f ? rate / freq : 0.0f;
        const bool bRamps = panRampLeft > 0 || volumeRampLeft > 0 || rateRampLeft > 0;

        while (framesLeft > 0) {
            if (bRamps) {
                if (panRampLeft > 0) {
                    pan += panStep;
                    left = 1.0f - clamp01(pan / 1000.0f);
                    right = clamp01((pan + 1000.0f) / 1000.0f);
                    leftGain = left * g;
                    rightGain = right * g;
                    --panRampLeft;
                }
                if (volumeRampLeft > 0) {
                    volume += volumeStep;
                    // Outside a volume ramp, a change of the master gain is heard from the next
                    // block or mix call.
                    master = isMusic ? mixer->musicVolume.load(std::memory_order_relaxed)
                                     : mixer->effectsVolume.load(std::memory_order_relaxed);
                    g = static_cast<float>(static_cast<double>(volume) / 1000.0 * master);
                    leftGain = left * g;
                    rightGain = right * g;
                    --volumeRampLeft;
                    if (volumeRampLeft == 0 && volume < 1.0f) {
                        bDestroyRequested = true;
                        return;
                    }
                }
                if (rateRampLeft > 0) {
                    rate += rateStep;
                    step = rate > 0.0f ? rate / freq : 0.0f;
                    --rateRampLeft;
                }
            }
            // Takes the frame at or before pos, without interpolation. With step 0 the same frame
            // repeats.
            const int i = static_cast<int>(pos);
            out[0] += block[2 * i] * leftGain;
            out[1] += block[2 * i + 1] * rightGain;
            out += 2;
            --framesLeft;
            pos += step;
            if (pos >= endFrame) break;
        }
        // The fraction, and any overshoot past the block, are dropped.
        playCursor = pos >= endFrame ? playMax : 2 * static_cast<int>(pos);
        if (framesLeft == 0) return;
    }
}
