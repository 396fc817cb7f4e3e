// The introduction's four scenes: their scripts at 60 frames a second and at
// half-second steps, the dinner's shadow over the sun, the battleship's pan
// one frame behind (and the other way for a picture narrower than the
// screen), the feathers' bursts and the black corona, the Earth darkening
// in the charge, the villain's music through a skip, and the hero's beep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "app/GodCorona.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/OqaAudio.h"
#include "engine/audio/SoundStream.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Skin.h"
#include "engine/language/StringIds.h"
#include "fx/ShakeCamera.h"
#include "game/screens/AnimatedProp.h"
#include "game/screens/CutsceneShip.h"
#include "game/screens/StoryIntroBattleship.h"
#include "game/screens/StoryIntroCharge.h"
#include "game/screens/StoryIntroDinner.h"
#include "game/screens/StoryIntroFeathers.h"
#include "menu/RingTransition.h"
#include "platform/ProgramRandom.h"
#include "support/StoryRig.h"
#include "support/StoryScript.h"

namespace {

// 17 lines.
const ExpectedScript DINNER_SCRIPT{
    {
        {5.1, 'S', TEXT_CUTSCENEINTRO2X1, 3, false},
        {14.1, 'S', TEXT_CUTSCENEINTRO2X2, 5, false},
        {26.1, 'H', TEXT_CUTSCENEINTRO2X3, 4, true},
        {30.1, 'H', TEXT_CUTSCENEINTRO2X4, 3, true},
        {33.1, 'H', TEXT_CUTSCENEINTRO2X5, 3, true},
        {36.1, 'H', TEXT_CUTSCENEINTRO2X6, 3, true},
        {39.1, 'H', TEXT_CUTSCENEINTRO2X7, 4, true},
        {45.1, 'S', TEXT_CUTSCENEINTRO2X8, 3, false},
        {53.1, 'S', TEXT_CUTSCENEINTRO2X9, 3, false},
        {57.1, 'H', TEXT_CUTSCENEINTRO2X10, 2, true},
        {60.1, 'S', TEXT_CUTSCENEINTRO2X11, 4, false},
        {64.1, 'S', TEXT_CUTSCENEINTRO2X12, 4, false},
        {68.1, 'H', TEXT_CUTSCENEINTRO2X13, 2, true},
        {70.1, 'S', TEXT_CUTSCENEINTRO2X14, 2, false},
        {72.1, 'H', TEXT_CUTSCENEINTRO2X15, 2, true},
        {80.1, 'S', TEXT_CUTSCENEINTRO2X16, 3, false},
        {83.1, 'S', TEXT_CUTSCENEINTRO2X17, 3, false},
    },
    0.1,
    87.1,
};
// 4 lines.
const ExpectedScript BATTLESHIP_SCRIPT{
    {
        {2.1, 'S', TEXT_CUTSCENEINTRO3X1, 4, false},
        {6.1, 'S', TEXT_CUTSCENEINTRO3X2, 4, false},
        {10.1, 'S', TEXT_CUTSCENEINTRO3X3, 6, false},
        {18.1, 'S', TEXT_CUTSCENEINTRO3X4, 4, false},
    },
    2.1,
    23.1,
};
// 2 lines.
const ExpectedScript FEATHERS_SCRIPT{
    {
        {5.1, 'S', TEXT_CUTSCENEINTRO4X1, 4, false},
        {11.1, 'S', TEXT_CUTSCENEINTRO4X2, 4, false},
    },
    5.1,
    16.1,
};
// 6 lines.
const ExpectedScript CHARGE_SCRIPT{
    {
        {2, 'S', TEXT_CUTSCENEINTRO5X1, 4, false},
        {7, 'H', TEXT_CUTSCENEINTRO5X2, 4, true},
        {12, 'S', TEXT_CUTSCENEINTRO5X3, 4, false},
        {17, 'H', TEXT_CUTSCENEINTRO5X4, 2, true},
        {21, 'S', TEXT_CUTSCENEINTRO5X5, 4, false},
        {26, 'H', TEXT_CUTSCENEINTRO5X6, 4, true},
    },
    2,
    31,
};

// Not exact in binary, so sixty of these steps may add up to slightly under or over one second.
// Checks near a cue have to allow for that.
constexpr double SIXTY_FPS = 1.0 / 60.0;

// The loudest sample of that many seconds of the game's mix, as the device
// would run it.
int introPeak(double seconds) {
    // Pulls the mix by hand in blocks of the device's size and keeps only the largest absolute
    // sample. Each call moves the mixer on by that many seconds, so a second call hears what
    // follows, not the same stretch again.
    Mixer* m = getAudioMixer();
    const int frames = static_cast<int>(seconds * m->obtained.freq);
    // One block of two interleaved channels, reused on every pass, which is why the samples have
    // to be scanned before the next block is mixed.
    std::vector<short> out(static_cast<size_t>(m->obtained.samples) * 2);
    int peak = 0;
    for (int done = 0; done < frames; done += m->obtained.samples) {
        // The last block may be shorter, so only n frames of it are mixed and scanned. The rest of
        // the buffer still holds the block before.
        const int n = std::min<int>(m->obtained.samples, frames - done);
        // The device's own callback may run on another thread. The lock keeps it out of the mixer
        // while this block is made.
        SDL_LockAudio();
        m->mix(reinterpret_cast<uint8_t*>(out.data()), n * 2 * m->bytesPerSample);
        SDL_UnlockAudio();
        // Widened to int before abs, so that -32768 gives 32768, which a short cannot hold.
        for (int i = 0; i < 2 * n; ++i) peak = std::max(peak, std::abs(static_cast<int>(out[static_cast<size_t>(i)])));
    }
    m->collectFinishedChannels();
    return peak;
}

}  // namespace

// One stage for the whole suite: building it is most of a test's time.
class StoryIntroScenes : public testing::Test {
protected:
    static void SetUpTestSuite() { rig = new StoryRig(); }
    static void TearDownTestSuite() {
        delete rig;
        rig = nullptr;
    }
    // The stage outlives each test, and a scene may leave music playing or the streaks at 1, as
    // the charge does. Without this reset the checks for silence and for zero coverage would
    // depend on the order of the tests.
    void SetUp() override {
        rig->streaks().targetCoverage = 0.0f;
        rig->game.audio->stopAll();
        rig->game.audio->stopMusic();
    }
    static StoryRig* rig;
};
StoryRig* StoryIntroScenes::rig = nullptr;

// At half-second steps most cues fall inside a frame: the dinner's line at 5.1 s is due in the
// frame that goes from 5.0 to 5.5. A scene that waited for an exact time would pass at one step
// and fail at the other.
TEST_F(StoryIntroScenes, EachScriptPlaysOnCueAtSixtyFramesASecondAndAtHalfSecondSteps) {
    struct Case {
        const char* name;
        std::function<StoryOverlay*()> make;
        // A reference to one of the scripts above. They live for the whole program, so the table
        // copies none of them.
        const ExpectedScript& script;
    };
    const Case cases[] = {
        {"dinner", [] { return new StoryIntroDinner(); }, DINNER_SCRIPT},
        {"battleship", [] { return new StoryIntroBattleship(); }, BATTLESHIP_SCRIPT},
        {"feathers", [] { return new StoryIntroFeathers(); }, FEATHERS_SCRIPT},
        {"charge", [] { return new StoryIntroCharge(); }, CHARGE_SCRIPT},
    };
    for (const Case& c : cases)
        for (double step : {SIXTY_FPS, 0.5}) {
            SCOPED_TRACE(c.name);
            // A new scene for each step, since a scene's time only runs forward and its lines are
            // said once.
            std::unique_ptr<StoryOverlay> scene(c.make());
            expectScript(*rig, *scene, c.script, step);
        }
}

TEST_F(StoryIntroScenes, TheDinnerShadowGrowsOverTheSunAndShrinksBack) {
    // Scale 6 half-way through its growth.
    {
        StoryIntroDinner dinner;
        EXPECT_FLOAT_EQ(dinner.corona->scale.x, 0.0f);
        rig->run(dinner, 51.1, 0.1);
        EXPECT_NEAR(dinner.corona->scale.x, 6.0f, 1e-4f);
    }
    // The frame that reaches 53.1 keeps the last scale of the growth, the one
    // of 53.0; after 79.1 the one of 79.0 stays.
    StoryIntroDinner dinner;
    rig->run(dinner, 49.0, 0.5);
    EXPECT_FLOAT_EQ(dinner.corona->scale.x, 0.0f);
    rig->run(dinner, 53.0, 0.5);
    // The growth runs 4 s from 49.1 to a scale of 8, slowing as it goes: 8 * (1 - (1 - p)^2). At
    // 53.0, p is 3.9 / 4 = 0.975, which gives 7.995; half-way, p = 0.5 gives the 6 above.
    EXPECT_FLOAT_EQ(dinner.corona->scale.x, 7.995f);
    rig->run(dinner, 53.5, 0.5);
    EXPECT_FLOAT_EQ(dinner.corona->scale.x, 7.995f);
    rig->run(dinner, 75.0, 0.5);
    EXPECT_FLOAT_EQ(dinner.corona->scale.x, 7.995f);
    rig->run(dinner, 79.5, 0.5);
    // The same curve from 8 down to 2, over 4 s from 75.1. At 79.0, p is again 0.975: 8 - 6 *
    // 0.999375 = 2.00375.
    EXPECT_FLOAT_EQ(dinner.corona->scale.x, 2.00375f);
    rig->run(dinner, 87.0, 0.5);
    EXPECT_FLOAT_EQ(dinner.corona->scale.x, 2.00375f);
    // Black, over the sun.
    EXPECT_EQ(dinner.corona->color, 0xff000000u);
    EXPECT_FLOAT_EQ(dinner.corona->position.x, 0.0f);
}

TEST_F(StoryIntroScenes, TheHeroFliesToTheBurgerAndHomeWithTheCamera) {
    StoryIntroDinner dinner;
    ASSERT_NE(dinner.speaker, nullptr);
    EXPECT_FLOAT_EQ(dinner.getCamera()->eye.x, -400.0f);
    EXPECT_FLOAT_EQ(dinner.speaker->animPosition.value.x, 400.0f);
    EXPECT_FLOAT_EQ(dinner.speaker->animThrust.value, 1.0f);
    // The frame ending at 27.0 is the last before the ship and camera are checked at rest by the
    // burger: the ship 75 to the left of the camera's centre and 50 below it, with its thrust down
    // to a quarter.
    rig->run(dinner, 27.0, 0.5);
    EXPECT_NEAR(dinner.speaker->animPosition.value.x, 725.0f, 1e-3f);
    EXPECT_NEAR(dinner.speaker->animPosition.value.y, -50.0f, 1e-3f);
    EXPECT_NEAR(dinner.getCamera()->eye.x, 800.0f, 1e-3f);
    EXPECT_NEAR(dinner.speaker->animThrust.value, 0.25f, 1e-4f);
    rig->run(dinner, 87.0, 0.5);
    // The ship's place at the end of the dinner is also where the charge opens with it, at (325,
    // 50). Change one and the hero jumps between the scenes.
    EXPECT_NEAR(dinner.speaker->animPosition.value.x, 325.0f, 1e-3f);
    EXPECT_NEAR(dinner.speaker->animPosition.value.y, 50.0f, 1e-3f);
    EXPECT_NEAR(dinner.speaker->animAngle.value, 3.1415927f, 1e-4f);
    EXPECT_NEAR(dinner.getCamera()->eye.x, 0.0f, 1e-3f);
    EXPECT_NEAR(dinner.getCamera()->eye.y, 0.0f, 1e-3f);
}

// The pan reads the state machine's time, one half-second step behind the
// scene's 12.5 s: p = (12/25)^2 = 0.2304.
TEST_F(StoryIntroScenes, TheBattleshipPansOneFrameBehindAndTheOtherWayWhenNarrow) {
    // On a screen 800 wide the pan starts at (width - 800) / 2 and heads for the opposite value.
    // For 16 that is -392 + 0.2304 * 784 = -211.3664, moving right; for 1024 it is 112 - 0.2304 *
    // 224 = 60.3904, moving left.
    struct Case {
        int width;
        float xFirst;
        float xAt12_5;
    };
    // 16: the stub (narrower than the screen); 1024: wider.
    for (const Case& c : {Case{16, -392.0f, -211.3664f}, Case{1024, 112.0f, 60.3904f}}) {
        SCOPED_TRACE(c.width);
        StoryIntroBattleship scene;
        ASSERT_NE(scene.closeUp->pSkin, nullptr);
        Skin& picture = *scene.closeUp->pSkin;
        const float stubWidth = picture.size.width;
        // The width is changed in the skin itself, so it has to be set before the first frame
        // places the picture.
        picture.size.width = static_cast<float>(c.width);
        rig->frame(scene, 0.5);
        // Still the starting place after a whole half-second frame, because the state machine's
        // time was 0 when the pan read it.
        EXPECT_FLOAT_EQ(scene.closeUp->position.x, c.xFirst);
        EXPECT_FLOAT_EQ(scene.closeUp->scale.x, 1.0f);
        rig->run(scene, 12.5, 0.5);
        EXPECT_NEAR(scene.closeUp->position.x, c.xAt12_5, 1e-3f);
        EXPECT_FLOAT_EQ(scene.closeUp->position.y, 0.0f);
        // The zoom shares the pan's progress: 1 + 0.2 * 0.2304 = 1.04608.
        EXPECT_FLOAT_EQ(scene.closeUp->scale.x, 1.04608f);
        EXPECT_FLOAT_EQ(scene.closeUp->scale.y, 1.04608f);
        // Put back so that neither the next case nor a later test meets the changed picture. The
        // checks above are EXPECTs, which go on after a failure; an ASSERT there would leave the
        // test before this line.
        picture.size.width = stubWidth;
    }
}

TEST_F(StoryIntroScenes, SkippingTheBattleshipLeavesTheVillainPlayingUntilTheChargeFades) {
    auto* villain = dynamic_cast<SoundStream*>(rig->game.resources->find(L"musicVillain", false));
    ASSERT_NE(villain, nullptr);
    auto battleship = std::make_unique<StoryIntroBattleship>();
    EXPECT_EQ(battleship->music, villain);
    battleship->onActivate(true);
    EXPECT_EQ(rig->game.audio->pMusic, villain);
    rig->run(*battleship, 3.0, 0.5);
    // Skipped as the stack skips it.
    battleship->onDeactivate(true);
    // The destructor must leave the music alone too, so the check comes after both the
    // deactivation and the deletion.
    battleship.reset();
    EXPECT_EQ(rig->game.audio->pMusic, villain);

    StoryIntroFeathers feathers;
    // A scene without music of its own neither stops nor replaces what is playing, which carries
    // the villain's theme across from one scene to the next.
    EXPECT_EQ(feathers.music, nullptr);
    feathers.onActivate(true);
    rig->run(feathers, 16.5, 0.5);
    EXPECT_TRUE(feathers.bCloseRequested);
    EXPECT_EQ(rig->game.audio->pMusic, villain);

    // A new front scene: the stack sets the streaks back to 0.
    rig->streaks().targetCoverage = 0.0f;
    StoryIntroCharge charge;
    charge.onActivate(true);
    // 28.5 s and 29.5 s stand on either side of the cue that ends the music and starts the
    // streaks, so neither may come early.
    rig->run(charge, 28.5, 0.5);
    EXPECT_EQ(rig->game.audio->pMusic, villain);
    EXPECT_FLOAT_EQ(rig->streaks().targetCoverage, 0.0f);
    rig->run(charge, 29.5, 0.5);
    EXPECT_EQ(rig->game.audio->pMusic, nullptr);
    EXPECT_FLOAT_EQ(rig->streaks().targetCoverage, 1.0f);
}

TEST_F(StoryIntroScenes, TheBlackCoronaFadesInFromFiveToTwentySeconds) {
    struct Case {
        double time;
        uint32_t alpha;
    };
    StoryIntroFeathers scene;
    EXPECT_EQ(scene.corona->color, 0x00000000u);
    EXPECT_FLOAT_EQ(scene.corona->scale.x, 2.0f);
    // Alpha is the whole part of 255 * e^2 with e = (t - 5) / 15. At 12.5 s, e = 0.5 gives 63.75,
    // so 63. The scene closes at 16.1 s, so the fade is cut off a little past half strength.
    for (const Case& c : {Case{5.0, 0}, Case{8.0, 10}, Case{12.5, 63}, Case{16.0, 137}}) {
        SCOPED_TRACE(c.time);
        rig->run(scene, c.time, 0.5);
        // The whole colour is compared, so a tint in red, green or blue would fail as well as a
        // wrong alpha.
        EXPECT_EQ(scene.corona->color, c.alpha << 24);
    }
}

// Seed 1: the count draw is 41, so 2 feathers; the first one's six draws
// give d = 2.1132741, r = 38.659668 (the offset (-19.9584, 33.1094)),
// s = 5.6822486, w = 0.9189025, g = 0.4299469, L = 4.3502808; the next
// burst 0.7567596 * 0.4 + 0.1 s later. The battleship has flown 1/25 of
// its way from (240, 72) to (-400, -72): it stands at (214.4, 66.24).
TEST_F(StoryIntroScenes, FeathersComeInBurstsFromTheBattleshipAfterOneSecond) {
    for (double step : {SIXTY_FPS, 0.5}) {
        SCOPED_TRACE(step);
        StoryIntroFeathers scene;
        while (scene.time + step <= 1.0) rig->frame(scene, step);
        EXPECT_EQ(scene.featherLayer->firstChild, nullptr);
        // Seeded just before the frame that may bring the first burst, so that the burst gets the
        // first draws of the sequence.
        seedProgramRandom(1);
        rig->frame(scene, step);
        // The scene's clock may round otherwise than the sum tested in the loop, so this frame can
        // still end at 1.0 s or before. No feather may have come by then, and one more frame
        // brings the burst.
        if (scene.time <= 1.0) {
            EXPECT_EQ(scene.featherLayer->firstChild, nullptr);
            rig->frame(scene, step);
        }
        ASSERT_GT(scene.time, 1.0);
        EXPECT_EQ(scene.featherLayer->getChildCount(), 2u);
        // The wait counts from the frame that made the burst, not from 1.0 s, so it is the same at
        // both steps.
        EXPECT_NEAR(scene.nextFeatherTime - scene.time, 0.4027038, 1e-6);
    }

    StoryIntroFeathers scene;
    rig->run(scene, 1.0, 0.5);
    seedProgramRandom(1);
    rig->frame(scene, 0.5);
    auto* first = dynamic_cast<AnimatedProp*>(scene.featherLayer->firstChild);
    ASSERT_NE(first, nullptr);
    // The frame ends at 1.5 s, yet the feather starts from where the battleship stood at 1.0 s:
    // 240 - 640 / 25 = 214.4 and 72 - 144 / 25 = 66.24.
    EXPECT_NEAR(first->animPosition.from.x, 214.4f, 1e-3f);
    EXPECT_NEAR(first->animPosition.from.y, 66.24f, 1e-3f);
    EXPECT_NEAR(first->animPosition.to.x, 194.4416f, 1e-3f);
    EXPECT_NEAR(first->animPosition.to.y, 99.3494f, 1e-3f);
    EXPECT_EQ(first->animPosition.curve, 3);
    // The speeds are one over the duration. The drift takes 4.35 s (about 0.2299 a second), the
    // growth half of that, and the turn a quarter longer.
    EXPECT_NEAR(first->animPosition.speed, 1.0f / 4.3502808f, 1e-6f);
    EXPECT_NEAR(first->animScale.from, 0.0f, 1e-6f);
    EXPECT_NEAR(first->animScale.to, 0.4299469f, 1e-6f);
    EXPECT_NEAR(first->animScale.speed, 2.0f / 4.3502808f, 1e-6f);
    EXPECT_NEAR(first->animAngle.speed, 1.0f / (1.25f * 4.3502808f), 1e-6f);
    // Under the battleship.
    EXPECT_EQ(scene.featherLayer->next, scene.battleship);

    // Bursts of 1 to 4 go on to the end; none is removed.
    size_t feathers = scene.featherLayer->getChildCount();
    while (!scene.bCloseRequested) {
        rig->frame(scene, 0.05);
        const size_t now = scene.featherLayer->getChildCount();
        // The counts are unsigned: if a feather were removed, the difference would wrap to a huge
        // number and fail here, so this one check covers both the burst's size and the removal.
        EXPECT_LE(now - feathers, 4u);
        feathers = now;
    }
    // A lower bound, not the exact count: bursts come 0.1 to 0.5 s apart until the close, with 1
    // to 4 feathers in each.
    EXPECT_GT(feathers, 60u);
}

TEST_F(StoryIntroScenes, TheChargeDarkensTheEarthAndTheHeroChargesOff) {
    struct Case {
        double time;
        uint32_t colour;
    };
    StoryIntroCharge scene;
    ASSERT_NE(scene.speaker, nullptr);
    EXPECT_FLOAT_EQ(scene.speaker->animPosition.value.x, 325.0f);
    EXPECT_FLOAT_EQ(scene.speaker->animPosition.value.y, 50.0f);
    EXPECT_FLOAT_EQ(scene.speaker->animThrust.value, 0.25f);
    // The Earth's centre 4 units below the screen's bottom, seen from -400: 0.75 * -240 - 4.
    EXPECT_FLOAT_EQ(scene.earth->position.y, -184.0f);
    // This depth gives the 0.75 above: from an eye at -400 the Earth is 300 away, against 400 for
    // the plane at 0.
    EXPECT_FLOAT_EQ(scene.earth->position.z, -100.0f);
    // Red, green and blue fall together while alpha stays full. 0x7f is 127, half of 255 rounded
    // down; at 30.5 s, just before the close at 31, 0x21 or 33 is left, so the Earth never turns
    // quite black.
    for (const Case& c : {Case{1.0, 0xffffffffu}, Case{18.0, 0xff7f7f7fu}, Case{30.5, 0xff212121u}}) {
        SCOPED_TRACE(c.time);
        rig->run(scene, c.time, 0.5);
        EXPECT_EQ(scene.earth->color, c.colour);
    }
    // Read at 30.5 s, where the loop left the scene. The angle is 0.98 of pi, slightly short of
    // the half turn the dinner ends on.
    EXPECT_NEAR(scene.speaker->animAngle.value, 3.0787609f, 1e-4f);
    EXPECT_NEAR(scene.speaker->animPosition.value.x, 0.0f, 1e-3f);
    EXPECT_NEAR(scene.speaker->animPosition.value.y, 100.0f, 1e-3f);
    EXPECT_NEAR(scene.speaker->animScale.value, 0.5f, 1e-4f);
    EXPECT_NEAR(scene.speaker->animThrust.value, 1.0f, 1e-4f);
}

// Mixed as the device would: silence before the hero's line at 26.1, the
// beep in the frame that says it.
TEST_F(StoryIntroScenes, TheHerosLineSoundsItsBeep) {
    StoryIntroDinner dinner;
    rig->run(dinner, 26.0, 0.5);
    // Nothing was mixed on the way here, so sounds started by earlier lines could still be waiting
    // in the mixer. Without this stop they would break the silence or pass for the beep.
    rig->game.audio->stopAll();
    EXPECT_EQ(introPeak(0.05), 0);
    rig->frame(dinner, 0.5);
    // The lines of 5.1, 14.1 and 26.1 s: the third is the hero's first, said in the frame from
    // 26.0 to 26.5.
    ASSERT_EQ(dinner.linesSaid.size(), 3u);
    EXPECT_GT(introPeak(0.05), 1000);
}
