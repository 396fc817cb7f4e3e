/*
 * Mixes the live channels into a float buffer and converts the result to the device's sample
 * format. Channels are the mixer's linked children, and callers know them by id: allocateChannel
 * builds and links one, startChannel sets it going, and the setters change it at once or over a
 * ramp. An id whose channel is gone is ignored. The public calls that touch the list take the SDL
 * audio lock, while mix takes none and relies on SDL holding it around the audio callback.
 */
#include "engine/audio/Mixer.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>

#include "engine/audio/MixerChannel.h"
#include "engine/audio/MixerOGG.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/object/BasicLink.h"

namespace {

// The main thread's side of the audio lock.
struct AudioLock {
    // Tied to the scope, so early returns in the setters release the lock too. Copying is ruled
    // out because a copy would unlock a second time.
    AudioLock() { SDL_LockAudio(); }
    ~AudioLock() { SDL_UnlockAudio(); }
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;
};

// A result of 0 marks a format mixPart cannot write; the constructor then leaves bWritable false.
int sampleBytes(SDL_AudioFormat format) {
    switch (format) {
        case AUDIO_U8:
        case AUDIO_S8: return 1;
        case AUDIO_U16LSB:
        case AUDIO_S16LSB:
        case AUDIO_U16MSB:
        case AUDIO_S16MSB: return 2;
        default: return 0;
    }
}

// Not a number (from a damaged file) counts as silence.
float clampUnit(float v) { return v > 1.0f ? 1.0f : v >= -1.0f ? v : v < -1.0f ? -1.0f : 0.0f; }

// Works for signed and unsigned values alike, since only the low 16 bits count: -2 is 0xFFFE,
// stored as FE FF, or FF FE when big-endian.
void store16(uint8_t* out, int value, bool bBigEndian) {
    const uint16_t bits = static_cast<uint16_t>(value);
    out[bBigEndian ? 1 : 0] = static_cast<uint8_t>(bits & 0xFF);
    out[bBigEndian ? 0 : 1] = static_cast<uint8_t>(bits >> 8);
}

}  // namespace

Mixer::Mixer(const SDL_AudioSpec& spec) : obtained(spec) {
    // SDL counts stereo frames in samples, so 1024 of them need 2048 floats.
    mixBufferSize = 2 * obtained.samples;
    const int perChannelSamples = obtained.channels * obtained.samples;
    // For example, 4096 bytes / (2 * 1024) = 2 bytes per sample. The test avoids a division by
    // zero.
    bytesPerSample = perChannelSamples > 0 ? static_cast<int>(obtained.size) / perChannelSamples : 0;
    secondsPerSample = obtained.freq > 0 ? 1.0 / obtained.freq : 0.0;
    // The mix is stereo in one of six sample formats; anything else is
    // answered with silence.
    bWritable = obtained.channels == 2 && bytesPerSample > 0 && bytesPerSample == sampleBytes(obtained.format);
    // At least one float is allocated, and the closing parentheses zero the buffer.
    mixBuffer.reset(new float[static_cast<size_t>(mixBufferSize > 0 ? mixBufferSize : 1)]());
    OQA_LOG(L"Allocating mix buffer: %d samples", mixBufferSize);
}

// The lock keeps the audio thread off the list while it is taken apart. The loop relies on
// requestDelete unlinking the channel at once.
Mixer::~Mixer() {
    AudioLock lock;
    while (lastChild) lastChild->requestDelete();
}

void Mixer::mix(uint8_t* stream, int length) {
    // This test also protects the division below, as bWritable implies a bytesPerSample above 0.
    if (!bWritable) {
        memset(stream, obtained.silence, static_cast<size_t>(length > 0 ? length : 0));
        return;
    }
    // The length the device asks for, a buffer at a time.
    const int totalSamples = length / bytesPerSample;
    // Samples of both sides are counted singly. A request for 5000 with a buffer of 2048 is mixed
    // as 2048, 2048 and 904.
    for (int done = 0; done < totalSamples;) {
        const int numSamples = std::min(totalSamples - done, mixBufferSize);
        mixPart(stream + static_cast<size_t>(done) * bytesPerSample, numSamples);
        done += numSamples;
    }
}

// numSamples must not exceed mixBufferSize; mix cuts its requests to fit.
void Mixer::mixPart(uint8_t* stream, int numSamples) {
    // The mix starts from silence.
    float* buffer = mixBuffer.get();
    memset(buffer, 0, sizeof(float) * static_cast<size_t>(mixBufferSize));
    // Every live channel, oldest first.
    for (BasicLink* link = firstChild; link; link = link->next)
        if (isLive(link)) static_cast<MixerChannel*>(link)->mixChannel(buffer, numSamples);
    // Clamp and convert, truncating toward zero.
    switch (obtained.format) {
        case AUDIO_U8:
            // Silence is 128, and full scale runs from 3 to 253, so the cast cannot leave the
            // byte's range.
            for (int i = 0; i < numSamples; ++i)
                stream[i] = static_cast<uint8_t>(static_cast<int>(clampUnit(buffer[i]) * 125.0 + 128.0));
            break;
        case AUDIO_S8:
            for (int i = 0; i < numSamples; ++i)
                stream[i] = static_cast<uint8_t>(static_cast<int8_t>(static_cast<int>(clampUnit(buffer[i]) * 125.0)));
            break;
        case AUDIO_U16LSB:
        case AUDIO_U16MSB:
            // Centred on 32768, the result lies between 8 and 65528.
            for (int i = 0; i < numSamples; ++i)
                store16(stream + 2 * i, static_cast<int>(clampUnit(buffer[i]) * 32760.0 + 32768.0),
                        obtained.format == AUDIO_U16MSB);
            break;
        case AUDIO_S16LSB:
        case AUDIO_S16MSB:
            // Full scale is 32760 either way, so 0.5 becomes 16380.
            for (int i = 0; i < numSamples; ++i)
                store16(stream + 2 * i, static_cast<int>(clampUnit(buffer[i]) * 32760.0), obtained.format == AUDIO_S16MSB);
            break;
        // Not reached through mix, since bWritable rules out other formats.
        default: break;
    }
}

// The caller must hold the audio lock, both for the walk and for as long as it uses the channel.
MixerChannel* Mixer::findLive(int id) const {
    if (id < 0) return nullptr;
    for (BasicLink* link = firstChild; link; link = link->next)
        if (isLive(link) && static_cast<MixerChannel*>(link)->id == id) return static_cast<MixerChannel*>(link);
    return nullptr;
}

// Returns the id of a new channel that is not yet started. If the source already has maxPlaybacks
// live channels, its oldest is dropped first: with a limit of 3 and three live, the new one
// becomes the third. With a limit of 0 one channel still plays, as there is nothing to drop when
// none is live.
int Mixer::allocateChannel(MixerOGG* pSampleSource, bool isMusic) {
    // A channel needs something to play.
    OQA_ASSERT(pSampleSource!=NULL);
    // The stealing rule: one channel at most, the oldest of the source.
    {
        AudioLock lock;
        int count = 0;
        MixerChannel* oldest = nullptr;
        for (BasicLink* link = firstChild; link; link = link->next) {
            MixerChannel* channel = static_cast<MixerChannel*>(link);
            if (!isLive(link) || channel->source != pSampleSource) continue;
            // New channels are appended at the end, so the first match is the oldest.
            if (!oldest) oldest = channel;
            ++count;
        }
        if (oldest && count >= pSampleSource->maxPlaybacks) oldest->requestDelete();
    }
    // Built outside the lock; the audio thread cannot see it yet.
    MixerChannel* channel = new MixerChannel(pSampleSource);
    // The cursor, the id and the music flag are set before the channel joins the list, because the
    // audio thread may mix it as soon as the lock is released.
    pSampleSource->refill(&channel->playCursor, &channel->playMax);
    channel->id = nextChannelId++;
    channel->isMusic = isMusic;
    // Live from here on, under the lock.
    AudioLock lock;
    appendChild(channel);
    return channel->id;
}

void Mixer::startChannel(int id) {
    AudioLock lock;
    if (MixerChannel* channel = findLive(id)) channel->started = true;
}

void Mixer::stopChannel(int id) {
    AudioLock lock;
    if (MixerChannel* channel = findLive(id)) channel->requestDelete();
}

// Turns seconds into a number of frames, about 22050 for half a second at 44100 Hz. A result of 0
// tells the setters to change the value at once. The limits are tested before the cast because
// converting a double outside int's range is undefined.
int Mixer::rampFrames(double seconds) const {
    const double n = secondsPerSample > 0 ? seconds / secondsPerSample : 0.0;
    if (n != n) return 0;
    if (n <= INT_MIN) return INT_MIN;
    if (n >= INT_MAX) return INT_MAX;
    return static_cast<int>(n);
}

// Volume 0 to 1 is kept as 0 to 1000. The ramp starts from the present volume, so a new one can
// take over in the middle of another: from 1000 to 0.25 over 1000 frames the step is -0.75.
void Mixer::setChannelVolume(int id, float value, double seconds) {
    AudioLock lock;
    MixerChannel* channel = findLive(id);
    if (!channel) return;
    float target = value * 1000.0f;
    target = target < 0.0f ? 0.0f : target > 1000.0f ? 1000.0f : target;
    const int n = rampFrames(seconds);
    if (n != 0) {
        channel->volumeStep = (target - channel->volume) / static_cast<float>(n);
        channel->volumeRampLeft = n;
    } else {
        channel->volume = target;
        // Clearing the count also ends a ramp still under way, which would otherwise carry the
        // volume off its new value.
        channel->volumeRampLeft = 0;
    }
}

// Works like setChannelVolume, but the range has two sides: -1 to 1 is kept as -1000 to 1000.
void Mixer::setChannelPan(int id, float value, double seconds) {
    AudioLock lock;
    MixerChannel* channel = findLive(id);
    if (!channel) return;
    float target = value * 1000.0f;
    target = target < -1000.0f ? -1000.0f : target > 1000.0f ? 1000.0f : target;
    const int n = rampFrames(seconds);
    if (n != 0) {
        channel->panStep = (target - channel->pan) / static_cast<float>(n);
        channel->panRampLeft = n;
    } else {
        channel->pan = target;
        channel->panRampLeft = 0;
    }
}

// The rate is taken in hertz as given, neither scaled nor clamped.
void Mixer::setChannelFrequency(int id, float hz, double seconds) {
    AudioLock lock;
    MixerChannel* channel = findLive(id);
    if (!channel) return;
    const int n = rampFrames(seconds);
    if (n != 0) {
        channel->rateStep = (hz - channel->rate) / static_cast<float>(n);
        channel->rateRampLeft = n;
    } else {
        channel->rate = hz;
        channel->rateRampLeft = 0;
    }
}

void Mixer::setChannelPosition(int id, float fraction) {
    AudioLock lock;
    MixerChannel* channel = findLive(id);
    // A channel with a negative playMax keeps its cursor.
    if (!channel || channel->playMax < 0) return;
    // Past the end acts as the end; before the start (or no number) as the start.
    const double wanted = static_cast<double>(channel->playMax) * fraction;
    int cursor = wanted > 0.0 ? (wanted < channel->playMax ? static_cast<int>(wanted) : channel->playMax) : 0;
    // Clearing the lowest bit keeps the cursor even: with a playMax of 1001, fraction 1 gives 1001
    // and then 1000.
    channel->playCursor = cursor & ~1;
}

// A channel that is allocated but not started yet counts as not playing.
bool Mixer::isChannelPlaying(int id) {
    AudioLock lock;
    MixerChannel* channel = findLive(id);
    return channel && channel->started;
}

// The lock ends with this call, so the pointer is good only until the channel is deleted.
MixerChannel* Mixer::findChannel(int id) {
    AudioLock lock;
    return findLive(id);
}

// Channels not started yet are counted too.
int Mixer::countChannels(const MixerOGG* source) {
    AudioLock lock;
    int count = 0;
    for (BasicLink* link = firstChild; link; link = link->next)
        if (isLive(link) && static_cast<MixerChannel*>(link)->source == source) ++count;
    return count;
}

// The caller must hold the audio lock. The next link is read first, since the current one may be
// gone after requestDelete.
void Mixer::deleteMarked() {
    for (BasicLink* link = firstChild; link;) {
        BasicLink* following = link->next;
        if (link->bDestroyRequested) link->requestDelete();
        link = following;
    }
}

// Marks in one pass and deletes in another, so the first walk never loses its place. There is no
// isLive test, so channels already marked go as well, and none is left pointing at the source.
void Mixer::stopSampleSource(const MixerOGG* source) {
    AudioLock lock;
    for (BasicLink* link = firstChild; link; link = link->next)
        if (static_cast<MixerChannel*>(link)->source == source) link->bDestroyRequested = true;
    deleteMarked();
}

// Unlike countChannels, this does not leave out channels that are no longer live.
int Mixer::getNumChannels() {
    AudioLock lock;
    return static_cast<int>(getChildCount());
}

// Mixing skips channels that are not live but leaves them in the list, so those marked for
// deletion wait for a call like this one.
void Mixer::collectFinishedChannels() {
    AudioLock lock;
    deleteMarked();
}
