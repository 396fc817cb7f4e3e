/*
 * Plays a short generated OGG through Sound and SoundChannel and checks what reaches the mixer:
 * how many channels exist and with which rate, pan and started flag. The fixture gives each test a
 * fresh AudioEngine with hit.ogg already written, because a Sound may load its file as soon as it
 * is constructed. Tests move time by hand, through AudioEngine::now for the clock and mixFrames()
 * for playback. A channel that has run out stays listed until collectFinishedChannels(), so
 * playback tests mix first, then collect, then count.
 */
#include "engine/audio/Sound.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/Mixer.h"
#include "engine/audio/MixerChannel.h"
#include "engine/audio/MixerOGGstatic.h"
#include "engine/audio/OqaAudio.h"
#include "engine/audio/SoundChannel.h"
#include "engine/core/MemoryCounters.h"
#include "engine/core/TimeKeeper.h"
#include "engine/core/math/Vector.h"
#include "engine/gfx/OqaGraphics.h"
#include "support/AudioEngine.h"
#include "support/ExpectFatal.h"
#include "support/OggFixtures.h"
#include "platform/ProgramRandom.h"

namespace {

class SoundTest : public testing::Test {
protected:
    AudioEngine audio;

    void SetUp() override {
        // At 11025 Hz the 3000 frames last about 0.27 s, so the sound is still running when a test
        // plays it again 30 ms later.
        audio.writeFile("hit.ogg", encodeOgg(1, 11025, sineFrames(1, 11025, 3000, 440.0, 0.5)));
    }
    // The mixer's channels, oldest first.
    std::vector<MixerChannel*> channels() const {
        std::vector<MixerChannel*> all;
        // The pointers are borrowed from the mixer's list: one taken before a play, unload or
        // collect may dangle afterwards.
        for (BasicLink* link = audio.mixer()->firstChild; link; link = link->next)
            all.push_back(static_cast<MixerChannel*>(link));
        return all;
    }
};

TEST_F(SoundTest, LoadsAtOnceAndCountsItsBytes) {
    // The byte counter is global, so the test compares against its earlier value rather than
    // against 0.
    const int before = soundBytes;
    Sound sound(L"hit.ogg", 0, 2);
    ASSERT_NE(sound.source, nullptr);
    EXPECT_EQ(sound.source->rate, 11025);
    EXPECT_EQ(sound.source->maxPlaybacks, 2);
    EXPECT_GT(sound.byteSize, 0);
    EXPECT_EQ(soundBytes, before + sound.byteSize);
    sound.unload();
    EXPECT_EQ(sound.source, nullptr);
    EXPECT_EQ(soundBytes, before);
    EXPECT_NE(sound.getSampleSource(), nullptr);  // loads again on use
}

TEST_F(SoundTest, DelayedLoadingOnlyChecksTheFile) {
    // Has to be set before the Sound is constructed, since the constructor decides whether to load
    // at once.
    audio.engine.bEnableDelayedLoad = true;
    Sound sound(L"hit.ogg", 0, 1);
    EXPECT_EQ(sound.source, nullptr);
    sound.play();
    EXPECT_NE(sound.source, nullptr);
    EXPECT_EQ(channels().size(), 1u);
}

TEST_F(SoundTest, MinimumIntervalRefusesAPlayWithoutTakingAChannel) {
    Sound sound(L"hit.ogg", 0, 1);
    sound.minInterval = 0.025;
    AudioEngine::now += 1.0;
    sound.play();
    ASSERT_EQ(channels().size(), 1u);
    MixerChannel* first = channels()[0];
    EXPECT_TRUE(first->started);
    EXPECT_DOUBLE_EQ(sound.lastStartTime, audio.timeKeeper->getTime());

    // 10 ms later: refused; the playing channel is not stolen.
    AudioEngine::now += 0.010;
    sound.play();
    ASSERT_EQ(channels().size(), 1u);
    EXPECT_EQ(channels()[0], first);

    // After the interval: plays, and with maxPlaybacks 1 cuts off the first.
    AudioEngine::now += 0.020;
    sound.play();
    ASSERT_EQ(channels().size(), 1u);
    // The id tells the new channel from the old one even if both had the same address.
    EXPECT_EQ(channels()[0]->id, 1);
}

TEST_F(SoundTest, HandleThatIsNeverStartedLeavesNoChannel) {
    Sound sound(L"hit.ogg", 0, 4);
    {
        // Constructing the handle already takes a mixer channel; the destructor gives it back if
        // start() was never called.
        SoundChannel channel(&sound);
        EXPECT_GE(channel.channelId, 0);
        EXPECT_FALSE(channel.isPlaying());
        EXPECT_EQ(channels().size(), 1u);
    }
    EXPECT_EQ(channels().size(), 0u);
    {
        SoundChannel channel(&sound);
        channel.start();
        EXPECT_TRUE(channel.isPlaying());
    }
    EXPECT_EQ(channels().size(), 1u);  // a started channel plays on
}

TEST_F(SoundTest, FrequencyIsAFactorUpTo100AndHzAbove) {
    struct Case {
        float rate;
        float hz;
    };
    // With a file rate of 11025 Hz, 0.5 gives 5512.5 and 100 is still a factor, giving 1102500.
    // 44100 is taken as Hz unchanged, and a negative rate ends at 0.
    const Case cases[] = {{1.0f, 11025.0f}, {0.5f, 5512.5f}, {100.0f, 1102500.0f}, {44100.0f, 44100.0f}, {-2.0f, 0.0f}};
    Sound sound(L"hit.ogg", 0, 8);
    for (const Case& c : cases) {
        SoundChannel channel(&sound);
        channel.setFrequency(c.rate, 0);
        EXPECT_FLOAT_EQ(audio.mixer()->findChannel(channel.channelId)->rate, c.hz) << c.rate;
    }
}

TEST_F(SoundTest, SemitonesRaiseTheRateByRepeatedSteps) {
    struct Case {
        int n;
        float factor;
        float tolerance;
    };
    // Twelve steps of 1.0595 multiply to 2.000836, not to an exact octave; the tolerance of 1e-5
    // would reject 2.0.
    const Case cases[] = {{0, 1.0f, 0}, {1, 1.0595f, 0}, {12, 2.000836f, 1e-5f}, {-12, 0.4998f, 1e-4f}};
    for (const Case& c : cases) EXPECT_NEAR(Sound::semitoneFactor(c.n), c.factor, c.tolerance) << c.n;

    Sound sound(L"hit.ogg", 0, 1);
    sound.playSemitones(-12);
    ASSERT_EQ(channels().size(), 1u);
    EXPECT_NEAR(channels()[0]->rate, 11025.0f * 0.4998f, 1.0f);
    EXPECT_TRUE(channels()[0]->started);
}

TEST_F(SoundTest, PlayDrawsItsRateBetweenThePitchLimits) {
    Sound sound(L"hit.ogg", 0, 1);
    sound.pitchMin = -0.5f;
    sound.pitchMax = 0.5f;
    // Seeded directly before play(), so that the pitch is the first number drawn.
    programRandomState = 0;
    // The first draw of x := 214013 x + 2531011 from 0 is 38 / 65536.
    sound.play();
    // Draw times range width, plus pitchMin, plus 1: 0.00058 - 0.5 + 1 = 0.50058, about 5518.9 Hz.
    EXPECT_FLOAT_EQ(channels()[0]->rate, 11025.0f * (1.0f * (38.0f / 65536.0f) - 0.5f + 1.0f));
}

TEST_F(SoundTest, PanFollowsTheScreenX) {
    OqaGraphics graphics{OqaGraphics::NoDeviceTag{}};
    graphics.logicalWidth = 800;
    audio.engine.pGraphics = &graphics;
    struct Case {
        float x;
        float pan;
    };
    // X counts from the screen centre and half the width, 400, is full pan: -200 / 400 * 1000 =
    // -500. 900 would give 2250 and is clamped to 1000.
    const Case cases[] = {{-400, -1000}, {-200, -500}, {0, 0}, {400, 1000}, {900, 1000}, {-1000, -1000}};
    Sound sound(L"hit.ogg", 0, 8);
    for (const Case& c : cases) {
        SoundChannel channel(&sound);
        channel.setPanFromScreenX(Vector(c.x, 50));
        EXPECT_FLOAT_EQ(audio.mixer()->findChannel(channel.channelId)->pan, c.pan) << c.x;
    }
    sound.playPanned(Vector(-400, 0));
    EXPECT_FLOAT_EQ(channels().back()->pan, -1000.0f);
    // The engine outlives the local graphics object, so the pointer has to go before the test body
    // ends.
    audio.engine.pGraphics = nullptr;
}

TEST_F(SoundTest, LoopingSoundPlaysUntilReleased) {
    Sound sound(L"hit.ogg", Sound::FLAG_LOOP, 1);
    sound.play();
    // 8000 device frames at 22050 Hz use up 4000 file frames, so playback has wrapped around once.
    audio.mixFrames(8000);  // more than the 3000 frames of the file
    audio.audio->collectFinishedChannels();
    EXPECT_EQ(audio.mixer()->countChannels(sound.getSampleSource()), 1);
    sound.onLowMemory();  // a channel plays it: kept
    EXPECT_NE(sound.source, nullptr);
    // Unlike onLowMemory(), unload() also removes the channels that are playing the sound.
    sound.unload();
    EXPECT_EQ(audio.mixer()->getNumChannels(), 0);
}

TEST_F(SoundTest, OneShotEndsAndIsCollected) {
    Sound sound(L"hit.ogg", 0, 1);
    sound.play();
    // 3000 frames at 11025 Hz last 6000 frames of the 22050 Hz device.
    const std::vector<short> out = audio.mixFrames(8192);
    // Two samples per frame, so index 2 * f is the first sample of frame f.
    EXPECT_NE(out[2 * 5900], 0);
    for (int f = 6000; f < 8192; ++f) ASSERT_EQ(out[2 * f], 0) << f;
    EXPECT_EQ(audio.audio->getNumChannels(), 1);
    audio.audio->collectFinishedChannels();
    EXPECT_EQ(audio.audio->getNumChannels(), 0);
    // Frees the source only because the channel has been collected; a channel still using it would
    // keep it loaded.
    sound.onLowMemory();
    EXPECT_EQ(sound.source, nullptr);
}

TEST_F(SoundTest, PresentationLossReleasesTheSound) {
    Sound sound(L"hit.ogg", Sound::FLAG_LOOP, 1);
    sound.play();
    audio.engine.changeOQAmode(MODE_RELEASED);  // every live object is told, the decoder deleted on the way
    EXPECT_EQ(sound.source, nullptr);
    EXPECT_EQ(audio.mixer()->getNumChannels(), 0);
    audio.engine.changeOQAmode(MODE_OK);
    sound.play();
    EXPECT_EQ(audio.mixer()->getNumChannels(), 1);
}

TEST_F(SoundTest, AHandleNeedsASound) { EXPECT_FATAL(SoundChannel(nullptr), "pSound!=NULL"); }

}  // namespace
