/*
 * Drives the mixer without a sound device: each test opens it on a made-up device spec, attaches
 * fake sample sources to channels and calls mix directly. A channel is allocated for a source,
 * started, then mixed into a float buffer that is converted to the device's format. Most checks
 * read that float buffer, while the conversion tests read the bytes. Finished channels stay in the
 * mixer's list until they are collected, so the tests tell channels that are found or counted for
 * a source from those merely still held.
 */
#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "engine/audio/MixerChannel.h"
#include "support/ExpectFatal.h"
#include "support/FakeSampleSource.h"
#include "support/LoggedEngine.h"

namespace {

// A stereo device of 22050 Hz with `samples` frames per buffer.
SDL_AudioSpec deviceSpec(SDL_AudioFormat format, int samples = 64, int channels = 2) {
    SDL_AudioSpec spec;
    // Clears the fields not set below, silence among them, so that they do not hold leftover stack
    // bytes.
    memset(&spec, 0, sizeof spec);
    spec.freq = 22050;
    spec.format = format;
    spec.channels = static_cast<Uint8>(channels);
    spec.samples = static_cast<Uint16>(samples);
    // The size is in bytes: with the defaults, 64 frames * 2 channels * 2 bytes = 256.
    spec.size = static_cast<Uint32>(samples * channels * (SDL_AUDIO_BITSIZE(format) / 8));
    return spec;
}

class MixerTest : public testing::Test {
protected:
    LoggedEngine logged;
    std::unique_ptr<Mixer> mixer;

    void open(SDL_AudioFormat format = AUDIO_S16LSB, int samples = 64, int channels = 2) {
        // The new mixer is built before reset destroys the old one. Tests that open several in a
        // loop therefore drop the mixer at the end of each round, which also happens while that
        // round's source is still alive.
        mixer.reset(new Mixer(deviceSpec(format, samples, channels)));
    }
    // Mixes `frames` frames and answers the float mix buffer (before conversion).
    std::vector<float> mixFloats(int frames) {
        std::vector<uint8_t> stream(static_cast<size_t>(frames) * 2 * static_cast<size_t>(mixer->bytesPerSample));
        mixer->mix(stream.data(), static_cast<int>(stream.size()));
        // `frames` must not exceed the frames the device was opened with. The mix buffer holds
        // only two floats for each of those, and a longer stream is mixed in several passes over
        // the same buffer.
        return std::vector<float>(mixer->mixBuffer.get(), mixer->mixBuffer.get() + 2 * frames);
    }
    int play(FakeSampleSource* source) {
        // The second argument tells music from effects, so channels made here follow
        // effectsVolume. Allocating does not start a channel, hence the separate call.
        const int id = mixer->allocateChannel(source, false);
        mixer->startChannel(id);
        return id;
    }
};

TEST_F(MixerTest, SizesItsBufferFromTheObtainedSpec) {
    open(AUDIO_S16LSB, 2048);
    // The buffer counts floats, two for each of the 2048 frames, while bytesPerSample is for one
    // side of one frame.
    EXPECT_EQ(mixer->mixBufferSize, 4096);
    EXPECT_EQ(mixer->bytesPerSample, 2);
    EXPECT_DOUBLE_EQ(mixer->secondsPerSample, 1.0 / 22050);
    EXPECT_FLOAT_EQ(mixer->musicVolume.load(), 1.0f);
    EXPECT_FLOAT_EQ(mixer->effectsVolume.load(), 1.0f);
    EXPECT_TRUE(logged.logContains("Mixer(): Allocating mix buffer: 4096 samples"));
}

// Each float is clamped to -1..1 and truncated toward zero into the format.
TEST_F(MixerTest, ConvertsIntoEveryDeviceFormat) {
    struct Case {
        SDL_AudioFormat format;
        float value;
        std::vector<uint8_t> bytes;  // the first output sample
    };
    // The signed rows fit a scale of 32760 for 16 bits and 125 for 8 bits, and the unsigned ones
    // add 32768 or 128 before truncating. For AUDIO_U8, 0.5 gives 128 + 62.5 = 190.5, so 190.
    // Silence is therefore 0 in signed formats and the midpoint in unsigned ones.
    const Case cases[] = {
        {AUDIO_S16LSB, 1.7f, {0xF8, 0x7F}},    // clamped: 32760
        {AUDIO_S16LSB, -1.7f, {0x08, 0x80}},   // -32760
        {AUDIO_S16LSB, 0.5f, {0xFC, 0x3F}},    // 16380
        {AUDIO_S16LSB, -0.00001f, {0, 0}},     // -0.33 truncates to 0
        {AUDIO_S16MSB, 1.0f, {0x7F, 0xF8}},
        {AUDIO_U16LSB, 0.0f, {0x00, 0x80}},    // 32768
        {AUDIO_U16LSB, -1.0f, {0x08, 0x00}},   // 8
        {AUDIO_U16MSB, 1.0f, {0xFF, 0xF8}},    // 65528
        {AUDIO_U8, -1.0f, {3}},
        {AUDIO_U8, 1.0f, {253}},
        {AUDIO_U8, 0.5f, {190}},               // 190.5 truncated
        {AUDIO_S8, 1.7f, {125}},
        {AUDIO_S8, -1.0f, {0x83}},             // -125
        // Not a number, from a damaged file: silence.
        {AUDIO_S16LSB, std::numeric_limits<float>::quiet_NaN(), {0, 0}},
        {AUDIO_U16LSB, std::numeric_limits<float>::quiet_NaN(), {0x00, 0x80}},
        {AUDIO_U8, std::numeric_limits<float>::quiet_NaN(), {128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.format << " " << c.value);
        open(c.format, 4);
        FakeSampleSource source(22050, FakeSampleSource::constant(8, c.value), true);
        play(&source);
        // The 0xAB fill makes a sample that was never written stand out.
        std::vector<uint8_t> stream(static_cast<size_t>(mixer->obtained.size), 0xAB);
        mixer->mix(stream.data(), static_cast<int>(stream.size()));
        // Steps by one output sample, one or two bytes, so both sides of every frame are compared.
        for (size_t i = 0; i < stream.size(); i += c.bytes.size())
            EXPECT_EQ(std::vector<uint8_t>(stream.begin() + long(i), stream.begin() + long(i + c.bytes.size())), c.bytes);
        mixer.reset();
    }
}

// A format or channel count the mix does not write gets the device's silence.
TEST_F(MixerTest, FillsOtherDeviceFormatsWithSilence) {
    struct Case {
        SDL_AudioFormat format;
        int channels;
    } cases[] = {{AUDIO_F32LSB, 2}, {AUDIO_S32LSB, 2}, {AUDIO_S16LSB, 1}, {AUDIO_S16LSB, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channels);
        SDL_AudioSpec spec = deviceSpec(c.format, 16, c.channels);
        // A value other than zero shows that the device's own silence byte is used and not a plain
        // clear.
        spec.silence = 0x11;
        mixer.reset(new Mixer(spec));
        EXPECT_FALSE(mixer->writesDeviceFormat());
        FakeSampleSource source(22050, FakeSampleSource::constant(8, 0.5f), true);
        // A channel is playing, so the silence comes from the unsupported format and not from a
        // lack of sound.
        play(&source);
        std::vector<uint8_t> stream(spec.size, 0xAB);
        mixer->mix(stream.data(), static_cast<int>(stream.size()));
        EXPECT_EQ(stream, std::vector<uint8_t>(spec.size, 0x11));
        mixer.reset();
    }
}

TEST_F(MixerTest, PansByTheTable) {
    struct Case {
        float pan;  // -1..1
        float left, right;
    };
    // Panning only lowers the far side: the left gain is 1 - pan and the right 1 + pan, each at
    // most 1. At -0.5 this gives 1 and 0.5, and in the centre both sides stay full. A pan of -3 is
    // held at -1.
    const Case cases[] = {{-1.0f, 1, 0}, {-0.5f, 1, 0.5f}, {0, 1, 1}, {0.5f, 0.5f, 1}, {1.0f, 0, 1}, {-3.0f, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pan);
        open();
        FakeSampleSource source(22050, FakeSampleSource::constant(8, 1.0f), true);
        const int id = play(&source);
        mixer->setChannelPan(id, c.pan, 0);
        const std::vector<float> out = mixFloats(4);
        for (int f = 0; f < 4; ++f) {
            EXPECT_FLOAT_EQ(out[2 * f], c.left);
            EXPECT_FLOAT_EQ(out[2 * f + 1], c.right);
        }
        mixer.reset();
    }
}

TEST_F(MixerTest, MasterGainsScaleMusicAndEffectsApart) {
    open();
    FakeSampleSource effect(22050, FakeSampleSource::constant(8, 0.5f), true);
    FakeSampleSource music(22050, FakeSampleSource::constant(8, 0.25f), true);
    play(&effect);
    mixer->startChannel(mixer->allocateChannel(&music, true));
    mixer->effectsVolume = 0.5f;
    mixer->musicVolume = 0.0f;
    // The effect gives 0.5 * 0.5 = 0.25 and the muted music adds nothing. With the music gain at 2
    // it adds 0.25 * 2 = 0.5, making 0.75, so a master gain may exceed 1, unlike a channel's
    // volume.
    EXPECT_FLOAT_EQ(mixFloats(1)[0], 0.25f);
    mixer->musicVolume = 2.0f;
    EXPECT_FLOAT_EQ(mixFloats(1)[0], 0.75f);
}

TEST_F(MixerTest, VolumeRampStepsEveryFrameAndEndsTheChannelAtZero) {
    open();
    FakeSampleSource source(22050, FakeSampleSource::constant(64, 1.0f), true);
    const int id = play(&source);
    // The extra nanosecond keeps rounding from turning four frames into three when the time is
    // converted to a frame count.
    mixer->setChannelVolume(id, 0.0f, 4.0 / 22050.0 + 1e-9);  // four frames
    const std::vector<float> out = mixFloats(8);
    // The volume steps before a frame is output, so the first frame is already at 0.75 and the
    // fourth is silent.
    const float expected[] = {0.75f, 0.5f, 0.25f, 0, 0, 0, 0, 0};
    for (int f = 0; f < 8; ++f) EXPECT_FLOAT_EQ(out[2 * f], expected[f]) << f;
    EXPECT_FALSE(mixer->isChannelPlaying(id));
    // Once the ramp has reached zero the channel can no longer be looked up by id and does not
    // count for its source, although the mixer still holds it.
    EXPECT_EQ(mixer->findChannel(id), nullptr);
    EXPECT_EQ(mixer->countChannels(&source), 0);
    EXPECT_EQ(mixer->getNumChannels(), 1);  // until the main thread collects it
    mixer->collectFinishedChannels();
    EXPECT_EQ(mixer->getNumChannels(), 0);
}

TEST_F(MixerTest, VolumeSetToZeroAtOnceOrRampedAboveOneKeepsTheChannel) {
    open();
    FakeSampleSource source(22050, FakeSampleSource::constant(64, 1.0f), true);
    const int atOnce = play(&source);
    const int toLow = play(&source);
    // Only a ramp down to zero ends a channel. Setting zero at once merely mutes it, so it can be
    // made audible again.
    mixer->setChannelVolume(atOnce, 0.0f, 0.0);
    mixer->setChannelVolume(toLow, 0.1f, 4.0 / 22050.0 + 1e-9);
    const std::vector<float> out = mixFloats(16);
    // Index 30 is the left side of frame 15, well after the four-frame ramp, and the muted channel
    // adds nothing to it.
    EXPECT_FLOAT_EQ(out[30], 0.1f);
    EXPECT_TRUE(mixer->isChannelPlaying(atOnce));
    EXPECT_TRUE(mixer->isChannelPlaying(toLow));
    // Volumes are held in thousandths, so 0.1 is stored as 100.
    EXPECT_FLOAT_EQ(mixer->findChannel(toLow)->volume, 100.0f);
}

// A channel's volume is held between silence and full, whatever it is given.
TEST_F(MixerTest, VolumeIsHeldBetweenSilenceAndFull) {
    struct Case {
        float volume;
        double seconds;
        float held;    // 0..1000
        float output;  // of a source of 0.5
    };
    const Case cases[] = {
        {2.0f, 0.0, 1000.0f, 0.5f},
        {-1.0f, 0.0, 0.0f, 0.0f},
        {1.0f, 0.0, 1000.0f, 0.5f},
        {0.5f, 0.0, 500.0f, 0.25f},
        {3.0f, 4.0 / 22050.0 + 1e-9, 1000.0f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.volume << " over " << c.seconds);
        open();
        FakeSampleSource source(22050, FakeSampleSource::constant(64, 0.5f), true);
        const int id = play(&source);
        mixer->setChannelVolume(id, c.volume, c.seconds);
        const std::vector<float> out = mixFloats(8);
        EXPECT_FLOAT_EQ(mixer->findChannel(id)->volume, c.held);
        // Index 14 is the left side of frame 7, by which time the four-frame ramp of the last case
        // is over. That ramp aims at 1000, not at 3000.
        EXPECT_FLOAT_EQ(out[14], c.output);
        mixer.reset();
    }
}

TEST_F(MixerTest, RampShorterThanASampleSetsAtOnceAndANegativeOneChangesNothing) {
    open();
    FakeSampleSource source(22050, FakeSampleSource::constant(8, 1.0f), true);
    const int id = play(&source);
    MixerChannel* channel = mixer->findChannel(id);
    // 0.00001 seconds is about 0.22 of a frame at 22050 Hz. That leaves no whole frame to ramp
    // over, so the pan takes its target, 500 thousandths, immediately.
    mixer->setChannelPan(id, 0.5f, 0.00001);
    EXPECT_FLOAT_EQ(channel->pan, 500.0f);
    EXPECT_EQ(channel->panRampLeft, 0);
    // A negative time gives a negative frame count, which mixing must not treat as a running ramp,
    // so the rate stays at 22050.
    mixer->setChannelFrequency(id, 11025.0f, -1.0);
    EXPECT_LT(channel->rateRampLeft, 0);
    mixFloats(4);
    EXPECT_FLOAT_EQ(channel->rate, 22050.0f);
}

TEST_F(MixerTest, RateSetsTheStepThroughTheBlock) {
    struct Case {
        float hz;
        float frames[4];  // the frame numbers played
    };
    // Each frame's value is its own number, so the output shows which frames were picked. At 11025
    // Hz the step is 0.5: positions 0, 0.5, 1 and 1.5 are truncated to 0, 0, 1, 1, with no
    // blending between frames. Zero and negative rates stay on the first frame and do not run
    // backwards.
    const Case cases[] = {
        {22050.0f, {0, 1, 2, 3}},
        {44100.0f, {0, 2, 4, 6}},
        {11025.0f, {0, 0, 1, 1}},
        {0.0f, {0, 0, 0, 0}},
        {-22050.0f, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hz);
        open();
        FakeSampleSource source(22050, FakeSampleSource::ramp(16), true);
        const int id = play(&source);
        mixer->setChannelFrequency(id, c.hz, 0);
        const std::vector<float> out = mixFloats(4);
        for (int f = 0; f < 4; ++f) EXPECT_FLOAT_EQ(out[2 * f], c.frames[f]);
        mixer.reset();
    }
}

TEST_F(MixerTest, ContinuesAcrossCallsAndEndsOrLoopsWithItsSource) {
    open();
    FakeSampleSource once(22050, FakeSampleSource::ramp(6), false);
    FakeSampleSource looping(22050, FakeSampleSource::ramp(6), true);
    const int a = play(&once);
    const int b = play(&looping);
    // Hard panning puts each channel on a side of its own, so one mix shows both without their
    // values adding up.
    mixer->setChannelPan(a, -1.0f, 0);  // once on the left
    mixer->setChannelPan(b, 1.0f, 0);   // looping on the right
    std::vector<float> first = mixFloats(4);
    // Both sources have six frames, so each reaches its end in the middle of this second mix: the
    // left falls silent after frame 5 and the right starts again from 0.
    std::vector<float> second = mixFloats(4);
    const float left[] = {0, 1, 2, 3, 4, 5, 0, 0};
    const float right[] = {0, 1, 2, 3, 4, 5, 0, 1};
    for (int f = 0; f < 8; ++f) {
        const std::vector<float>& out = f < 4 ? first : second;
        EXPECT_FLOAT_EQ(out[2 * (f % 4)], left[f]) << f;
        EXPECT_FLOAT_EQ(out[2 * (f % 4) + 1], right[f]) << f;
    }
    EXPECT_FALSE(mixer->isChannelPlaying(a));
    EXPECT_TRUE(mixer->isChannelPlaying(b));
}

TEST_F(MixerTest, AChannelNotStartedIsSilentAndKeepsItsCursor) {
    open();
    FakeSampleSource source(22050, FakeSampleSource::ramp(8), true);
    const int id = mixer->allocateChannel(&source, false);
    mixer->setChannelPosition(id, 0.5f);
    EXPECT_EQ(mixFloats(4), std::vector<float>(8, 0.0f));
    EXPECT_FALSE(mixer->isChannelPlaying(id));
    // Half of 8 frames is frame 4, at float index 8. The mix above must not have moved the cursor,
    // or the channel would not begin with 4.0 once started.
    EXPECT_EQ(mixer->findChannel(id)->playCursor, 8);
    mixer->startChannel(id);
    EXPECT_FLOAT_EQ(mixFloats(1)[0], 4.0f);
}

TEST_F(MixerTest, PositionIsAnEvenFloatIndexWithinTheBlock) {
    struct Case {
        float fraction;
        int cursor;
    };
    // The block has 20 floats. 0.55 points at float 11, which is rounded down to 10 so that the
    // cursor rests on a left sample. 1.0 gives 20, the end of the block, and values outside 0..1
    // are held to the ends.
    const Case cases[] = {{0.0f, 0}, {0.5f, 10}, {0.55f, 10}, {0.6f, 12}, {1.0f, 20}, {2.0f, 20}, {-1.0f, 0}};
    open();
    FakeSampleSource source(22050, FakeSampleSource::ramp(10), true);
    const int id = mixer->allocateChannel(&source, false);
    for (const Case& c : cases) {
        mixer->setChannelPosition(id, c.fraction);
        EXPECT_EQ(mixer->findChannel(id)->playCursor, c.cursor) << c.fraction;
    }
}

TEST_F(MixerTest, StealsTheOldestLiveChannelAtMaxPlaybacks) {
    open();
    FakeSampleSource source(22050, FakeSampleSource::constant(4, 0.1f), false, 2);
    // Channels count towards the source's limit of 2 from the moment they are allocated, so even
    // one that was never started can be stolen.
    const int a = mixer->allocateChannel(&source, false);  // never started
    const int b = mixer->allocateChannel(&source, false);
    EXPECT_EQ(mixer->countChannels(&source), 2);
    // The third allocation removes channel 0, the oldest, and still gets an id of its own, 2.
    const int c = mixer->allocateChannel(&source, false);
    EXPECT_EQ(std::vector<int>({a, b, c}), std::vector<int>({0, 1, 2}));
    EXPECT_EQ(mixer->findChannel(a), nullptr);
    EXPECT_NE(mixer->findChannel(b), nullptr);
    EXPECT_EQ(mixer->countChannels(&source), 2);

    // A finished channel does not count.
    mixer->startChannel(b);
    mixFloats(8);
    EXPECT_FALSE(mixer->isChannelPlaying(b));
    const int d = mixer->allocateChannel(&source, false);
    EXPECT_NE(mixer->findChannel(c), nullptr);
    EXPECT_NE(mixer->findChannel(d), nullptr);
    // The finished b, and c and d. Allocating does not clear away finished channels, whereas the
    // stolen one was removed at once.
    EXPECT_EQ(mixer->getNumChannels(), 3);
}

TEST_F(MixerTest, IdsAreNeverReusedAndUnknownIdsDoNothing) {
    open();
    FakeSampleSource source(22050, FakeSampleSource::constant(4, 0.1f), true);
    const int a = play(&source);
    mixer->stopChannel(a);
    EXPECT_EQ(mixer->getNumChannels(), 0);
    // The id goes up although the list is empty again, so an old id held by a caller cannot reach
    // a newer channel.
    EXPECT_EQ(play(&source), a + 1);
    // One id that is negative, one that was in use and one never given out.
    for (int id : {-1, a, 99}) {
        mixer->startChannel(id);
        mixer->stopChannel(id);
        mixer->setChannelVolume(id, 0.5f, 0);
        mixer->setChannelPosition(id, 0.5f);
        EXPECT_FALSE(mixer->isChannelPlaying(id));
        EXPECT_EQ(mixer->findChannel(id), nullptr);
    }
    EXPECT_EQ(mixer->getNumChannels(), 1);
}

TEST_F(MixerTest, StopSampleSourceDeletesItsChannelsAndTheFinishedOnes) {
    open();
    FakeSampleSource one(22050, FakeSampleSource::constant(2, 0.1f), false);
    FakeSampleSource two(22050, FakeSampleSource::constant(64, 0.1f), true);
    play(&one);
    play(&one);
    const int kept = play(&two);
    const int finished = play(&two);
    // A ramp of one frame to zero, so this channel finishes in the mix below although its source
    // loops.
    mixer->setChannelVolume(finished, 0, 1.0 / 22050 + 1e-9);
    mixFloats(4);
    // Three of the four have finished by now: both channels of the short source and the one ramped
    // to zero.
    EXPECT_EQ(mixer->getNumChannels(), 4);
    mixer->stopSampleSource(&one);
    // The finished channel of the other source goes too, because stopping a source also clears
    // away whatever has ended.
    EXPECT_EQ(mixer->getNumChannels(), 1);
    EXPECT_TRUE(mixer->isChannelPlaying(kept));
}

TEST_F(MixerTest, AnEmptyBlockEndsItsChannel) {
    open();
    // The source is marked as looping, so a mixer that only asked it for more would never get past
    // the empty block. The channel has to end instead.
    FakeSampleSource empty(22050, {}, true);
    const int id = play(&empty);
    EXPECT_EQ(mixFloats(4), std::vector<float>(8, 0.0f));
    EXPECT_FALSE(mixer->isChannelPlaying(id));
}

// A device may hand a stream longer than the buffer it was opened with: the
// whole stream is mixed, a buffer at a time, and nothing past it is written.
TEST_F(MixerTest, AStreamLongerThanTheBufferIsMixedWhole) {
    open(AUDIO_S16LSB, 4);
    FakeSampleSource source(22050, FakeSampleSource::constant(4, 0.1f), true);
    play(&source);
    // 16 frames of 16-bit stereo, four times the buffer, and a guard after them.
    std::vector<uint8_t> stream(64 + 8, 0x55);
    mixer->mix(stream.data(), 64);
    int16_t first[2];
    memcpy(first, stream.data(), sizeof first);
    // The first sample must be neither the fill pattern nor silence. Since the source is constant,
    // every later frame can then be compared with the first.
    EXPECT_NE(first[0], 0x5555);
    EXPECT_NE(first[0], 0);
    for (int frame = 1; frame < 16; ++frame) {
        int16_t pair[2];
        memcpy(pair, stream.data() + 4 * frame, sizeof pair);
        EXPECT_EQ(pair[0], first[0]) << frame;
        EXPECT_EQ(pair[1], first[1]) << frame;
    }
    for (int i = 64; i < 72; ++i) EXPECT_EQ(stream[static_cast<size_t>(i)], 0x55) << i;
}

TEST_F(MixerTest, FatalErrors) {
    open(AUDIO_S16LSB, 4);
    EXPECT_FATAL(mixer->allocateChannel(nullptr, false), "pSampleSource!=NULL");
    FakeSampleSource source(22050, FakeSampleSource::constant(4, 0.1f), true);
    const int id = play(&source);
    // setChannelPosition gives only even cursors, so the test sets an odd one by hand. From there
    // left and right would be swapped, and mixing stops with a fatal error instead.
    mixer->findChannel(id)->playCursor = 1;
    EXPECT_FATAL(mixFloats(1), "playCursor%2==0");
}

}  // namespace
