// The battleship's retreat and the two oracle scenes: their scripts at 60
// frames a second and at half-second steps, the oracle's bubbles standing
// where they were made (newer over older, none replaced), the hero's riding
// with the ship, the retreat's feathers from the upper-left corner, and the
// retreat's music playing on at its close; and every story scene played
// through on a peer that draws nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "app/GodCorona.h"
#include "engine/audio/OqaAudio.h"
#include "engine/audio/SoundStream.h"
#include "engine/core/ResourceManager.h"
#include "engine/language/StringIds.h"
#include "fx/ShakeCamera.h"
#include "game/effects/SunGlow.h"
#include "game/player/SpeechBubble.h"
#include "game/screens/AnimatedProp.h"
#include "game/screens/CutsceneShip.h"
#include "game/screens/FortuneTellerProp.h"
#include "game/screens/HenPilotProp.h"
#include "game/screens/StoryArrivalCavePlanet.h"
#include "game/screens/StoryArrivalIcePlanet.h"
#include "game/screens/StoryArrivalWaterPlanet.h"
#include "game/screens/StoryArtifactCavePlanet.h"
#include "game/screens/StoryArtifactIcePlanet.h"
#include "game/screens/StoryArtifactWaterPlanet.h"
#include "game/screens/StoryArtifactsDelivered.h"
#include "game/screens/StoryDeviceAssembled.h"
#include "game/screens/StoryDeviceWorking.h"
#include "game/screens/StoryEarthReturn.h"
#include "game/screens/StoryFinale.h"
#include "game/screens/StoryHenterpriseRetreats.h"
#include "game/screens/StoryIntroBattleship.h"
#include "game/screens/StoryIntroCharge.h"
#include "game/screens/StoryIntroDinner.h"
#include "game/screens/StoryIntroFeathers.h"
#include "game/screens/StoryOracleBriefing.h"
#include "game/screens/StoryRematch.h"
#include "menu/RingTransition.h"
#include "platform/ProgramRandom.h"
#include "support/LogicalScreen.h"
#include "support/StoryRig.h"
#include "support/StoryScript.h"

namespace {

// 20 lines.
const ExpectedScript RETREAT_SCRIPT{
    {
        {2.1, 'S', TEXT_CUTSCENEFORTUNETELLERJOURNEY1, 4, false},
        {6.1, 'H', TEXT_CUTSCENEFORTUNETELLERJOURNEY2, 3, true},
        {9.1, 'S', TEXT_CUTSCENEFORTUNETELLERJOURNEY3, 4, false},
        {13.1, 'S', TEXT_CUTSCENEFORTUNETELLERJOURNEY4, 5, false},
        {18.1, 'S', TEXT_CUTSCENEFORTUNETELLERJOURNEY5, 7, false},
        {25.1, 'S', TEXT_CUTSCENEFORTUNETELLERJOURNEY6, 5, false},
        {30.1, 'H', TEXT_CUTSCENEFORTUNETELLERJOURNEY7, 4, true},
        {34.1, 'S', TEXT_CUTSCENEFORTUNETELLERJOURNEY8, 6, false},
        {40.1, 'S', TEXT_CUTSCENEFORTUNETELLERJOURNEY9, 5, false},
        {45.1, 'S', TEXT_CUTSCENEFORTUNETELLERJOURNEY10, 4, false},
        {49.1, 'S', TEXT_CUTSCENEFORTUNETELLERJOURNEY11, 7, false},
        {57.1, 'H', TEXT_CUTSCENEFORTUNETELLERJOURNEY12, 5, true},
        {63.1, 'H', TEXT_CUTSCENEFORTUNETELLERJOURNEY13, 7, true},
        {70.1, 'H', TEXT_CUTSCENEFORTUNETELLERJOURNEY14, 4, true},
        {74.1, 'S', TEXT_CUTSCENEFORTUNETELLERJOURNEY15, 5, false},
        {79.1, 'S', TEXT_CUTSCENEFORTUNETELLERJOURNEY16, 4, false},
        {83.1, 'H', TEXT_CUTSCENEFORTUNETELLERJOURNEY17, 4, true},
        {87.1, 'S', TEXT_CUTSCENEFORTUNETELLERJOURNEY18, 4, false},
        {92.1, 'S', TEXT_CUTSCENEFORTUNETELLERJOURNEY19, 4, false},
        {96.1, 'H', TEXT_CUTSCENEFORTUNETELLERJOURNEY20, 4, true},
    },
    2.1,
    103.1,
};
// 36 lines.
const ExpectedScript BRIEFING_SCRIPT{
    {
        {3.1, 'S', TEXT_CUTSCENEFORTUNETELLERARRIVE1, 3, false},
        {7.1, 'H', TEXT_CUTSCENEFORTUNETELLERARRIVE2, 2, true},
        {11.1, 'O', TEXT_CUTSCENEFORTUNETELLERARRIVE3, 3, true},
        {14.1, 'H', TEXT_CUTSCENEFORTUNETELLERARRIVE4, 4, true},
        {18.1, 'O', TEXT_CUTSCENEFORTUNETELLERARRIVE5, 4, true},
        {22.1, 'O', TEXT_CUTSCENEFORTUNETELLERARRIVE6, 3, true},
        {25.1, 'O', TEXT_CUTSCENEFORTUNETELLERARRIVE7, 3, true},
        {29.1, 'H', TEXT_CUTSCENEFORTUNETELLERARRIVE8, 3, true},
        {32.1, 'H', TEXT_CUTSCENEFORTUNETELLERARRIVE9, 3, true},
        {37.1, 'O', TEXT_CUTSCENEFORTUNETELLERARRIVE10, 4, true},
        {44.1, 'H', TEXT_CUTSCENEFORTUNETELLERARRIVE11, 2, true},
        {46.1, 'O', TEXT_CUTSCENEFORTUNETELLERARRIVE12, 3, true},
        {52.1, 'O', TEXT_CUTSCENEFORTUNETELLERARRIVE13, 3, true},
        {55.1, 'O', TEXT_CUTSCENEFORTUNETELLERARRIVE14, 5, true},
        {60.1, 'H', TEXT_CUTSCENEFORTUNETELLERARRIVE15, 3, true},
        {63.1, 'O', TEXT_CUTSCENEFORTUNETELLERARRIVE16, 8, true},
        {71.1, 'H', TEXT_CUTSCENEFORTUNETELLERARRIVE17, 2, true},
        {73.1, 'O', TEXT_CUTSCENEFORTUNETELLERARRIVE18, 3, true},
        {78.1, 'O', TEXT_CUTSCENEFORTUNETELLERARRIVE19, 4, true},
        {83.1, 'O', TEXT_CUTSCENEFORTUNETELLERARRIVE20, 4, true},
        {87.1, 'H', TEXT_CUTSCENEFORTUNETELLERARRIVE21, 2, true},
        {90.1, 'O', TEXT_CUTSCENEFORTUNETELLERARRIVE22, 4, true},
        {94.1, 'H', TEXT_CUTSCENEFORTUNETELLERARRIVE23, 2, true},
        {97.1, 'O', TEXT_CUTSCENEFORTUNETELLERARRIVE24, 4, true},
        {102.1, 'H', TEXT_CUTSCENEFORTUNETELLERARRIVE25, 3, true},
        {106.1, 'O', TEXT_CUTSCENEFORTUNETELLERARRIVE26, 4, true},
        {110.1, 'H', TEXT_CUTSCENEFORTUNETELLERARRIVE27, 3, true},
        {114.1, 'O', TEXT_CUTSCENEFORTUNETELLERARRIVE28, 8, true},
        {122.1, 'H', TEXT_CUTSCENEFORTUNETELLERARRIVE29, 2, true},
        {125.1, 'O', TEXT_CUTSCENEFORTUNETELLERARRIVE30, 6, true},
        {133.1, 'O', TEXT_CUTSCENEFORTUNETELLERARRIVE31, 4, true},
        {137.1, 'O', TEXT_CUTSCENEFORTUNETELLERARRIVE32, 3, true},
        {143.1, 'S', TEXT_CUTSCENEFORTUNETELLERARRIVE33, 3, false},
        {148.1, 'H', TEXT_CUTSCENEFORTUNETELLERARRIVE34, 5, true},
        {153.1, 'H', TEXT_CUTSCENEFORTUNETELLERARRIVE35, 5, true},
        {158.1, 'S', TEXT_CUTSCENEFORTUNETELLERARRIVE36, 3, false},
    },
    0.1,
    166.1,
};
// 22 lines.
const ExpectedScript RETURN_SCRIPT{
    {
        {14.1, 'H', TEXT_CUTSCENEFORTUNETELLERRETURN1, 3, true},
        {18.1, 'O', TEXT_CUTSCENEFORTUNETELLERRETURN2, 3, true},
        {21.1, 'O', TEXT_CUTSCENEFORTUNETELLERRETURN3, 4, true},
        {26.1, 'H', TEXT_CUTSCENEFORTUNETELLERRETURN4, 3, true},
        {30.1, 'H', TEXT_CUTSCENEFORTUNETELLERRETURN5, 3, true},
        {35.1, 'O', TEXT_CUTSCENEFORTUNETELLERRETURN6, 3, true},
        {40.1, 'O', TEXT_CUTSCENEFORTUNETELLERRETURN7, 3, true},
        {43.1, 'O', TEXT_CUTSCENEFORTUNETELLERRETURN8, 5, true},
        {49.1, 'H', TEXT_CUTSCENEFORTUNETELLERRETURN9, 2, true},
        {54.1, 'O', TEXT_CUTSCENEFORTUNETELLERRETURN10, 4, true},
        {59.1, 'H', TEXT_CUTSCENEFORTUNETELLERRETURN11, 2, true},
        {66.1, 'O', TEXT_CUTSCENEFORTUNETELLERRETURN12, 3, true},
        {70.1, 'O', TEXT_CUTSCENEFORTUNETELLERRETURN13, 10, true},
        {82.1, 'O', TEXT_CUTSCENEFORTUNETELLERRETURN14, 4, true},
        {89.1, 'H', TEXT_CUTSCENEFORTUNETELLERRETURN15, 3, true},
        {93.1, 'O', TEXT_CUTSCENEFORTUNETELLERRETURN16, 3, true},
        {99.1, 'O', TEXT_CUTSCENEFORTUNETELLERRETURN17, 3, true},
        {104.1, 'H', TEXT_CUTSCENEFORTUNETELLERRETURN18, 3, true},
        {108.1, 'H', TEXT_CUTSCENEFORTUNETELLERRETURN19, 3, true},
        {112.1, 'O', TEXT_CUTSCENEFORTUNETELLERRETURN20, 2, true},
        {115.1, 'O', TEXT_CUTSCENEFORTUNETELLERRETURN21, 5, true},
        {121.1, 'H', TEXT_CUTSCENEFORTUNETELLERRETURN22, 3, true},
    },
    0.1,
    130.1,
};

}  // namespace

// One stage for the whole suite: building it is most of a test's time.
class StoryDialogueScenes : public testing::Test {
protected:
    // The stage is shared by the tests of this suite, so what one of them changes on it is still
    // there for the next; SetUp puts back only what it names.
    static void SetUpTestSuite() { rig = new StoryRig(); }
    static void TearDownTestSuite() {
        delete rig;
        rig = nullptr;
    }
    // Clears what an earlier test leaves on the shared stage. The streak coverage matters because
    // the retreat's close sets its target to 1, while the test of that close expects 0 until
    // shortly before the end. Stopping sounds and music lets later checks of the playing music be
    // put down to the scene under test.
    void SetUp() override {
        rig->streaks().targetCoverage = 0.0f;
        rig->game.audio->stopAll();
        rig->game.audio->stopMusic();
    }
    // Null until the suite is set up. A test that builds its own stage instead would pay the
    // building time again.
    static StoryRig* rig;
};
StoryRig* StoryDialogueScenes::rig = nullptr;

TEST_F(StoryDialogueScenes, EachScriptPlaysOnCueAtSixtyFramesASecondAndAtHalfSecondSteps) {
    // A scene can be played only once from its start, so the table holds a factory and not a
    // scene. The script is held by reference; it refers to the constants above, which outlive the
    // table.
    struct Case {
        const char* name;
        std::function<StoryOverlay*()> make;
        const ExpectedScript& script;
    };
    const Case cases[] = {
        {"retreat", [] { return new StoryHenterpriseRetreats(); }, RETREAT_SCRIPT},
        {"briefing", [] { return new StoryOracleBriefing(); }, BRIEFING_SCRIPT},
        {"return", [] { return new StoryArtifactsDelivered(); }, RETURN_SCRIPT},
    };
    // The two steps catch different faults. At 1/60 a cue is met almost on its time; at 0.5 it
    // falls between ticks, so a cue at 2.1 is passed over at 2.0 and must still be played, once,
    // by the tick at 2.5.
    for (const Case& c : cases)
        for (double step : {1.0 / 60.0, 0.5}) {
            SCOPED_TRACE(c.name);
            // Takes ownership of the raw pointer from the factory, so each scene is destroyed
            // before the next one is built on the same stage.
            std::unique_ptr<StoryOverlay> scene(c.make());
            expectScript(*rig, *scene, c.script, step);
        }
}

TEST_F(StoryDialogueScenes, TheOraclesBubblesStandWhereMadeNewerOverOlderNoneReplaced) {
    // Kept to count its starts: the two oracleSays calls below must start it once each, which
    // gives the 2 expected.
    Sound* beep2 = rig->game.addSound(L"speechBeep2");
    rig->game.audio->stopAll();
    StoryOracleBriefing scene;
    // The second argument of run is the scene time to reach, not a duration, and the third is the
    // step. The whole test ends at 5.0, ahead of the first scripted bubble at 7.1, so the two
    // bubbles made by hand are the only ones there.
    rig->run(scene, 1.0, 0.5);
    scene.oracleSays(L"one two three", true, 6.0);
    rig->run(scene, 2.0, 0.5);
    scene.oracleSays(L"four five", false, 6.0);
    EXPECT_EQ(rig->game.soundStarts(beep2), 2);
    // The camera pans on; the bubbles stay.
    rig->run(scene, 5.0, 0.5);
    // The list follows the order of the children, so index 0 is the line said first. The size is
    // asserted, not just expected, because both entries are indexed below.
    const std::vector<SpeechBubble*> bubbles = storyChildren<SpeechBubble>(*scene.propLayer);
    ASSERT_EQ(bubbles.size(), 2u);
    for (SpeechBubble* bubble : bubbles) {
        EXPECT_FLOAT_EQ(bubble->position.x, -80.0f);
        EXPECT_FLOAT_EQ(bubble->position.y, 0.0f);
        EXPECT_EQ(bubble->textColour, 0xffff00ffu);
        EXPECT_GT(bubble->displayTime, 0.0);
    }
    // The flag given to oracleSays decides the mirroring: true for the first line gives a
    // horizontal scale of -1, false for the second leaves it at 1.
    EXPECT_FLOAT_EQ(bubbles[0]->scale.x, -1.0f);
    EXPECT_FLOAT_EQ(bubbles[1]->scale.x, 1.0f);
    // The older one still has its own time left; the newer one is drawn after it.
    EXPECT_NEAR(bubbles[0]->displayTime, 2.0, 1e-9);
    // Each bubble counts down from its own start. The first was made at 1.0 with 6 seconds, so at
    // 5.0 it has 6 - 4 = 2 left; the second was made at 2.0 and has 6 - 3 = 3.
    EXPECT_NEAR(bubbles[1]->displayTime, 3.0, 1e-9);
    // The ship's carried slot is where the hero's bubble goes. The oracle's lines must leave it
    // empty, or they would travel with the ship.
    EXPECT_EQ(scene.speaker->carried.get(), nullptr);
}

// The hero's line at 7.1 rides with the ship still flying in; the oracle's
// at 11.1 stays put while the camera settles.
TEST_F(StoryDialogueScenes, TheHerosBubbleMovesWithTheShip) {
    StoryOracleBriefing scene;
    ASSERT_NE(scene.speaker, nullptr);
    // Read before the first tick, so these are the places the constructor sets: the camera at -800
    // and the ship 400 further left.
    EXPECT_FLOAT_EQ(scene.getCamera()->eye.x, -800.0f);
    EXPECT_FLOAT_EQ(scene.speaker->animPosition.value.x, -1200.0f);
    // 7.5 is the first half-second tick after the cue at 7.1, so the bubble has just been made and
    // the ship is still on its way.
    rig->run(scene, 7.5, 0.5);
    auto* bubble = dynamic_cast<SpeechBubble*>(scene.speaker->carried.get());
    ASSERT_NE(bubble, nullptr);
    const float firstX = bubble->position.x;
    // The line lasts 2 seconds, so both times fall within it and the slot must still hold the very
    // same bubble, not a new one.
    for (double time : {8.0, 8.5}) {
        rig->run(scene, time, 0.5);
        ASSERT_EQ(scene.speaker->carried.get(), bubble);
        // Carried at its offset from the ship's whole-unit position.
        EXPECT_FLOAT_EQ(bubble->position.x, std::trunc(scene.speaker->position.x) - 20.0f);
        // The fraction is dropped towards zero before the offset is added. A ship at x -420.7
        // counts as -420, which puts the bubble at -440; rounding down would give -441.
        EXPECT_FLOAT_EQ(bubble->position.y, std::trunc(scene.speaker->position.y) + 20.0f);
    }
    // Without this the offset checks above would also pass for a ship that stood still.
    EXPECT_GT(bubble->position.x, firstX + 10.0f);
    // The hen pilot flew off to the right; the ship arrived by 10.1.
    rig->run(scene, 12.5, 0.5);
    EXPECT_NEAR(scene.henPilot->animPosition.value.x, 2000.0f, 1e-3f);
    EXPECT_NEAR(scene.speaker->animPosition.value.x, -150.0f, 1e-3f);
    EXPECT_NEAR(scene.speaker->animPosition.value.y, -100.0f, 1e-3f);
    // The camera has ended its pan from -800, so the ship's resting place at (-150, -100) is now
    // seen from the middle of the scene.
    EXPECT_NEAR(scene.getCamera()->eye.x, 0.0f, 1e-3f);
}

TEST_F(StoryDialogueScenes, TheReturningShipCrossesSmallThenComesBackFullSize) {
    StoryArtifactsDelivered scene;
    ASSERT_NE(scene.speaker, nullptr);
    // The start is the mirror image of the briefing's: camera at 800 and ship at 1200, coming from
    // the right, but at half size.
    EXPECT_FLOAT_EQ(scene.getCamera()->eye.x, 800.0f);
    EXPECT_FLOAT_EQ(scene.speaker->animPosition.value.x, 1200.0f);
    EXPECT_FLOAT_EQ(scene.speaker->animPosition.value.y, 120.0f);
    EXPECT_FLOAT_EQ(scene.speaker->animScale.value, 0.5f);
    // The fortune teller is drawn over the ship.
    EXPECT_NE(dynamic_cast<FortuneTellerProp*>(scene.propLayer->lastChild), nullptr);
    // The crossing started in the frame that reached 0.1 and moved with it:
    // 16 steps of its 20.
    rig->run(scene, 8.0, 0.5);
    // Ticks at 0.5, 1.0 and so on up to 8.0 make 16 steps. With a way of 2400 to the left, 16/20
    // of it is 1920, and 1200 - 1920 = -720. The height stays at 120 because the crossing is
    // level.
    EXPECT_NEAR(scene.speaker->animPosition.value.x, -720.0f, 0.05f);
    EXPECT_FLOAT_EQ(scene.speaker->animPosition.value.y, 120.0f);
    rig->run(scene, 8.5, 0.5);
    EXPECT_FLOAT_EQ(scene.speaker->animScale.value, 1.0f);
    // One more step of the first crossing would only reach 1200 - 2040 = -840. A position left of
    // -1000 together with full size therefore shows that the second flight has taken over.
    EXPECT_LT(scene.speaker->animPosition.value.x, -1000.0f);
    // Turning back from -pi/4.
    const float heading = std::remainder(scene.speaker->animAngle.value, 6.2831855f);
    // The remainder brings the angle into the range from -pi to pi, so a stored 5.8 reads as about
    // -0.483. Both bounds are strict: the turn back has begun but is not finished.
    EXPECT_LT(heading, 0.0f);
    EXPECT_GT(heading, -0.7853982f);
    // By 13.5 the ship must be at rest and upright, ahead of the first line of the script at 14.1.
    rig->run(scene, 13.5, 0.5);
    EXPECT_NEAR(scene.speaker->animPosition.value.x, -150.0f, 1e-3f);
    EXPECT_NEAR(scene.speaker->animPosition.value.y, -100.0f, 1e-3f);
    EXPECT_NEAR(std::remainder(scene.speaker->animAngle.value, 6.2831855f), 0.0f, 1e-5f);
}

// Seed 1: the second feather's draws b1 to b5 are 0.2399292, 0.1751404,
// 0.4479675, 0.4114075, 0.8732910: direction -1.2956865, distance 46.052818
// from (-400, 240), angle 2.8146632, swing to 0.3097684, scale 0.9096860.
TEST_F(StoryDialogueScenes, TheRetreatsFeathersSpreadFromTheUpperLeftCorner) {
    // The seed has to be set before the scene is built: the feathers take their random draws in
    // the constructor, and no tick is run in this test.
    seedProgramRandom(1);
    StoryHenterpriseRetreats scene;
    const std::vector<AnimatedProp*> feathers = storyChildren<AnimatedProp>(*scene.propLayer);
    ASSERT_EQ(feathers.size(), 100u);
    const AnimatedProp& second = *feathers[1];
    // The distance is 800 times the square of b1: 800 * 0.0575660 = 46.0528. The direction is (b2
    // - 1) * pi/2 = -1.2956865. From the corner that leads 12.5104 to the right and 44.3210 down,
    // to (-387.4896, 195.6790).
    EXPECT_NEAR(second.animPosition.value.x, -387.4896f, 1e-3f);
    EXPECT_NEAR(second.animPosition.value.y, 195.6790f, 1e-3f);
    // The angle is b3 of a full turn: 0.4479675 * 2 pi = 2.8146632.
    EXPECT_NEAR(second.animAngle.value, 2.8146632f, 1e-6f);
    EXPECT_NEAR(second.animSwing.to, 0.3097684f, 1e-5f);
    EXPECT_NEAR(second.animSwing.speed, 1.0f / 90.0f, 1e-7f);
    EXPECT_NEAR(second.animScale.value, 0.9096860f, 1e-6f);
    // The distance is at most 800 and the direction lies between straight down and straight right,
    // so the feathers fill a quarter disc around (-400, 240). Its box runs from -400 to 400 across
    // and from -560 to 240 in height; the 1e-3 allows for rounding.
    for (const AnimatedProp* feather : feathers) {
        EXPECT_LE(feather->animPosition.value.x, 400.0f + 1e-3f);
        EXPECT_GE(feather->animPosition.value.y, -560.0f - 1e-3f);
        EXPECT_GE(feather->animPosition.value.x, -400.0f - 1e-3f);
        EXPECT_LE(feather->animPosition.value.y, 240.0f + 1e-3f);
    }
    // The sun and its half-transparent shadow at (-300, 180).
    const std::vector<SunGlow*> suns = storyChildren<SunGlow>(*scene.propLayer);
    ASSERT_EQ(suns.size(), 1u);
    EXPECT_FLOAT_EQ(suns[0]->position.x, -300.0f);
    EXPECT_FLOAT_EQ(suns[0]->position.y, 180.0f);
    EXPECT_FLOAT_EQ(scene.corona->position.x, -300.0f);
    EXPECT_FLOAT_EQ(scene.corona->position.y, 180.0f);
    // The top byte is the alpha: 0x80 is 128 of 255, over black.
    EXPECT_EQ(scene.corona->color, 0x80000000u);
}

TEST_F(StoryDialogueScenes, TheRetreatEndsWithItsMusicPlaying) {
    auto* theme = dynamic_cast<SoundStream*>(rig->game.resources->find(L"musicTheme", false));
    ASSERT_NE(theme, nullptr);
    StoryHenterpriseRetreats scene;
    EXPECT_EQ(scene.music, theme);
    // The scene is not pushed on a screen stack here, so the test activates it by hand; this is
    // the call that should set the scene's music playing.
    scene.onActivate(true);
    EXPECT_EQ(rig->game.audio->pMusic, theme);
    rig->run(scene, 102.0, 0.5);
    EXPECT_FLOAT_EQ(rig->streaks().targetCoverage, 0.0f);
    // The hero flies off to the left.
    rig->run(scene, 103.0, 0.5);
    // The target changes between 102.0 and 103.0, so the streaks are called for before the scene
    // closes.
    EXPECT_FLOAT_EQ(rig->streaks().targetCoverage, 1.0f);
    EXPECT_LT(scene.speaker->animPosition.value.x, 0.0f);
    // The first half-second tick past 103.1, the end of the retreat's script.
    rig->run(scene, 103.5, 0.5);
    EXPECT_TRUE(scene.bCloseRequested);
    EXPECT_EQ(rig->game.audio->pMusic, theme);

    // The oracle scenes keep the route map's music and fade it at the end.
    StoryOracleBriefing briefing;
    // No music of its own means that activation leaves the current piece alone. The theme still
    // playing from the retreat above stands in for the route map's music, so this part depends on
    // the part before it.
    EXPECT_EQ(briefing.music, nullptr);
    briefing.onActivate(true);
    rig->run(briefing, 165.0, 0.5);
    EXPECT_EQ(rig->game.audio->pMusic, theme);
    // The audio lets go of the theme between 165.0 and 165.5, shortly before the script's end at
    // 166.1.
    rig->run(briefing, 165.5, 0.5);
    EXPECT_EQ(rig->game.audio->pMusic, nullptr);
}

// A peer without a resource service or application object (a bare engine
// that plays a game) plays the seven scenes through without pictures,
// shadows or sounds.
TEST(StoryScenesWithoutResources, PlayThroughOnAPeerThatDrawsNothing) {
    LogicalScreen screen(800, 480);
    // Factories again, so that only one scene exists at a time and each starts at its own time
    // zero.
    const std::function<StoryOverlay*()> makers[] = {
        [] { return new StoryIntroDinner(); },
        [] { return new StoryIntroBattleship(); },
        [] { return new StoryIntroFeathers(); },
        [] { return new StoryIntroCharge(); },
        [] { return new StoryHenterpriseRetreats(); },
        [] { return new StoryOracleBriefing(); },
        [] { return new StoryArtifactsDelivered(); },
        [] { return new StoryArrivalWaterPlanet(); },
        [] { return new StoryArtifactWaterPlanet(); },
        [] { return new StoryArrivalCavePlanet(); },
        [] { return new StoryArtifactCavePlanet(); },
        [] { return new StoryArrivalIcePlanet(); },
        [] { return new StoryArtifactIcePlanet(); },
        [] { return new StoryEarthReturn(); },
        [] { return new StoryDeviceAssembled(); },
        [] { return new StoryDeviceWorking(); },
        [] { return new StoryFinale(); },
        [] { return new StoryRematch(); },
    };
    for (const auto& make : makers) {
        std::unique_ptr<StoryOverlay> scene(make());
        // The entries carry no names, so a failure is told apart by the length of the scene's
        // timeline. The scene has to exist before the trace can read it.
        SCOPED_TRACE(testing::Message() << scene->timeline.length());
        // The limit keeps a scene that never asks to close from hanging the test: at half-second
        // steps it gives up after about 400 ticks. The briefing, which ends at 166.1, fits below
        // it.
        while (!scene->bCloseRequested && scene->time < 200.0) {
            // The tick is passed zeros, so the time that moves the scene on comes from the
            // screen's frame delta, which is set before each tick.
            screen.setFrameDelta(0.5);
            scene->tickContext(0.0, 0.0);
        }
        // Tells a real close from a loop ended by the time limit.
        EXPECT_TRUE(scene->bCloseRequested);
        // Closing alone would not prove much: the scene must also have said its lines, even though
        // nothing can be drawn or heard.
        EXPECT_FALSE(scene->linesSaid.empty());
    }
}
