// The controller's frame: the play-field rectangles, the far-view key, the
// deferred-enemy hold, the end of a wave; medals and the end of a game.
#include "game/controller/GameController.h"

#include <gtest/gtest.h>

#include <string>

#include "app/ProfileData.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/OqaGraphics.h"
#include "fx/ContextBlender.h"
#include "fx/ShakeCamera.h"
#include "game/program/GameGlobal.h"
#include "game/framework/PlayerInfo.h"
#include "game/session/MyRootObject.h"
#include "support/GameRig.h"

namespace {

// Expected edges in the order left, top, right, bottom with y pointing up, so top is positive and
// bottom negative. At one unit per pixel the ship rectangle lies 20 units inside the visible one
// at the sides, 30 at the top and 50 at the bottom. The outer one is 5 units larger than the
// ship's on each side, and the wide one is the visible one times 1.1 (400 gives 440, 240 gives
// 264).
struct Rects {
    float visible[4], ship[4], outer[4], wide[4];
};

// Uses EXPECT rather than ASSERT, so one wrong edge doesn't hide the others; the streamed index
// tells which edge failed.
void expectRects(const GameController* gc, const Rects& r) {
    for (int i = 0; i < 4; i++) {
        EXPECT_FLOAT_EQ(gc->getView().getVisibleRect()[i], r.visible[i]) << i;
        EXPECT_FLOAT_EQ(gc->getView().getShipRect()[i], r.ship[i]) << i;
        EXPECT_FLOAT_EQ(gc->getView().getShipRectOuter()[i], r.outer[i]) << i;
        EXPECT_FLOAT_EQ(gc->getView().getVisibleRectWide()[i], r.wide[i]) << i;
    }
}

// Writes the eye directly and runs no frame, so it suits a test that calls updateRectangles()
// itself straight afterwards. The tests that step the rig set the ShakeCamera's base position,
// because the eye follows from it during a frame.
void setCameraZ(GameController* gc, float z) {
    Camera* camera = gc->getPlayfieldBlender()->pCamera;
    camera->eye.z = z;
}

}  // namespace

// In each row half the visible width equals the camera's distance and the height follows the
// screen's aspect: 1024 by 768 at -512 gives 512 and 512 * 768 / 1024 = 384.
TEST(GameControllerTick, RectanglesFollowTheCameraDistance) {
    struct Case {
        int width, height;
        float z;
        Rects rects;
    };
    const Case cases[] = {
        // The logical screen at zoom 1: one unit per pixel.
        {800, 480, -400.0f,
         {{-400, 240, 400, -240}, {-380, 210, 380, -190}, {-385, 215, 385, -195}, {-440, 264, 440, -264}}},
        // Twice as far: two units per pixel.
        {800, 480, -800.0f,
         {{-800, 480, 800, -480}, {-760, 435, 760, -405}, {-765, 440, 765, -410}, {-880, 528, 880, -528}}},
        {1024, 768, -512.0f,
         {{-512, 384, 512, -384}, {-492, 354, 492, -334}, {-497, 359, 497, -339}, {-563.2f, 422.4f, 563.2f, -422.4f}}},
    };
    // One rig serves all rows, which works because each row sets the screen size and the camera
    // distance before it measures.
    GameRig rig;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        rig.screen.graphics->logicalWidth = c.width;
        rig.screen.graphics->logicalHeight = c.height;
        rig.onServer([&] {
            GameController* gc = GameRig::controllerOf(rig.server);
            setCameraZ(gc, c.z);
            gc->updateRectangles();
            expectRects(gc, c.rects);
        });
    }
}

// Checks that a plain frame computes the rectangles on server and client alike, with no direct
// call to updateRectangles().
TEST(GameControllerTick, EveryFrameRefreshesTheRectanglesOnEveryPeer) {
    GameRig rig;
    for (NetRole* role : {static_cast<NetRole*>(rig.server), static_cast<NetRole*>(rig.client)}) {
        GameController* gc = GameRig::controllerOf(role);
        gc->getView().setZoomNow(1.0f);
        gc->getPlayfieldBlender()->pCamera->eye.z = -400.0f;
        // The base is set along with the eye, so that the frame's camera update leaves the
        // distance at -400.
        static_cast<ShakeCamera*>(gc->getPlayfieldBlender()->pCamera)->setBasePosition(0.0f, 0.0f, -400.0f);
        // The visible rectangle is zeroed first, so the expected edges can only come from the step
        // that follows.
        const float stale[4] = {};
        gc->getView().setVisibleRect(stale);
    }
    rig.step();
    for (NetRole* role : {static_cast<NetRole*>(rig.server), static_cast<NetRole*>(rig.client)})
        expectRects(GameRig::controllerOf(role),
                    {{-400, 240, 400, -240}, {-380, 210, 380, -190}, {-385, 215, 385, -195}, {-440, 264, 440, -264}});
}

// The first test shows that a distance of -800 on this screen normally doubles the visible
// rectangle. Here the eye moves to -800 too, but the view factor of 2 is taken out again, so the
// play field stays that of -400 and only the picture shows more.
TEST(GameControllerTick, FarViewKeyDoublesTheDistanceAndKeepsTheRectangles) {
    GameRig rig;
    OqaInput* input = rig.screen.input.get();
    // The key works only outside release mode; the next test covers the other setting.
    rig.engine.bReleaseMode = false;
    for (NetRole* role : {static_cast<NetRole*>(rig.server), static_cast<NetRole*>(rig.client)}) {
        GameController* gc = GameRig::controllerOf(role);
        gc->getView().setZoomNow(1.0f);
        // Only the base position is set here; the step below carries it to the eye before the key
        // comes into play.
        static_cast<ShakeCamera*>(gc->getPlayfieldBlender()->pCamera)->setBasePosition(0.0f, 0.0f, -400.0f);
    }
    rig.step();
    // Pressed this frame.
    input->keyState[0x3B] = 1;
    // Down now and up before makes a press. The test keeps both key arrays itself, so the previous
    // state has to be moved on by hand between steps.
    input->previousKeyState[0x3B] = 0;
    rig.step();
    // From here the key counts as held. Three more frames must leave the factor at 2 and the eye
    // at -800, neither doubling again nor switching back.
    input->previousKeyState[0x3B] = 1;
    rig.step(3);
    for (NetRole* role : {static_cast<NetRole*>(rig.server), static_cast<NetRole*>(rig.client)}) {
        GameController* gc = GameRig::controllerOf(role);
        EXPECT_EQ(gc->getView().getViewFactor(), 2.0f);
        EXPECT_FLOAT_EQ(gc->getPlayfieldBlender()->pCamera->eye.z, -800.0f);
        expectRects(gc, {{-400, 240, 400, -240}, {-380, 210, 380, -190}, {-385, 215, 385, -195}, {-440, 264, 440, -264}});
    }
    // Released this frame.
    input->keyState[0x3B] = 0;
    // This step sees the key up now and down before, which is the release that ends the far view.
    rig.step();
    input->previousKeyState[0x3B] = 0;
    rig.step(3);
    for (NetRole* role : {static_cast<NetRole*>(rig.server), static_cast<NetRole*>(rig.client)}) {
        GameController* gc = GameRig::controllerOf(role);
        // The factor belongs to the held key: letting go restores 1 and the old distance on both
        // peers, without a second press.
        EXPECT_EQ(gc->getView().getViewFactor(), 1.0f);
        EXPECT_FLOAT_EQ(gc->getPlayfieldBlender()->pCamera->eye.z, -400.0f);
        EXPECT_FLOAT_EQ(gc->getView().getVisibleRect()[0], -400.0f);
    }
}

// Makes the same press as the test above, so the release flag alone accounts for the factor
// staying at 1.
TEST(GameControllerTick, FarViewKeyDoesNothingInARelease) {
    GameRig rig;
    rig.engine.bReleaseMode = true;
    rig.screen.input->keyState[0x3B] = 1;
    rig.screen.input->previousKeyState[0x3B] = 0;
    rig.step(2);
    EXPECT_EQ(GameRig::controllerOf(rig.server)->getView().getViewFactor(), 1.0f);
}

// Rows sit on both sides of each limit. The ratio medals need nine tenths, reached exactly by 9 of
// 10 and missed by 17 of 19 (about 0.895). Coins, shots and food also need a count of at least 10,
// so a perfect 9 of 9 earns nothing. Kinds 0 to 3 read the wave's counts, kinds 4 to 8 the
// planet's.
TEST(GameControllerTick, MedalsCompareRatiosExactly) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; a row that needs
        // a capture would not compile.
        void (*fill)(Stats& wave, Stats& planet);
        bool bPlanetCompleted;
        int kind;
        bool bEarned;
    };
    const Case cases[] = {
        {"multikill 40", [](Stats& w, Stats&) { w.largestMultikill.set(40); }, false, 0, true},
        {"multikill 39", [](Stats& w, Stats&) { w.largestMultikill.set(39); }, false, 0, false},
        {"coins 9 of 10", [](Stats& w, Stats&) { w.coinsSpawned.set(10); w.coinsCollected.set(9); }, false, 1, true},
        {"coins 8 of 10", [](Stats& w, Stats&) { w.coinsSpawned.set(10); w.coinsCollected.set(8); }, false, 1, false},
        {"coins 9 of 9", [](Stats& w, Stats&) { w.coinsSpawned.set(9); w.coinsCollected.set(9); }, false, 1, false},
        {"shots 18 of 20", [](Stats& w, Stats&) { w.shotsFired.set(20); w.shotsImpacted.set(18); }, false, 2, true},
        {"shots 9 of 10", [](Stats& w, Stats&) { w.shotsFired.set(10); w.shotsImpacted.set(9); }, false, 2, true},
        {"shots 9 of 9", [](Stats& w, Stats&) { w.shotsFired.set(9); w.shotsImpacted.set(9); }, false, 2, false},
        {"food 90 of 100", [](Stats& w, Stats&) { w.foodSpawned.set(100); w.foodCollected.set(90); }, false, 3, true},
        {"food 9 of 10", [](Stats& w, Stats&) { w.foodSpawned.set(10); w.foodCollected.set(9); }, false, 3, true},
        {"food 9 of 9", [](Stats& w, Stats&) { w.foodSpawned.set(9); w.foodCollected.set(9); }, false, 3, false},
        {"kills 17 of 19", [](Stats&, Stats& p) { p.enemiesSpawned.set(19); p.enemiesKilled.set(17); }, true, 4, false},
        {"kills 9 of 10", [](Stats&, Stats& p) { p.enemiesSpawned.set(10); p.enemiesKilled.set(9); }, true, 4, true},
        {"kills 9 of 10, planet not done", [](Stats&, Stats& p) { p.enemiesSpawned.set(10); p.enemiesKilled.set(9); },
         false, 4, false},
        {"no deaths", [](Stats&, Stats&) {}, true, 5, true},
        {"a death", [](Stats&, Stats& p) { p.livesLost.set(1); }, true, 5, false},
        {"no missiles", [](Stats&, Stats&) {}, true, 6, true},
        {"no satellites", [](Stats&, Stats& p) { p.satelliteShotsFired.set(0); }, true, 7, true},
        {"no power-up spawned", [](Stats&, Stats&) {}, true, 8, false},
        {"power-ups left alone", [](Stats&, Stats& p) { p.powerupsSpawned.set(3); }, true, 8, true},
        {"a power-up taken", [](Stats&, Stats& p) { p.powerupsSpawned.set(3); p.powerupsCollected.set(1); }, true, 8,
         false},
    };
    for (const Case& c : cases) {
        // Fresh counts for each row. The rows with an empty fill rely on a new Stats holding
        // zeros, which earns kinds 5 and 6 but not kind 8, since that one needs a power-up to have
        // spawned.
        Stats wave, planet;
        c.fill(wave, planet);
        // Left uninitialised, so getMedalFlags must write false as well as true; only the row's
        // own kind is read back.
        bool flags[9];
        Awards::getMedalFlags(wave, planet, c.bPlanetCompleted, flags);
        EXPECT_EQ(flags[c.kind], c.bEarned) << c.what;
    }
}

TEST(GameControllerTick, MedalsGoToTheProfileTalliesAndTheSoloPlayer) {
    GameRig rig;
    rig.addSound(L"bonusBeep");
    GameController* gc = GameRig::controllerOf(rig.server);
    ProfileData& profile = rig.global->profiles.profiles[rig.global->profiles.currentProfile];
    rig.onServer([&] {
        // A difficulty other than 0 shows that the counters are kept apart by difficulty.
        gc->setDifficulty(1);
        gc->getAwards().waveStats.largestMultikill.set(40);
        // Without a spawned power-up kind 8 could not be earned, however few were taken.
        gc->getAwards().planetStats.powerupsSpawned.set(2);
        gc->getAwards().evaluateMedals(true);
    });
    rig.step(2);
    // Kinds 0 and 5 to 8 (nothing lost, used or taken on the planet).
    const int expected[9] = {1, 0, 0, 0, 0, 1, 1, 1, 1};
    for (int k = 0; k < 9; k++) {
        EXPECT_EQ(gc->getAwards().tallies[k], expected[k]) << k;
        // Each difficulty has a block of 13 counters starting at index 1, so difficulty 1 puts
        // medal 0 at 14 and medal 8 at 22.
        EXPECT_EQ(profile.counters[1 + 13 * 1 + k].get(), expected[k]) << k;
    }
    // Difficulty 0 keeps its counts.
    EXPECT_EQ(profile.counters[1].get(), 0);
    // One medal bonus (kind 11) for the five.
    EXPECT_EQ(gc->getAwards().tallies[30 + 11], 1);
}

// The entry counts waves from 1 while the controller counts from 0, so index 57 is entered as 58.
// Save slot 0 goes in both rows; slot 1 goes only when the game was completed.
TEST(GameControllerTick, FinalizeGameEntersTheScoreWithTheWaveReached) {
    struct Case {
        bool bCompleted;
        int32_t waveIndex;
        int32_t waves;
        bool bPlanetSaveKept;
    };
    const Case cases[] = {{false, 57, 58, true}, {true, 120, 121, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.waveIndex);
        // A new rig for each row, because finalizing changes the profile, the high scores and the
        // log.
        GameRig rig;
        GameController* gc = GameRig::controllerOf(rig.server);
        ProfileData& profile = rig.global->profiles.profiles[rig.global->profiles.currentProfile];
        profile.setName(L"Ann");
        profile.bSavedGame[0] = profile.bSavedGame[1] = true;
        rig.onServer([&] {
            auto* root = dynamic_cast<MyRootObject*>(rig.server->root);
            root->findSoloPlayerInfo()->score = 123456;
            gc->setWaveIndex(c.waveIndex);
            gc->setDifficulty(2);
            // Kills of the wave still running; finalizeGame has to carry them into both the career
            // and the wave's own record.
            gc->getAwards().waveStats.enemiesKilled.set(7);
            gc->finalizeGame(c.bCompleted);
        });
        // The score takes the top place, so the highlighted index and the entry read below are
        // both 0.
        EXPECT_EQ(rig.global->highlightedHighScore, 0);
        const HIGHSCOREENTRY& entry = rig.global->config.highScores[0];
        EXPECT_STREQ(entry.name, "Ann");
        EXPECT_EQ(entry.score, 123456);
        EXPECT_EQ(entry.waves, c.waves);
        EXPECT_EQ(entry.difficulty, 2);
        EXPECT_FALSE(profile.bSavedGame[0]);
        EXPECT_EQ(profile.bSavedGame[1], c.bPlanetSaveKept);
        EXPECT_EQ(profile.career.missionsFlown.get(), 1);
        EXPECT_EQ(profile.career.missionsCompleted.get(), c.bCompleted ? 1 : 0);
        EXPECT_EQ(profile.career.enemiesKilled.get(), 7);
        // Indexed by difficulty first, then by wave index counted from 0, unlike the entry's wave
        // number.
        EXPECT_EQ(profile.waveStats[2][c.waveIndex].enemiesKilled.get(), 7);
        EXPECT_NE(rig.readLog().find("S       finalizeGame |   Finalizing game."), std::string::npos);
    }
}

// The save, the score table and the career belong to local play, so a network game must leave them
// as they were.
TEST(GameControllerTick, FinalizeGameInANetworkGameOnlyWritesItsLine) {
    GameRig::Setup setup;
    setup.gameType = 2;
    GameRig rig(setup);
    GameController* gc = GameRig::controllerOf(rig.server);
    ProfileData& profile = rig.global->profiles.profiles[rig.global->profiles.currentProfile];
    profile.bSavedGame[0] = true;
    // Taken before the call, so the check holds whatever scores the table starts with.
    const int32_t topScore = rig.global->config.highScores[0].score;
    rig.onServer([&] { gc->finalizeGame(false); });
    EXPECT_EQ(rig.global->highlightedHighScore, -1);
    EXPECT_EQ(rig.global->config.highScores[0].score, topScore);
    EXPECT_TRUE(profile.bSavedGame[0]);
    EXPECT_EQ(profile.career.missionsFlown.get(), 0);
    EXPECT_NE(rig.readLog().find("finalizeGame |   Finalizing game."), std::string::npos);
}
