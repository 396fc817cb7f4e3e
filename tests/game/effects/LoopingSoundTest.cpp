// The continuous-sound handle against the game's mixer, with no device
// draining it: where it plays, the hand-over fade, fade-ins, the fade when its
// owner goes, release, stop, and the pan by world position.
#include "game/effects/LoopingSound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <memory>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/MixerChannel.h"
#include "engine/audio/MixerOGG.h"
#include "engine/audio/OqaAudio.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundChannel.h"
#include "engine/net/NetRole.h"
#include "game/controller/GameController.h"
#include "game/framework/PlayField.h"
#include "support/GameRig.h"

namespace {

Mixer* loopMixer() { return getAudioMixer(); }

MixerChannel* loopChannel(const LoopingSound& loop) {
    return loop.pChannel ? loopMixer()->findChannel(loop.pChannel->channelId) : nullptr;
}

// Output frames of a ramp of that many seconds.
int loopRampFrames(double seconds) { return static_cast<int>(seconds * loopMixer()->obtained.freq); }

class LoopingSoundTest : public testing::Test {
protected:
    GameRig rig;
    Sound* hum = nullptr;
    Sound* pluck = nullptr;
    std::unique_ptr<Sound> loopedHum;

    void SetUp() override {
        // A looping copy of the rig's tone, and the tone as a one-shot.
        rig.addSound(L"hum.ogg");
        loopedHum = std::make_unique<Sound>(L"hum.ogg", Sound::FLAG_LOOP, 4);
        hum = loopedHum.get();
        pluck = rig.addSound(L"pluck.ogg");
    }
};

}  // namespace

// Nothing on the server or the muted second client (a held channel plays
// on); a client or no role plays. bExecutesOnServer is as it was after.
TEST_F(LoopingSoundTest, PlaysOnlyWhereTheGameIsPresented) {
    struct Case {
        const char* who;
        std::function<void(const std::function<void()>&)> as;
        bool bPlays;
    };
    const Case cases[] = {
        {"server", [&](const std::function<void()>& fn) { rig.onServer(fn); }, false},
        {"muted client",
         [&](const std::function<void()>& fn) {
             rig.client->bSecondaryClient = true;
             rig.onClient(fn);
             rig.client->bSecondaryClient = false;
         },
         false},
        {"client", [&](const std::function<void()>& fn) { rig.onClient(fn); }, true},
        {"no role", [&](const std::function<void()>& fn) { fn(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        LoopingSound loop;
        // A sound held from before.
        rig.onClient([&] { loop.play(pluck, Vector(), 1.0f, 1.0f, 0.0); });
        SoundChannel* before = loop.pChannel.get();
        ASSERT_NE(before, nullptr);
        // A new channel may reuse the old one's memory: told apart by its sound.
        ASSERT_EQ(before->pSound, pluck);
        const int channelsBefore = loopMixer()->getNumChannels();
        for (NetRole* role : {static_cast<NetRole*>(rig.server), static_cast<NetRole*>(rig.client)})
            role->bExecutesOnServer = true;
        c.as([&] {
            EXPECT_EQ(NetRole::getCurrent() != nullptr, std::string(c.who) != "no role");
            loop.play(hum, Vector(), 1.0f, 1.0f, 0.0);
        });
        ASSERT_NE(loop.pChannel.get(), nullptr);
        EXPECT_EQ(loop.pChannel->pSound == hum, c.bPlays);
        EXPECT_EQ(loop.getSound(), c.bPlays ? hum : pluck);
        EXPECT_EQ(loopMixer()->getNumChannels(), channelsBefore + (c.bPlays ? 1 : 0));
        EXPECT_TRUE(rig.server->bExecutesOnServer);
        EXPECT_TRUE(rig.client->bExecutesOnServer);
    }
}

// A second play fades the first out over 0.25 s while the second starts;
// fade-in 0 starts at full volume, 1.0 at 0 reaching the volume in a second.
TEST_F(LoopingSoundTest, HandOverAndFadeIns) {
    struct Case {
        double fadeIn;
        float volume;
        // Mixer volume (0..1000) at the start and its ramp.
        float startVolume;
        double rampSeconds;
    };
    for (const Case c : {Case{0.0, 0.5f, 500.0f, 0.0}, Case{1.0, 0.8f, 0.0f, 1.0}, Case{0.5, 1.0f, 0.0f, 0.5}}) {
        SCOPED_TRACE(c.fadeIn);
        LoopingSound loop;
        loop.play(pluck, Vector(), 1.0f, 1.0f, 0.0);
        const int firstId = loop.pChannel->channelId;
        loop.play(hum, Vector(), 2.0f, c.volume, c.fadeIn);

        // The first fades out over a quarter second and is no longer held.
        MixerChannel* first = loopMixer()->findChannel(firstId);
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->started);
        EXPECT_EQ(first->volumeRampLeft, loopRampFrames(0.25));
        EXPECT_NEAR(first->volume + first->volumeStep * static_cast<float>(first->volumeRampLeft), 0.0f, 0.01f);

        // The second starts at its rate, from its start volume.
        MixerChannel* second = loopChannel(loop);
        ASSERT_NE(second, nullptr);
        EXPECT_NE(second->id, firstId);
        EXPECT_TRUE(second->started);
        EXPECT_FLOAT_EQ(second->rate, 2.0f * static_cast<float>(hum->getSampleSource()->rate));
        EXPECT_FLOAT_EQ(second->volume, c.startVolume);
        EXPECT_EQ(second->volumeRampLeft, loopRampFrames(c.rampSeconds));
        EXPECT_NEAR(second->volume + second->volumeStep * static_cast<float>(second->volumeRampLeft),
                    1000.0f * c.volume, 0.05f);
    }
}

// The owner's deletion fades a looping sound out over 0.25 s: it neither cuts
// off nor keeps looping.
TEST_F(LoopingSoundTest, OwnersDeletionFadesTheLoopOut) {
    auto loop = std::make_unique<LoopingSound>();
    loop->play(hum, Vector(), 1.0f, 1.0f, 0.0);
    const int id = loop->pChannel->channelId;
    rig.mixSeconds(1.0);
    ASSERT_NE(loopMixer()->findChannel(id), nullptr) << "a loop plays on";
    loop.reset();
    rig.mixSeconds(0.2);
    ASSERT_NE(loopMixer()->findChannel(id), nullptr) << "no cut";
    EXPECT_GT(loopMixer()->findChannel(id)->volume, 0.0f);
    rig.mixSeconds(0.1);
    EXPECT_EQ(loopMixer()->findChannel(id), nullptr);
}

// release lets a one-shot play to its end, and the handle's later deletion
// touches nothing; after stop nothing acts.
TEST_F(LoopingSoundTest, ReleaseLetsAOneShotFinishAndNothingActsAfterStop) {
    auto loop = std::make_unique<LoopingSound>();
    loop->play(pluck, Vector(), 1.0f, 1.0f, 0.0);
    const int id = loop->pChannel->channelId;
    loop->release();
    EXPECT_EQ(loop->pChannel, nullptr);
    EXPECT_FALSE(loop->isPlaying());
    EXPECT_EQ(loop->getSound(), nullptr);
    loop.reset();
    MixerChannel* played = loopMixer()->findChannel(id);
    ASSERT_NE(played, nullptr);
    EXPECT_FLOAT_EQ(played->volume, 1000.0f);
    EXPECT_EQ(played->volumeRampLeft, 0);
    rig.mixSeconds(3.0);
    EXPECT_EQ(loopMixer()->findChannel(id), nullptr) << "ended by itself";

    // stop(1.0) fades over a second; later calls do nothing.
    LoopingSound stopped;
    stopped.play(hum, Vector(), 1.0f, 1.0f, 0.0);
    const int loopId = stopped.pChannel->channelId;
    stopped.stop(1.0);
    MixerChannel* fading = loopMixer()->findChannel(loopId);
    ASSERT_NE(fading, nullptr);
    EXPECT_EQ(fading->volumeRampLeft, loopRampFrames(1.0));
    const float step = fading->volumeStep;
    const float pan = fading->pan;
    stopped.setVolume(1.0f, 0.0);
    stopped.setPosition(true, Vector(300, 0));
    stopped.setFrequency(3.0f, 0.0);
    stopped.setPan(1.0f, 0.0);
    stopped.stop(0.0);
    EXPECT_EQ(fading->volumeRampLeft, loopRampFrames(1.0));
    EXPECT_FLOAT_EQ(fading->volumeStep, step);
    EXPECT_FLOAT_EQ(fading->pan, pan);
    EXPECT_FALSE(stopped.isPlaying());
}

// playFirstTime starts once in the handle's life: a second call (an owner's
// set-up run again) keeps the play, and after a stop it starts nothing.
TEST_F(LoopingSoundTest, PlayFirstTimeStartsOnce) {
    LoopingSound loop;
    loop.playFirstTime(hum, Vector(), 1.0f, 1.0f, 1.0);
    ASSERT_NE(loop.pChannel, nullptr);
    const int id = loop.pChannel->channelId;
    loop.playFirstTime(hum, Vector(), 1.0f, 1.0f, 1.0);
    ASSERT_NE(loop.pChannel, nullptr);
    EXPECT_EQ(loop.pChannel->channelId, id);
    EXPECT_EQ(rig.soundStarts(hum), 1);
    loop.stop(LoopingSound::HANDOVER_FADE);
    loop.playFirstTime(hum, Vector(), 1.0f, 1.0f, 1.0);
    EXPECT_EQ(loop.pChannel, nullptr);
    rig.mixSeconds(0.3);
    EXPECT_EQ(rig.soundStarts(hum), 0);
}

// Play and setPosition with the flag pan from the world position, divided by
// the world scale (1 without a game): at scale 2, x 200 pans like x 100; the
// flag clear takes the position as it is.
TEST_F(LoopingSoundTest, PansByScreenXAndByWorldPositionAtTheWorldScale) {
    LoopingSound loop;
    // The logical screen is 800 wide: x 200 is pan 0.5 (500 in the mixer).
    loop.play(hum, Vector(200, 0), 1.0f, 1.0f, 0.0);
    EXPECT_FLOAT_EQ(loopChannel(loop)->pan, 500.0f);

    struct Case {
        bool bDivide;
        float x;
        float pan;
    };
    // No role: no game, so a world scale of 1.
    for (const Case c : {Case{true, 200, 500}, Case{false, 100, 250}, Case{true, -400, -1000}}) {
        loop.setPosition(c.bDivide, Vector(c.x, 30));
        EXPECT_FLOAT_EQ(loopChannel(loop)->pan, c.pan) << c.x;
    }

    // The client's game at world scale 2.
    GameController* controller = rig.clientController();
    ASSERT_NE(controller, nullptr);
    rig.onClient([&] {
        controller->getView().setZoomNow(2.0f);
        controller->getView().placeCameras();
    });
    rig.onClient([&] {
        ASSERT_FLOAT_EQ(PlayField::getCurrent()->getWorldScale(), 2.0f);
        for (const Case c : {Case{true, 200, 250}, Case{false, 100, 250}, Case{true, -400, -500},
                             Case{false, 200, 500}}) {
            loop.setPosition(c.bDivide, Vector(c.x, 30));
            EXPECT_FLOAT_EQ(loopChannel(loop)->pan, c.pan) << c.x;
        }
        // A start pans from the position as given, whatever the world scale.
        LoopingSound started;
        started.play(hum, Vector(200, 0), 1.0f, 1.0f, 0.0);
        EXPECT_FLOAT_EQ(loopChannel(started)->pan, 500.0f);
    });
}
