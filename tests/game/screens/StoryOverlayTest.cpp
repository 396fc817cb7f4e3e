// The story scene base: the subtitle line replaced at once, speech only with
// a speaker, bubbles kept 5 units inside the screen on their open side,
// camera jumps dropping running moves, the closing pattern, and stand-ins
// that name themselves and close after 2 s.
#include "game/screens/StoryOverlay.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/OqaAudio.h"
#include "engine/audio/SoundStream.h"
#include "engine/core/ResourceManager.h"
#include "fx/FrameSkin.h"
#include "fx/ShakeCamera.h"
#include "game/framework/ResourceLookup.h"
#include "game/player/SpeechBubble.h"
#include "game/screens/CutsceneShip.h"
#include "game/hud/TextDisplay.h"
#include "menu/RingTransition.h"
#include "support/StoryRig.h"

namespace {

// A real scene with nothing of its own: no stand-in name, no timeline.
struct BareScene : StoryOverlay {
    BareScene() : StoryOverlay(L"BareScene", 0.0) {}
    // A hero's ship as the speaker, at (x, 0).
    CutsceneShip* addSpeaker(float x) {
        auto* ship = new CutsceneShip();
        ship->setPosition(x, 0.0f, 0.0f);
        propLayer->appendChild(ship);
        speaker = ship;
        return ship;
    }
};

int childCount(const OqaBase* o) { return static_cast<int>(o->getChildCount()); }

SpeechBubble* lastBubble(const StoryOverlay& scene) { return dynamic_cast<SpeechBubble*>(scene.propLayer->lastChild); }

// Many short words: the text wraps at whatever width the bubble gets.
const std::wstring LONG_LINE = L"ab cd ef gh ij kl mn op qr st uv wx yz ab cd ef gh ij kl mn op qr st uv wx yz";

}  // namespace

// One stage for the whole suite: building it is most of a test's time.
class StoryOverlayTest : public testing::Test {
protected:
    static void SetUpTestSuite() { rig = new StoryRig(); }
    static void TearDownTestSuite() {
        delete rig;
        rig = nullptr;
    }
    static StoryRig* rig;
};
StoryRig* StoryOverlayTest::rig = nullptr;

TEST_F(StoryOverlayTest, ANewSubtitleReplacesTheShownOneAtOnce) {
    BareScene scene;
    scene.showSubtitle(L"ABCDEF", 3.0);
    rig->frame(scene, 0.1);
    EXPECT_EQ(childCount(scene.subtitle), 6);
    scene.showSubtitle(L"XY", 3.0);
    EXPECT_EQ(childCount(scene.subtitle), 2);
    // The line sits centred at the bottom, as wide as 0.9 of the screen, and stays when empty.
    EXPECT_FLOAT_EQ(scene.subtitle->position[0], 0.0f);
    EXPECT_FLOAT_EQ(scene.subtitle->position[1], -230.0f);
    EXPECT_FLOAT_EQ(scene.subtitle->wrapWidth, 720.0f);
    scene.showSubtitle(L"", 1.0);
    rig->frame(scene, 0.1);
    EXPECT_EQ(scene.subtitleLayer->firstChild, scene.subtitle);
}

TEST_F(StoryOverlayTest, SpeakWithoutASpeakerShowsNothingAndIsSilent) {
    Sound* beep = rig->game.addSound(L"speechBeep");
    // Earlier tests' plays never end: nothing mixes.
    rig->game.audio->stopAll();
    BareScene scene;
    const int layer = childCount(scene.propLayer);
    scene.speak(L"hello", false, 2.0);
    EXPECT_EQ(childCount(scene.propLayer), layer);
    EXPECT_EQ(rig->game.soundStarts(beep), 0);

    // With a speaker: one bubble and one beep.
    scene.addSpeaker(0.0f);
    scene.speak(L"hello", false, 2.0);
    EXPECT_EQ(childCount(scene.propLayer), layer + 2);
    ASSERT_NE(lastBubble(scene), nullptr);
    EXPECT_EQ(scene.speaker->carried.get(), lastBubble(scene));
    EXPECT_EQ(rig->game.soundStarts(beep), 1);
}

TEST_F(StoryOverlayTest, ABubbleKeepsFiveUnitsInsideTheScreenOnItsOpenSide) {
    struct Case {
        float speakerX;
        bool bMirrored;
    };
    // The screen's edges are at -400 and 400.
    for (const Case& c : {Case{300.0f, false}, Case{-300.0f, true}}) {
        SCOPED_TRACE(c.speakerX);
        BareScene scene;
        scene.addSpeaker(c.speakerX);
        rig->frame(scene, 0.02);
        scene.speak(LONG_LINE, c.bMirrored, 5.0);
        SpeechBubble* bubble = lastBubble(scene);
        ASSERT_NE(bubble, nullptr);
        rig->frame(scene, 0.02);
        const float width = bubble->getFrameSkin()->size.width;
        EXPECT_FLOAT_EQ(bubble->position.x, c.speakerX + (c.bMirrored ? -20.0f : 20.0f));
        EXPECT_FLOAT_EQ(bubble->position.y, 20.0f);
        if (c.bMirrored) {
            EXPECT_FLOAT_EQ(bubble->scale.x, -1.0f);
            EXPECT_GE(bubble->position.x - width, -395.0f);
            // Narrowed, not shrunk to nothing: it still reaches well out.
            EXPECT_LT(bubble->position.x - width, -360.0f);
        } else {
            EXPECT_LE(bubble->position.x + width, 395.0f);
            EXPECT_GT(bubble->position.x + width, 360.0f);
        }
    }
}

TEST_F(StoryOverlayTest, SettingTheCameraDropsARunningMove) {
    BareScene moving;
    moving.moveCameraTo(6, 100.0f, 50.0f, 1.0);
    rig->run(moving, 2.0, 0.1);
    EXPECT_NEAR(moving.getCamera()->eye.x, 100.0f, 1e-3f);
    EXPECT_NEAR(moving.getCamera()->eye.y, 50.0f, 1e-3f);
    EXPECT_FLOAT_EQ(moving.getCamera()->eye.z, -400.0f);

    BareScene jumping;
    jumping.moveCameraTo(6, 100.0f, 50.0f, 1.0);
    rig->run(jumping, 0.5, 0.1);
    EXPECT_GT(jumping.getCamera()->eye.x, 10.0f);
    jumping.setCameraPosition(-50.0f, 10.0f);
    rig->run(jumping, 2.0, 0.1);
    EXPECT_FLOAT_EQ(jumping.getCamera()->eye.x, -50.0f);
    EXPECT_FLOAT_EQ(jumping.getCamera()->eye.y, 10.0f);
    EXPECT_FLOAT_EQ(jumping.getCamera()->eye.z, -400.0f);
}

TEST_F(StoryOverlayTest, AStandInShowsItsNameAndClosesAfterTwoSeconds) {
    StoryOverlay scene(L"StoryFinale");
    EXPECT_EQ(childCount(scene.subtitle), 11);
    rig->run(scene, 1.9, 0.1);
    EXPECT_FALSE(scene.bCloseRequested);
    rig->run(scene, 2.05, 0.05);
    EXPECT_TRUE(scene.bCloseRequested);
}

TEST_F(StoryOverlayTest, TheClosingPatternFadesOneSecondBeforeTheLength) {
    SoundStream* theme = findStreamResource(L"musicTheme");
    for (bool bFadeMusic : {false, true}) {
        SCOPED_TRACE(bFadeMusic);
        rig->streaks().targetCoverage = 0.0f;
        BareScene scene;
        scene.music = theme;
        scene.closeAt(3.0, bFadeMusic);
        scene.onActivate(true);
        EXPECT_EQ(rig->game.audio->pMusic, theme);
        rig->run(scene, 1.95, 0.05);
        EXPECT_FLOAT_EQ(rig->streaks().targetCoverage, 0.0f);
        rig->run(scene, 2.05, 0.05);
        EXPECT_FLOAT_EQ(rig->streaks().targetCoverage, 1.0f);
        EXPECT_EQ(rig->game.audio->pMusic, bFadeMusic ? nullptr : theme);
        rig->run(scene, 2.95, 0.05);
        EXPECT_FALSE(scene.bCloseRequested);
        rig->run(scene, 3.05, 0.05);
        EXPECT_TRUE(scene.bCloseRequested);
        rig->game.audio->stopAll();
    }
}
