// The Earth, device, finale and rematch scenes: each scene's lines, first
// action and length at 60 frames a second and at 0.5 s steps; the chickens
// plucked up into the ship (one pair a frame at most, about 300, louder
// over the 15 s, each reaching the ship at full size); the fan (a one-skin
// texture shows skin 0, the glow never among the blades, the glow's alpha
// following its level, the fan riding on the Earth); the device at work
// (only its subtitle, the shadow fading between 3 s and 7 s, the feathers
// blown 800 to the left); the sounds, mixed: a hero line's beep, the fan's
// loop, and silence 0.25 s after the finale is skipped; the rematch.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "app/GodCorona.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/MixerChannel.h"
#include "engine/audio/OqaAudio.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundStream.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/object/OqaBasePointer.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "engine/language/StringIds.h"
#include "fx/ShakeCamera.h"
#include "fx/SoundGroup.h"
#include "game/player/SpeechBubble.h"
#include "game/screens/AnimatedProp.h"
#include "game/screens/CutsceneHeroShip.h"
#include "game/screens/RazizorPuppetProp.h"
#include "game/screens/StoryDeviceAssembled.h"
#include "game/screens/StoryDeviceWorking.h"
#include "game/screens/StoryEarthReturn.h"
#include "game/screens/StoryFinale.h"
#include "game/screens/StoryRematch.h"
#include "platform/ProgramRandom.h"
#include "support/ShipPictures.h"
#include "support/StoryRig.h"
#include "support/StoryScript.h"

namespace {

// 5 lines.
const ExpectedScript EARTH_RETURN{
    {
        {9.1, 'H', TEXT_CUTSCENEPLANETEARTHARRIVE1, 3, true},
        {13.1, 'S', TEXT_CUTSCENEPLANETEARTHARRIVE2, 5, false},
        {18.1, 'S', TEXT_CUTSCENEPLANETEARTHARRIVE3, 4, false},
        {22.1, 'S', TEXT_CUTSCENEPLANETEARTHARRIVE4, 6, false},
        {29.1, 'H', TEXT_CUTSCENEPLANETEARTHARRIVE5, 6, true},
    },
    0.1,
    38.1,
};
// 4 lines.
const ExpectedScript DEVICE_ASSEMBLED{
    {
        {3.1, 'H', TEXT_CUTSCENEPLANETEARTHDONE1X1, 4, true},
        {7.1, 'S', TEXT_CUTSCENEPLANETEARTHDONE1X2, 4, false},
        {14.1, 'H', TEXT_CUTSCENEPLANETEARTHDONE1X3, 3, true},
        {17.1, 'S', TEXT_CUTSCENEPLANETEARTHDONE1X4, 2, false},
    },
    3.1,
    41.1,
};
// 1 line.
const ExpectedScript DEVICE_WORKING{
    {
        {6.1, 'S', TEXT_CUTSCENEPLANETEARTHDONE2X1, 4, false},
    },
    2.1,
    12.1,
};
// 12 lines.
const ExpectedScript FINALE{
    {
        {3.1, 'H', TEXT_CUTSCENEPLANETEARTHDONE3X1, 3, true},
        {6.1, 'S', TEXT_CUTSCENEPLANETEARTHDONE3X2, 4, false},
        {12.1, 'H', TEXT_CUTSCENEPLANETEARTHDONE3X3, 3, true},
        {18.1, 'H', TEXT_CUTSCENEPLANETEARTHDONE3X4, 3, true},
        {21.1, 'H', TEXT_CUTSCENEPLANETEARTHDONE3X5, 3, true},
        {24.1, 'H', TEXT_CUTSCENEPLANETEARTHDONE3X6, 3, true},
        {27.1, 'S', TEXT_CUTSCENEPLANETEARTHDONE3X7, 6, false},
        {38.1, 'H', TEXT_CUTSCENEPLANETEARTHDONE3X8, 3, true},
        {45.1, 'S', TEXT_CUTSCENEPLANETEARTHDONE3X9, 5, false},
        {50.1, 'H', TEXT_CUTSCENEPLANETEARTHDONE3X10, 5, true},
        {55.1, 'S', TEXT_CUTSCENEPLANETEARTHDONE3X11, 3, false},
        {61.1, 'S', TEXT_CUTSCENEPLANETEARTHDONE3X12, 3, false},
    },
    3.1,
    65.1,
};
// 1 line.
const ExpectedScript REMATCH{
    {
        {5.1, 'S', TEXT_CUTSCENEPLANETEARTHDONE4X1, 5, false},
    },
    5.1,
    12.1,
};

uint32_t glowAlphaOf(const Renderable& r) { return r.color >> 24; }

}  // namespace

// One stage for the whole suite: building it is most of a test's time.
class StoryEarthScenesTest : public testing::Test {
protected:
    static void SetUpTestSuite() { rig = new StoryRig(); }
    static void TearDownTestSuite() {
        delete rig;
        rig = nullptr;
    }
    void SetUp() override {
        rig->game.audio->stopAll();
        rig->game.audio->pMusic = nullptr;
    }
    // A frame that also moves the audio's clock, as the program's frames do.
    static void frame(Context& scene, double step) {
        rig->game.clock.advance(step);
        rig->frame(scene, step);
    }
    static void run(Context& scene, double until, double step) {
        while (scene.time + 1e-9 < until) frame(scene, step);
    }
    // The mix of that many seconds, as the device would run it.
    static std::vector<short> mix(double seconds) {
        Mixer* mixer = rig->game.audio->pMixer;
        const int frames = static_cast<int>(seconds * mixer->obtained.freq);
        std::vector<short> samples(static_cast<size_t>(2 * frames));
        const int chunk = mixer->obtained.samples;
        for (int done = 0; done < frames; done += chunk) {
            const int n = frames - done < chunk ? frames - done : chunk;
            SDL_LockAudio();
            mixer->mix(reinterpret_cast<uint8_t*>(samples.data() + 2 * done), n * 2 * static_cast<int>(sizeof(short)));
            SDL_UnlockAudio();
        }
        return samples;
    }
    static int peak(const std::vector<short>& samples) {
        int most = 0;
        for (short s : samples) most = std::max(most, std::abs(static_cast<int>(s)));
        return most;
    }
    static StoryRig* rig;
};
StoryRig* StoryEarthScenesTest::rig = nullptr;

// The scripts played at 60 frames a second are most of the time: a suite of
// their own, run beside the rest.
class StoryEarthScriptTest : public testing::Test {
protected:
    static void SetUpTestSuite() { rig = new StoryRig(); }
    static void TearDownTestSuite() {
        delete rig;
        rig = nullptr;
    }
    static StoryRig* rig;
};
StoryRig* StoryEarthScriptTest::rig = nullptr;

TEST_F(StoryEarthScriptTest, EachSceneRunsItsLinesAndClosesOnCue) {
    struct Case {
        const char* name;
        std::function<StoryOverlay*()> make;
        const ExpectedScript& script;
    };
    const Case cases[] = {
        {"earth return", [] { return new StoryEarthReturn(); }, EARTH_RETURN},
        {"device assembled", [] { return new StoryDeviceAssembled(); }, DEVICE_ASSEMBLED},
        {"device working", [] { return new StoryDeviceWorking(); }, DEVICE_WORKING},
        {"finale", [] { return new StoryFinale(); }, FINALE},
        {"rematch", [] { return new StoryRematch(); }, REMATCH},
    };
    for (const Case& c : cases)
        for (double step : {1.0 / 60.0, 0.5}) {
            SCOPED_TRACE(c.name);
            std::unique_ptr<StoryOverlay> scene(c.make());
            scene->onActivate(true);
            expectScript(*rig, *scene, c.script, step);
            rig->game.audio->stopAll();
        }
}

TEST_F(StoryEarthScenesTest, ChickensArePluckedUpIntoTheShipLouderAndLouder) {
    seedProgramRandom(92);
    StoryEarthReturn scene;
    auto* ship = dynamic_cast<CutsceneHeroShip*>(scene.speaker);
    ASSERT_NE(ship, nullptr);
    EXPECT_FLOAT_EQ(ship->animPosition.value.x, -1200.0f);
    EXPECT_FLOAT_EQ(scene.getCamera()->eye.x, -800.0f);
    // The pluck sounds: the group's members.
    std::set<const MixerOGG*> plucks;
    auto* group = dynamic_cast<SoundGroup*>(rig->game.resources->find(L"razizorPlucks", false));
    ASSERT_NE(group, nullptr);
    for (BasicLink* link = group->sounds.firstChild; link; link = link->next)
        plucks.insert(static_cast<Sound*>(static_cast<OqaBasePointer*>(link)->pObject.get())->getSampleSource());
    auto pluckVolumes = [&] {
        std::vector<float> volumes;
        for (BasicLink* link = rig->game.audio->pMixer->firstChild; link; link = link->next) {
            auto* channel = static_cast<MixerChannel*>(link);
            if (channel->started && plucks.count(channel->source)) volumes.push_back(channel->volume / 1000.0f);
        }
        return volumes;
    };

    run(scene, 22.05, 0.05);
    EXPECT_EQ(scene.spawnLayer->getChildCount(), 0u);
    // A long frame spawns one pair, not two.
    frame(scene, 0.25);
    ASSERT_EQ(scene.spawnLayer->getChildCount(), 2u);
    for (RazizorPuppetProp* p : storyChildren<RazizorPuppetProp>(*scene.spawnLayer)) {
        EXPECT_GE(p->flyRate, 0.75 / 15.0);
        EXPECT_LT(p->flyRate, 1.0 / 15.0);
        EXPECT_LE(std::fabs(p->rotation.z), 0.3927f);
        // On the Earth picture, within 80 units of its middle.
        EXPECT_LT(std::hypot(p->startPosition.x - 200.0f, p->startPosition.y - 60.0f), 80.0f);
    }
    // The first pluck starts near silent.
    const std::vector<float> first = pluckVolumes();
    ASSERT_FALSE(first.empty());
    EXPECT_LT(first.back(), 0.03f);
    EXPECT_GT(first.back(), 0.0f);
    // A puppet that arrives sits on the ship at full size (the scene may
    // set the rate: these take 15 to 20 s, longer than the pluck lasts).
    RazizorPuppetProp* fast = storyChildren<RazizorPuppetProp>(*scene.spawnLayer)[0];
    fast->flyRate = 100.0;
    frame(scene, 0.05);
    EXPECT_FLOAT_EQ(fast->flyProgress, 1.0f);
    EXPECT_FLOAT_EQ(fast->scale.x, 1.0f);
    EXPECT_FLOAT_EQ(fast->homePosition.x, ship->position.x);
    EXPECT_FLOAT_EQ(fast->homePosition.y, ship->position.y);
    frame(scene, 0.05);
    EXPECT_FLOAT_EQ(fast->flyProgress, 1.0f);

    // To the end of the pluck at 20 frames a second: a pair every 0.1 s,
    // the last ones nearly full.
    run(scene, 36.5, 0.05);
    rig->game.audio->stopAll();
    float loudest = 0.0f;
    while (scene.time < 37.2) {
        frame(scene, 0.05);
        for (float v : pluckVolumes()) loudest = std::max(loudest, v);
    }
    EXPECT_GT(loudest, 0.97f);
    EXPECT_LE(loudest, 1.0f);
    const size_t count = scene.spawnLayer->getChildCount();
    EXPECT_GE(count, 290u);
    EXPECT_LE(count, 302u);
    // Newest first, each a quarter of the way or more from the Earth and
    // grown as the square of its progress.
    const std::vector<RazizorPuppetProp*> puppets = storyChildren<RazizorPuppetProp>(*scene.spawnLayer);
    EXPECT_LT(puppets.front()->flyProgress, puppets[puppets.size() - 2]->flyProgress);
    for (RazizorPuppetProp* p : puppets) {
        EXPECT_FLOAT_EQ(p->scale.x, p->flyProgress * p->flyProgress);
        EXPECT_LE(p->flyProgress, 1.0f);
    }
    // The pluck is over: nothing more comes.
    run(scene, 38.0, 0.05);
    EXPECT_EQ(scene.spawnLayer->getChildCount(), count);
}

TEST_F(StoryEarthScenesTest, TheFanTurnsGlowsAndRidesOnTheEarth) {
    // The stage's fan has one skin: the blade always shows it.
    {
        StoryFinale scene;
        ASSERT_EQ(scene.fanFrames->skins.size(), 1u);
        for (double step : {0.01, 0.05, 0.3}) {
            frame(scene, step);
            EXPECT_EQ(scene.blade->pSkin, scene.fanFrames->skins[0]);
        }
    }
    // Five skins: the blades run through the first four, never the glow.
    std::vector<std::unique_ptr<Texture>> textures;
    Texture* five = addFrameTexture(*rig->game.resources, textures, L"fanOfFiveSkins", 5);
    StoryDeviceAssembled scene;
    scene.fanFrames = five;
    std::set<Skin*> shown;
    struct Moment {
        double time;
        uint32_t alpha;
    };
    // Dark until 30.1 s, then 4 s to full glow (half steps from 30 s).
    const Moment moments[] = {{22.0, 0}, {30.0, 0}, {30.5, 0}, {32.5, 127}, {34.5, 255}};
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.time);
        while (scene.time + 1e-9 < m.time) {
            frame(scene, scene.time + 1e-9 < 30.0 ? 0.02 : 0.5);
            shown.insert(scene.blade->pSkin);
            if (scene.time < 22.1) {
                EXPECT_FLOAT_EQ(scene.spinPhase, 0.0f);
            }
        }
        EXPECT_EQ(glowAlphaOf(*scene.glow), m.alpha);
    }
    EXPECT_EQ(shown, (std::set<Skin*>{five->skins[0], five->skins[1], five->skins[2], five->skins[3]}));
    // At full speed a frame of 0.02 s turns the blades 0.16 of a turn.
    const float before = scene.spinPhase;
    frame(scene, 0.02);
    EXPECT_NEAR(std::fmod(scene.spinPhase - before + 1.0f, 1.0f), 0.16f, 1e-5f);
    // The fan sits on the Earth at (200, 60).
    EXPECT_FLOAT_EQ(scene.blade->position.x, 200.0f);
    EXPECT_FLOAT_EQ(scene.blade->position.y, 60.0f);
    EXPECT_FLOAT_EQ(scene.glow->position.x, 200.0f);

    // The finale: glowing at once, dark 4 s after 28.1 s; the Earth pushed
    // 100 to the right from 18.1 s over 24 s, the fan with it.
    StoryFinale finale;
    frame(finale, 0.02);
    EXPECT_EQ(glowAlphaOf(*finale.glow), 255u);
    run(finale, 28.0, 0.5);
    EXPECT_EQ(glowAlphaOf(*finale.glow), 255u);
    run(finale, 32.5, 0.5);
    EXPECT_EQ(glowAlphaOf(*finale.glow), 0u);
    run(finale, 42.5, 0.5);
    EXPECT_FLOAT_EQ(finale.planet->position.x, 300.0f);
    EXPECT_FLOAT_EQ(finale.blade->position.x, 300.0f);
    EXPECT_FLOAT_EQ(finale.glow->position.x, 300.0f);
    // The blades ran down from 34.1 s over 8 s.
    EXPECT_FLOAT_EQ(finale.spinSpeed.value, 0.0f);
}

TEST_F(StoryEarthScenesTest, TheDeviceAtWorkClearsTheSunAndBlowsTheFeathersAway) {
    seedProgramRandom(12);
    StoryDeviceWorking scene;
    EXPECT_EQ(scene.speaker, nullptr);
    ASSERT_NE(scene.corona, nullptr);
    const std::vector<AnimatedProp*> feathers = storyChildren<AnimatedProp>(*scene.featherLayer);
    ASSERT_EQ(feathers.size(), 100u);
    // On every side of the sun, within half the screen's width.
    int left = 0, right = 0;
    for (AnimatedProp* f : feathers) {
        EXPECT_LT(std::hypot(f->animPosition.value.x, f->animPosition.value.y), 400.0f);
        (f->animPosition.value.x < 0 ? left : right)++;
    }
    EXPECT_GT(left, 20);
    EXPECT_GT(right, 20);
    std::vector<Vector> starts;
    for (AnimatedProp* f : feathers) starts.push_back(f->animPosition.value);

    struct Moment {
        double time;
        uint32_t alpha;
    };
    // e = (t − 3)/4: alpha int(255 − e²·255).
    const Moment moments[] = {{3.0, 255}, {5.0, 191}, {6.0, 111}, {7.0, 0}, {9.0, 0}};
    for (const Moment& m : moments) {
        run(scene, m.time, 0.5);
        EXPECT_EQ(glowAlphaOf(*scene.corona), m.alpha) << m.time;
    }
    // Blown 800 to the left at 2.1 s; only the subtitle spoke.
    for (size_t i = 0; i < feathers.size(); ++i) {
        EXPECT_FLOAT_EQ(feathers[i]->animPosition.to.x, starts[i].x - 800.0f);
        EXPECT_FLOAT_EQ(feathers[i]->animPosition.to.y, starts[i].y);
    }
    EXPECT_EQ(storyChildren<SpeechBubble>(*scene.propLayer).size(), 0u);
    ASSERT_EQ(scene.linesSaid.size(), 1u);
}

TEST_F(StoryEarthScenesTest, HeroBeepAndFanLoopAreHeardAndASkippedFinaleFallsSilent) {
    // A hero line's beep.
    {
        StoryDeviceAssembled scene;
        run(scene, 3.0, 0.1);
        EXPECT_EQ(peak(mix(0.05)), 0);
        // Past 3.1 s, whatever the rounding of the steps so far.
        frame(scene, 0.2);
        ASSERT_EQ(scene.linesSaid.size(), 1u);
        EXPECT_GT(peak(mix(0.05)), 1000);
    }
    rig->game.audio->stopAll();
    // The fan's loop from the device at work's start, still heard 5 s on.
    {
        StoryDeviceWorking scene;
        EXPECT_EQ(peak(mix(0.05)), 0);
        scene.onActivate(true);
        frame(scene, 0.1);
        EXPECT_GT(peak(mix(0.5)), 1000);
        run(scene, 5.0, 0.5);
        EXPECT_GT(peak(mix(1.0)), 1000);
    }
    rig->game.audio->stopAll();
    // The finale skipped after its music faded but before 28.1 s: its fan
    // loop fades out over 0.25 s and the mixer falls silent.
    auto* finale = new StoryFinale();
    finale->onActivate(true);
    EXPECT_EQ(rig->game.audio->pMusic, rig->game.resources->find(L"musicWin", false));
    run(*finale, 25.0, 0.5);
    EXPECT_EQ(rig->game.audio->pMusic, nullptr);
    mix(1.0);
    EXPECT_GT(peak(mix(0.1)), 1000);
    delete finale;
    mix(0.26);
    EXPECT_EQ(peak(mix(0.5)), 0);
}

TEST_F(StoryEarthScenesTest, TheBattleshipComesBackMirroredAndGrowing) {
    StoryRematch scene;
    scene.onActivate(true);
    EXPECT_EQ(rig->game.audio->pMusic, rig->game.resources->find(L"musicVillain", false));
    EXPECT_EQ(scene.speaker, nullptr);
    ASSERT_NE(scene.battleship, nullptr);
    EXPECT_EQ(scene.battleship->pSkin, rig->game.resources->find(L"henterpriseCutscene:0", false));
    frame(scene, 0.02);
    EXPECT_NEAR(scene.battleship->position.x, -240.0f, 1.5f);
    EXPECT_NEAR(scene.battleship->position.y, 72.0f, 1.5f);
    EXPECT_NEAR(scene.battleship->scale.x, -0.75f, 0.01f);
    run(scene, 12.05, 0.5);
    EXPECT_FLOAT_EQ(scene.battleship->position.x, 0.0f);
    EXPECT_FLOAT_EQ(scene.battleship->position.y, 0.0f);
    EXPECT_FLOAT_EQ(scene.battleship->scale.x, -1.0f);
    EXPECT_FLOAT_EQ(scene.battleship->scale.y, 1.0f);
    // Its music plays on into the game.
    EXPECT_TRUE(scene.bCloseRequested);
    EXPECT_EQ(rig->game.audio->pMusic, rig->game.resources->find(L"musicVillain", false));
}
