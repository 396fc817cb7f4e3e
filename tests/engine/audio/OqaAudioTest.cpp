/*
 * Checks how the audio service behaves with a working device, with sound muted by the
 * configuration and with a device that fails to open. The tests build an AudioEngine from
 * configuration text, write an Ogg file into it where they play something, then call the service
 * through audio.audio and read the outcome from the mixer, the log and the configuration. Without
 * a device the mixer is null, and the same calls must leave no channel behind. Sounds, streams and
 * channels are declared after the engine, so they are destroyed before the service they use.
 */
#include "engine/audio/OqaAudio.h"

#include <gtest/gtest.h>

#include "engine/audio/Mixer.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundChannel.h"
#include "engine/audio/SoundStream.h"
#include "engine/core/io/MemoryIniFile.h"
#include "support/AudioEngine.h"
#include "support/OggFixtures.h"
#include "support/ScopedEnv.h"

namespace {

TEST(OqaAudio, FreshConfigurationGetsItsDefaultsAndTheMixerTheObtainedSpec) {
    AudioEngine audio;
    EXPECT_EQ(audio.config->getString(L"OqaAudio", L"bNoAudio"), L"No");
    EXPECT_EQ(audio.config->getInt(L"OqaAudio", L"frequency"), 22050);
    EXPECT_DOUBLE_EQ(audio.config->getDouble(L"OqaAudio", L"mixBufferDuration"), 0.1);
    ASSERT_NE(audio.mixer(), nullptr);
    EXPECT_EQ(audio.mixer()->obtained.freq, 22050);
    // A tenth of a second at 22050 Hz is 2205 frames, which becomes 2048; the mix buffer below
    // holds two samples per frame, hence 4096.
    EXPECT_EQ(audio.mixer()->obtained.samples, 2048);
    const std::string log = audio.logText();
    EXPECT_NE(log.find("OqaAudio(): Obtained audio spec:"), std::string::npos);
    EXPECT_NE(log.find("Mixer(): Allocating mix buffer: 4096 samples"), std::string::npos);
    EXPECT_NE(log.find("dumpInfo(): \tformat: AUDIO_S16LSB"), std::string::npos);
}

// A tenth of a second with the low byte cleared, then down to a power of two.
TEST(OqaAudio, BufferSamplesAreAPowerOfTwo) {
    // At 44100 the tenth is 4410, then 4352 with the low byte cleared, then 4096; at 8000 it is
    // 800, then 768, then 512. At a rate of 1 nothing is left and the result is 0, not some
    // smallest size.
    const std::pair<int, int> cases[] = {{8000, 512},   {11025, 1024}, {22050, 2048}, {32000, 2048},
                                         {44100, 4096}, {48000, 4096}, {1, 0}};
    for (const auto& [rate, samples] : cases) EXPECT_EQ(OqaAudio::calcBufferSamples(0.1, rate), samples) << rate;
}

TEST(OqaAudio, MutedServiceOpensNothingAndEveryCallDoesNothing) {
    AudioEngine audio("[OqaAudio]\nbNoAudio=Yes\n");
    audio.writeFile("music.ogg", encodeOgg(1, 22050, sineFrames(1, 22050, 2000, 440.0, 0.5)));
    EXPECT_EQ(audio.mixer(), nullptr);
    const std::string log = audio.logText();
    const size_t muted = log.find("OqaAudio(): Sound has been muted.");
    ASSERT_NE(muted, std::string::npos);
    // Searching from the muted line on proves the order: the service still finishes starting after
    // it has turned the sound off.
    EXPECT_NE(log.find("OqaAudio(): Started.", muted), std::string::npos);
    EXPECT_EQ(audio.config->getInt(L"OqaAudio", L"frequency"), 22050);

    Sound sound(L"music.ogg", 0, 1);
    SoundStream stream(L"music.ogg", 0);
    EXPECT_EQ(sound.source, nullptr);
    EXPECT_EQ(stream.source, nullptr);
    // The file exists, so the empty buffer shows that a muted service keeps no music in memory.
    EXPECT_EQ(stream.memoryFile.bytes.length, 0);
    sound.play();
    SoundChannel channel(&sound);
    channel.start();
    EXPECT_FALSE(channel.isPlaying());
    audio.audio->playMusic(&stream);
    // The service notes the current music even while muted, but no channel is made for it.
    EXPECT_EQ(audio.audio->pMusic, &stream);
    EXPECT_FALSE(stream.isPlaying());
    audio.audio->stopAll();
    EXPECT_EQ(audio.audio->pMusic, &stream);  // stop all does nothing with audio off
    audio.audio->setMusicVolume(0.5f);
    audio.audio->collectFinishedChannels();
    EXPECT_EQ(audio.audio->getNumChannels(), 0);
}

// A device that cannot be opened (no sound card) leaves the game silent, as
// if muted, instead of stopping it; the setting stays for the next start.
TEST(OqaAudio, DeviceThatCannotOpenStartsSilentAndEveryCallIsSafe) {
    struct Case {
        const char* driver;
        const char* diskFile;
    };
    const Case cases[] = {
        {"disk", "/nonexistent-folder/no/out.raw"},  // the audio starts, the device does not open
        {"no-such-driver", ""},                      // the audio itself does not start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        // The variables must be set before the engine is built, since SDL looks up the driver name
        // when its audio starts; declared first, they also outlive the engine.
        ScopedEnv driver("SDL_AUDIODRIVER", c.driver);
        ScopedEnv file("SDL_DISKAUDIOFILE", c.diskFile);
        AudioEngine audio("", false);
        audio.writeFile("a.ogg", encodeOgg(1, 22050, sineFrames(1, 22050, 2000, 440.0, 0.5)));
        EXPECT_EQ(audio.mixer(), nullptr);
        EXPECT_TRUE(audio.audio->bNoAudio);
        EXPECT_EQ(getAudioMixer(), nullptr);
        const std::string log = audio.logText();
        const size_t noDevice = log.find("OqaAudio(): No audio device (");
        ASSERT_NE(noDevice, std::string::npos) << log;
        EXPECT_NE(log.find("); sound is off.", noDevice), std::string::npos) << log;
        EXPECT_NE(log.find("OqaAudio(): Started.", noDevice), std::string::npos) << log;
        EXPECT_EQ(log.find("Sound has been muted."), std::string::npos) << log;
        EXPECT_EQ(audio.config->getString(L"OqaAudio", L"bNoAudio"), L"No");

        Sound sound(L"a.ogg", Sound::FLAG_LOOP, 2);
        SoundStream stream(L"a.ogg", 0);
        EXPECT_EQ(sound.source, nullptr);
        sound.play();
        SoundChannel channel(&sound);
        channel.start();
        channel.setVolume(0.5f, 0.1);
        EXPECT_FALSE(channel.isPlaying());
        audio.audio->playMusic(&stream);
        audio.audio->fadeMusic(0.5f, 1.0);
        EXPECT_FALSE(stream.isPlaying());
        audio.audio->setMusicVolume(0.5f);
        audio.audio->setEffectsVolume(0.5f);
        audio.audio->onOQAmodeChange(3, 2);
        audio.audio->onOQAmodeChange(2, 3);
        audio.audio->collectFinishedChannels();
        audio.audio->stopAll();
        audio.audio->stopMusic();
        EXPECT_EQ(audio.audio->getNumChannels(), 0);
    }
}

TEST(OqaAudio, VolumesReachTheMixerAndStopAllDeletesEveryChannel) {
    AudioEngine audio;
    audio.writeFile("a.ogg", encodeOgg(1, 22050, sineFrames(1, 22050, 2000, 440.0, 0.5)));
    audio.writeFile("music.ogg", encodeOgg(1, 22050, sineFrames(1, 22050, 2000, 440.0, 0.5)));
    audio.audio->setMusicVolume(0.25f);
    audio.audio->setEffectsVolume(1.5f);
    EXPECT_FLOAT_EQ(audio.mixer()->musicVolume.load(), 0.25f);
    // A volume above 1 reaches the mixer unclamped.
    EXPECT_FLOAT_EQ(audio.mixer()->effectsVolume.load(), 1.5f);

    Sound sound(L"a.ogg", Sound::FLAG_LOOP, 4);
    SoundStream music(L"music.ogg", 0);
    sound.play();
    sound.play();
    audio.audio->playMusic(&music);
    // Two plays of one looping sound take a channel each, and the music takes the third.
    EXPECT_EQ(audio.audio->getNumChannels(), 3);
    audio.audio->stopAll();
    EXPECT_EQ(audio.audio->getNumChannels(), 0);
    // With a device open, stopAll also forgets the current music, unlike in the muted test.
    EXPECT_EQ(audio.audio->pMusic, nullptr);
    EXPECT_FALSE(music.isPlaying());
}

TEST(OqaAudio, ModeStepsPauseAndResumeTheDeviceKeepingEveryChannel) {
    AudioEngine audio("", false);
    audio.writeFile("a.ogg", encodeOgg(1, 22050, sineFrames(1, 22050, 2000, 440.0, 0.5)));
    // 2000 frames last about 0.09 seconds, so the sound has to loop to be still there at the final
    // count.
    Sound sound(L"a.ogg", Sound::FLAG_LOOP, 1);
    sound.play();
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PLAYING);
    audio.audio->onOQAmodeChange(3, 2);
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PAUSED);
    // Steps between 2 and 1 leave the device paused; it runs again on reaching 3.
    audio.audio->onOQAmodeChange(2, 1);
    audio.audio->onOQAmodeChange(1, 2);
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PAUSED);
    audio.audio->onOQAmodeChange(2, 3);
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PLAYING);
    EXPECT_EQ(audio.mixer()->countChannels(sound.getSampleSource()), 1);
}

}  // namespace
