/*
 * Follows a music stream from loading its bytes, through a mixer channel, to its end, release or
 * deletion. A SoundStream keeps the file in memoryFile, decodes it through source and remembers
 * its channel by channelId; the tests move time on with mixFrames, so a fade or an ending is
 * reached after a known number of frames. Calling play() on the stream leaves the service's
 * current music alone, while playMusic also records the stream in pMusic. Mode changes go through
 * the engine, and the streams give up their data and come back with them.
 */
#include "engine/audio/SoundStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/MixerChannel.h"
#include "engine/audio/MixerOGGstream.h"
#include "engine/audio/OqaAudio.h"
#include "engine/core/MemoryCounters.h"
#include "support/AudioEngine.h"
#include "support/OggFixtures.h"

namespace {

// Two seconds of music at 22050 Hz, the rate of the device.
class SoundStreamTest : public testing::Test {
protected:
    AudioEngine audio;

    void SetUp() override {
        audio.writeFile("music.ogg", encodeOgg(2, 22050, sineFrames(2, 22050, 44100, 220.0, 0.5)));
    }
    // The channel is looked up by id on each call because mixing or playing again can end or
    // replace it; call this once isPlaying() has been confirmed.
    MixerChannel* channelOf(const SoundStream& stream) const { return audio.mixer()->findChannel(stream.channelId); }
};

TEST_F(SoundStreamTest, PlaysFromAPositionAndCountsItsBytes) {
    const int before = streamBytes;
    SoundStream stream(L"music.ogg", 0);
    ASSERT_NE(stream.source, nullptr);
    EXPECT_EQ(streamBytes, before + stream.memoryFile.bytes.length);
    stream.play(0.5f);
    ASSERT_TRUE(stream.isPlaying());
    EXPECT_TRUE(channelOf(stream)->isMusic);
    // play() decodes a first block at once, so the position is past 0.5 before mixFrames is
    // called.
    EXPECT_GT(stream.source->getPosition(), 0.5f);
    // Playing again while audible does not restart it.
    const int id = stream.channelId;
    stream.play(0.0f);
    EXPECT_EQ(stream.channelId, id);
    stream.unload();
    EXPECT_EQ(streamBytes, before);
    EXPECT_EQ(stream.memoryFile.bytes.length, 0);
}

TEST_F(SoundStreamTest, EndsWithoutLoopAndPlaysOnWithLoop) {
    SoundStream once(L"music.ogg", 0);
    SoundStream looping(L"music.ogg", SoundStream::FLAG_LOOP);
    once.play(0.0f);
    looping.play(0.0f);
    // Three seconds outlast the two of music: the stream without the loop flag ends, the other
    // starts over.
    audio.mixFrames(3 * 22050);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_TRUE(looping.isPlaying());
}

// Music whose bytes do not decode says so each time it is played, and
// nothing is heard.
TEST_F(SoundStreamTest, MusicThatCannotBeDecodedIsReportedAndSilent) {
    audio.writeFile("broken.ogg", std::string(5000, 'x'));
    SoundStream stream(L"broken.ogg", SoundStream::FLAG_LOOP);
    ASSERT_NE(stream.source, nullptr);
    EXPECT_TRUE(stream.source->bError);
    stream.play(0.0f);
    EXPECT_NE(audio.logText().find("broken.ogg: the music cannot be decoded."), std::string::npos)
        << audio.logText();
    const std::vector<short> heard = audio.mixFrames(22050 / 10);
    EXPECT_EQ(heard, std::vector<short>(heard.size(), 0));
    // The channel ends despite the loop flag, so a broken file does not hold a channel for ever.
    EXPECT_FALSE(stream.isPlaying());
}

TEST_F(SoundStreamTest, FadeToZeroEndsTheChannel) {
    SoundStream stream(L"music.ogg", SoundStream::FLAG_LOOP);
    stream.play(0.0f);
    stream.setVolume(0.0f, 0.5);
    // The flag is set when the fade is asked for, not when it ends: the channel plays on at 0.25
    // seconds and is gone by 0.75.
    EXPECT_TRUE(stream.silenced);
    audio.mixFrames(22050 / 4);
    EXPECT_TRUE(stream.isPlaying());
    audio.mixFrames(22050 / 2);
    EXPECT_FALSE(stream.isPlaying());
}

TEST_F(SoundStreamTest, CurrentMusicRule) {
    SoundStream stream(L"music.ogg", SoundStream::FLAG_LOOP);
    OqaAudio* service = audio.audio;
    service->playMusic(&stream);
    EXPECT_EQ(service->pMusic, &stream);
    const int first = stream.channelId;

    // The current music again: nothing, even after its channel is gone.
    service->playMusic(&stream);
    EXPECT_EQ(stream.channelId, first);

    // A fade to 0 leaves no music current...
    service->fadeMusic(0.0f, 1.0);
    EXPECT_EQ(service->pMusic, nullptr);
    // This is half of the one-second fade, so the channel is still there to be replaced.
    audio.mixFrames(22050 / 2);
    ASSERT_TRUE(stream.isPlaying());

    // ...and playing it while it fades brings it back at full volume.
    service->playMusic(&stream);
    EXPECT_EQ(service->pMusic, &stream);
    ASSERT_TRUE(stream.isPlaying());
    EXPECT_NE(stream.channelId, first);
    EXPECT_FLOAT_EQ(channelOf(stream)->volume, 1000.0f);
    EXPECT_EQ(channelOf(stream)->volumeRampLeft, 0);
    // Two seconds go past the point where the old fade would have ended the channel, which shows
    // that the new channel did not inherit it.
    audio.mixFrames(2 * 22050);
    EXPECT_TRUE(stream.isPlaying());
    EXPECT_EQ(audio.mixer()->countChannels(stream.source), 1);

    // Another stream stops this one.
    SoundStream other(L"music.ogg", 0);
    service->playMusic(&other);
    EXPECT_FALSE(stream.isPlaying());
    EXPECT_TRUE(other.isPlaying());
    service->stopMusic();
    EXPECT_FALSE(other.isPlaying());
    EXPECT_EQ(service->pMusic, nullptr);
}

TEST_F(SoundStreamTest, ResumesWhereItWasAfterThePresentationComesBack) {
    SoundStream stream(L"music.ogg", 0);
    SoundStream quiet(L"music.ogg", 0);
    audio.audio->playMusic(&stream);
    quiet.play(0.0f);
    quiet.setVolume(0.0f, 0.0);
    audio.mixFrames(22050 / 2);
    const float position = stream.source->getPosition();
    EXPECT_GT(position, 0.2f);

    audio.engine.changeOQAmode(MODE_INACTIVE);
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PAUSED);
    EXPECT_TRUE(stream.isPlaying());
    // Release frees the source and the bytes, so the position has to be kept in the stream itself
    // for the later resume; the channel goes too.
    audio.engine.changeOQAmode(MODE_RELEASED);
    EXPECT_EQ(stream.source, nullptr);
    EXPECT_EQ(stream.memoryFile.bytes.length, 0);
    EXPECT_FLOAT_EQ(stream.resumePosition, position);
    EXPECT_EQ(quiet.resumePosition, 0.0f);  // silenced: not resumed
    EXPECT_EQ(audio.mixer()->getNumChannels(), 0);

    audio.engine.changeOQAmode(MODE_OK);  // 1 -> 2 -> 3
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PLAYING);
    // The device runs again here, and pausing it keeps its callback from moving the position while
    // the checks read it.
    SDL_PauseAudio(1);
    ASSERT_TRUE(stream.isPlaying());
    EXPECT_FALSE(quiet.isPlaying());
    EXPECT_EQ(stream.resumePosition, 0.0f);
    // The first block was decoded from where it was.
    EXPECT_GE(stream.source->getPosition(), position - 0.001f);
    EXPECT_LT(stream.source->getPosition(), position + 0.1f);
}

TEST_F(SoundStreamTest, LowMemoryReleasesOnlyASilentStream) {
    SoundStream playing(L"music.ogg", 0);
    SoundStream idle(L"music.ogg", 0);
    playing.play(0.0f);
    playing.onLowMemory();
    idle.onLowMemory();
    EXPECT_NE(playing.source, nullptr);
    EXPECT_EQ(idle.source, nullptr);
    EXPECT_EQ(idle.memoryFile.bytes.length, 0);
    idle.play(0.0f);  // loads again
    EXPECT_TRUE(idle.isPlaying());
}

TEST_F(SoundStreamTest, DeletingTheCurrentMusicLeavesNoneCurrent) {
    auto* stream = new SoundStream(L"music.ogg", 0);
    audio.audio->playMusic(stream);
    // The service does not own the stream, so deletion must clear pMusic and remove the channel,
    // or the service and the mixer would be left with pointers to freed memory.
    delete stream;
    EXPECT_EQ(audio.audio->pMusic, nullptr);
    EXPECT_EQ(audio.mixer()->getNumChannels(), 0);
}

}  // namespace
