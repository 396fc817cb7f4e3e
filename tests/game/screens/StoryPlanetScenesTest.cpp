// The planet arrival and artifact scenes: each scene's lines, first action
// and length at 60 frames a second and at 0.5 s steps; the scenery of each
// planet (no sun on the ice planet); the last line of the cave and ice
// arrivals in the dive's frame; the ship at half scale after the dive and at
// full scale in the next scene; the short ice subtitle replaced by the next.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/OqaAudio.h"
#include "engine/audio/SoundStream.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"
#include "engine/language/StringIds.h"
#include "fx/ShakeCamera.h"
#include "game/effects/SunGlow.h"
#include "game/screens/CutsceneHeroShip.h"
#include "game/screens/StoryArrivalCavePlanet.h"
#include "game/screens/StoryArrivalIcePlanet.h"
#include "game/screens/StoryArrivalWaterPlanet.h"
#include "game/screens/StoryArtifactCavePlanet.h"
#include "game/screens/StoryArtifactIcePlanet.h"
#include "game/screens/StoryArtifactWaterPlanet.h"
#include "game/hud/AnimatedGlyph.h"
#include "game/hud/TextDisplay.h"
#include "menu/RingTransition.h"
#include "menu/Starfield.h"
#include "support/StoryRig.h"
#include "support/StoryScript.h"

namespace {

// 11 lines.
const ExpectedScript WATER_ARRIVAL{
    {
        {9.1, 'H', TEXT_CUTSCENEPLANETWATERARRIVE1, 2, true},
        {11.1, 'S', TEXT_CUTSCENEPLANETWATERARRIVE2, 3, false},
        {14.1, 'S', TEXT_CUTSCENEPLANETWATERARRIVE3, 6, false},
        {22.1, 'S', TEXT_CUTSCENEPLANETWATERARRIVE4, 5, false},
        {27.1, 'H', TEXT_CUTSCENEPLANETWATERARRIVE5, 4, true},
        {31.1, 'S', TEXT_CUTSCENEPLANETWATERARRIVE6, 4, false},
        {35.1, 'H', TEXT_CUTSCENEPLANETWATERARRIVE7, 3, true},
        {38.1, 'S', TEXT_CUTSCENEPLANETWATERARRIVE8, 6, false},
        {46.1, 'S', TEXT_CUTSCENEPLANETWATERARRIVE9, 4, false},
        {52.1, 'H', TEXT_CUTSCENEPLANETWATERARRIVE10, 4, true},
        {56.1, 'S', TEXT_CUTSCENEPLANETWATERARRIVE11, 3, false},
    },
    0.1,
    63.1,
};
// 9 lines.
const ExpectedScript WATER_ARTIFACT{
    {
        {1.1, 'H', TEXT_CUTSCENEPLANETWATERDONE1, 2, true},
        {3.1, 'S', TEXT_CUTSCENEPLANETWATERDONE2, 4, false},
        {7.1, 'H', TEXT_CUTSCENEPLANETWATERDONE3, 3, true},
        {10.1, 'S', TEXT_CUTSCENEPLANETWATERDONE4, 4, false},
        {14.1, 'S', TEXT_CUTSCENEPLANETWATERDONE5, 3, false},
        {17.1, 'H', TEXT_CUTSCENEPLANETWATERDONE6, 4, true},
        {21.1, 'S', TEXT_CUTSCENEPLANETWATERDONE7, 4, false},
        {25.1, 'H', TEXT_CUTSCENEPLANETWATERDONE8, 4, true},
        {29.1, 'S', TEXT_CUTSCENEPLANETWATERDONE9, 3, false},
    },
    1.1,
    36.1,
};
// 9 lines.
const ExpectedScript CAVE_ARRIVAL{
    {
        {9.1, 'H', TEXT_CUTSCENEPLANETCAVEARRIVE1, 3, false},
        {12.1, 'S', TEXT_CUTSCENEPLANETCAVEARRIVE2, 8, false},
        {20.1, 'S', TEXT_CUTSCENEPLANETCAVEARRIVE3, 8, false},
        {28.1, 'S', TEXT_CUTSCENEPLANETCAVEARRIVE4, 5, false},
        {36.1, 'S', TEXT_CUTSCENEPLANETCAVEARRIVE5, 3, false},
        {39.1, 'S', TEXT_CUTSCENEPLANETCAVEARRIVE6, 5, false},
        {45.1, 'H', TEXT_CUTSCENEPLANETCAVEARRIVE7, 5, false},
        {51.1, 'S', TEXT_CUTSCENEPLANETCAVEARRIVE8, 3, false},
        {54.1, 'S', TEXT_CUTSCENEPLANETCAVEARRIVE9, 3, false},
    },
    0.1,
    59.1,
};
// 9 lines.
const ExpectedScript CAVE_ARTIFACT{
    {
        {1.1, 'H', TEXT_CUTSCENEPLANETCAVEDONE1, 3, false},
        {4.1, 'S', TEXT_CUTSCENEPLANETCAVEDONE2, 3, false},
        {7.1, 'H', TEXT_CUTSCENEPLANETCAVEDONE3, 6, false},
        {13.1, 'H', TEXT_CUTSCENEPLANETCAVEDONE4, 3, false},
        {17.1, 'S', TEXT_CUTSCENEPLANETCAVEDONE5, 9, false},
        {29.1, 'H', TEXT_CUTSCENEPLANETCAVEDONE6, 3, false},
        {33.1, 'S', TEXT_CUTSCENEPLANETCAVEDONE7, 3, false},
        {36.1, 'H', TEXT_CUTSCENEPLANETCAVEDONE8, 4, false},
        {40.1, 'S', TEXT_CUTSCENEPLANETCAVEDONE9, 3, false},
    },
    1.1,
    47.1,
};
// 9 lines.
const ExpectedScript ICE_ARRIVAL{
    {
        {9.1, 'H', TEXT_CUTSCENEPLANETSTORMARRIVE1, 4, false},
        {13.1, 'S', TEXT_CUTSCENEPLANETSTORMARRIVE2, 4, false},
        {17.1, 'S', TEXT_CUTSCENEPLANETSTORMARRIVE3, 5, false},
        {21.1, 'S', TEXT_CUTSCENEPLANETSTORMARRIVE4, 7, false},
        {29.1, 'H', TEXT_CUTSCENEPLANETSTORMARRIVE5, 3, false},
        {32.1, 'S', TEXT_CUTSCENEPLANETSTORMARRIVE6, 7, false},
        {39.1, 'S', TEXT_CUTSCENEPLANETSTORMARRIVE7, 5, false},
        {45.1, 'H', TEXT_CUTSCENEPLANETSTORMARRIVE8, 4, false},
        {49.1, 'S', TEXT_CUTSCENEPLANETSTORMARRIVE9, 3, false},
    },
    0.1,
    54.1,
};
// 8 lines.
const ExpectedScript ICE_ARTIFACT{
    {
        {1.1, 'H', TEXT_CUTSCENEPLANETSTORMDONE1, 3, false},
        {5.1, 'S', TEXT_CUTSCENEPLANETSTORMDONE2, 3, false},
        {9.1, 'H', TEXT_CUTSCENEPLANETSTORMDONE3, 5, false},
        {15.1, 'S', TEXT_CUTSCENEPLANETSTORMDONE4, 3, false},
        {17.1, 'S', TEXT_CUTSCENEPLANETSTORMDONE5, 3, false},
        {21.1, 'S', TEXT_CUTSCENEPLANETSTORMDONE6, 5, false},
        {26.1, 'S', TEXT_CUTSCENEPLANETSTORMDONE7, 5, false},
        {31.1, 'H', TEXT_CUTSCENEPLANETSTORMDONE8, 4, false},
    },
    1.1,
    38.1,
};

}  // namespace

// One stage for the whole suite: building it is most of a test's time.
class StoryPlanetScenesTest : public testing::Test {
protected:
    // The stage is made once, before the first test, and shared by the rest. What one scene leaves
    // behind, such as the streaks' coverage or the playing music, is still there for the next, so
    // a test that depends on such state sets it first.
    static void SetUpTestSuite() { rig = new StoryRig(); }
    static void TearDownTestSuite() {
        delete rig;
        // Cleared so that no dangling pointer is left if the suite is set up again in the same
        // process, as happens when gtest repeats its tests.
        rig = nullptr;
    }
    static StoryRig* rig;
};
StoryRig* StoryPlanetScenesTest::rig = nullptr;

// Twelve runs: six scenes, each at two step lengths, every run on a newly made scene. The scripts
// above hold the expected times, so a changed cue in a scene needs the same change there.
TEST_F(StoryPlanetScenesTest, EachSceneRunsItsLinesAndClosesOnCue) {
    struct Case {
        const char* name;
        // A factory and not a ready scene, because each script is played twice and a scene that
        // has run to its end cannot start over. The declared return type lets each lambda return
        // its own class, converted to the base pointer.
        std::function<StoryOverlay*()> make;
        const ExpectedScript& script;
    };
    const Case cases[] = {
        {"water arrival", [] { return new StoryArrivalWaterPlanet(); }, WATER_ARRIVAL},
        {"water artifact", [] { return new StoryArtifactWaterPlanet(); }, WATER_ARTIFACT},
        {"cave arrival", [] { return new StoryArrivalCavePlanet(); }, CAVE_ARRIVAL},
        {"cave artifact", [] { return new StoryArtifactCavePlanet(); }, CAVE_ARTIFACT},
        {"ice arrival", [] { return new StoryArrivalIcePlanet(); }, ICE_ARRIVAL},
        {"ice artifact", [] { return new StoryArtifactIcePlanet(); }, ICE_ARTIFACT},
    };
    // At 0.5 s steps a frame rarely lands on a cue: 9.1 lies between the multiples 9.0 and 9.5.
    // The lines must therefore come in order even when a frame passes a cue by some tenths of a
    // second.
    for (const Case& c : cases)
        for (double step : {1.0 / 60.0, 0.5}) {
            SCOPED_TRACE(c.name);
            // Freed at the end of each pass, before the next scene is made, so in this test just
            // one scene at a time lives on the stage.
            std::unique_ptr<StoryOverlay> scene(c.make());
            expectScript(*rig, *scene, c.script, step);
        }
}

// Checks the starting pose only. Each scene gets a single frame of 0.02 s, well before its first
// action at 0.1 s for an arrival or 1.1 s for an artifact scene, so no flight or camera move has
// begun.
TEST_F(StoryPlanetScenesTest, EachPlanetHasItsSunPictureShipAndCamera) {
    struct Case {
        const char* name;
        // Owned by the case and deleted at the end of its loop pass. All six scenes are built with
        // the table, before the first one is run.
        StoryPlanetScene* scene;
        bool bSun;
        // Read only when bSun is set; the zeros in the ice rows are fillers and not positions.
        float sunX, sunY;
        const wchar_t* planet;
        float planetX, planetY;
        // The angle is in radians: 0 heads towards positive x, PI towards negative x. An arriving
        // ship starts at x -1200 or 1200 and heads for the middle at full thrust; a ship waiting
        // in orbit idles at 0.25.
        float shipX, shipY, shipAngle, thrust;
        // An arrival's camera starts on the ship's side, 400 units nearer the middle: -800 for a
        // ship at -1200, 800 for one at 1200.
        float cameraX;
        bool bMusic;
    };
    const Case cases[] = {
        {"water arrival", new StoryArrivalWaterPlanet(), true, -800, -240, L"planets:0", 200, 120, -1200, 50, 0, 1,
         -800, false},
        {"cave arrival", new StoryArrivalCavePlanet(), true, -600, 240, L"planets:1", -200, -120, 1200, -50, PI, 1, 800,
         false},
        {"ice arrival", new StoryArrivalIcePlanet(), false, 0, 0, L"planets:2", -200, 60, 1200, 50, PI, 1, 800, false},
        {"water artifact", new StoryArtifactWaterPlanet(), true, -800, -240, L"planets:0", 200, 120, 0, -60, 0, 0.25f,
         100, true},
        {"cave artifact", new StoryArtifactCavePlanet(), true, -600, 240, L"planets:1", -200, -120, 0, 60, PI, 0.25f,
         -100, true},
        {"ice artifact", new StoryArtifactIcePlanet(), false, 0, 0, L"planets:2", -200, 60, 0, -60, PI, 0.25f, -100,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoryPlanetScene& scene = *c.scene;
        rig->frame(scene, 0.02);
        // The starfield first, then the sun, then the planet, then the ship.
        EXPECT_NE(dynamic_cast<Starfield*>(scene.propLayer->firstChild), nullptr);
        const std::vector<SunGlow*> suns = storyChildren<SunGlow>(*scene.propLayer);
        // Must be an ASSERT: suns[0] is read below, and with an empty vector that would be out of
        // bounds.
        ASSERT_EQ(suns.size(), c.bSun ? 1u : 0u);
        if (c.bSun) {
            EXPECT_FLOAT_EQ(suns[0]->position.x, c.sunX);
            EXPECT_FLOAT_EQ(suns[0]->position.y, c.sunY);
            EXPECT_FLOAT_EQ(suns[0]->scale.x, 1.5f);
            EXPECT_EQ(suns[0]->corona.color, 0x800080ffu);
            EXPECT_FLOAT_EQ(suns[0]->corona.scale.x, 2.0f);
        }
        auto* ship = dynamic_cast<CutsceneHeroShip*>(scene.speaker);
        ASSERT_NE(ship, nullptr);
        // Together with the checks around it this fixes the whole layer: starfield first, ship
        // last, planet just before the ship, and a total that leaves room for one sun or none.
        EXPECT_EQ(scene.propLayer->lastChild, ship);
        // The planet just before the ship; four children in all, three without a sun.
        EXPECT_EQ(scene.propLayer->getChildCount(), c.bSun ? 4u : 3u);
        // Reached through the sibling link, so the cast tests both the planet's place in the order
        // and that it can carry a picture.
        auto* planet = dynamic_cast<Renderable*>(ship->prev);
        ASSERT_NE(planet, nullptr);
        EXPECT_EQ(planet->pSkin, rig->game.resources->find(c.planet, false));
        EXPECT_FLOAT_EQ(planet->position.x, c.planetX);
        EXPECT_FLOAT_EQ(planet->position.y, c.planetY);
        EXPECT_FLOAT_EQ(ship->position.x, c.shipX);
        EXPECT_FLOAT_EQ(ship->position.y, c.shipY);
        EXPECT_NEAR(ship->animAngle.value, c.shipAngle, 1e-6f);
        EXPECT_FLOAT_EQ(ship->animThrust.value, c.thrust);
        EXPECT_FLOAT_EQ(ship->animScale.value, 1.0f);
        EXPECT_FLOAT_EQ(scene.getCamera()->eye.x, c.cameraX);
        EXPECT_FLOAT_EQ(scene.getCamera()->eye.y, 0.0f);
        // The arrivals name no music of their own, which is why the dive test below has to start
        // the theme itself before it can watch it fade.
        EXPECT_EQ(scene.music, c.bMusic ? rig->game.resources->find(L"musicTheme", false) : nullptr);
        delete c.scene;
    }
}

// Follows one arrival through four stages: idle after the fly-in, the dive at D, the fade at D +
// 3, and the final pose at D + 4.5. The checks build on each other, since the scene's clock only
// runs forward.
TEST_F(StoryPlanetScenesTest, TheArrivalFliesInDivesWithItsLastLinesAndFades) {
    struct Case {
        const char* name;
        StoryPlanetScene* scene;
        // D lies 5 s before the length in the scene's script: 58.1 of 63.1 for water, 54.1 of 59.1
        // for cave, 49.1 of 54.1 for ice. Moving one means moving the other.
        double dive;
        float targetY, cameraX;
        // The dive ends at the planet's x but at y 0. The angles are an eighth of PI off the level
        // heading: PI/8 for water, PI + PI/8 for cave, PI - PI/8 for ice, each tilted the way the
        // ship has to climb or sink.
        float diveX, diveAngle;
        bool bLastLineAtDive;
    };
    const Case cases[] = {
        {"water", new StoryArrivalWaterPlanet(), 58.1, -60, 100, 200, 0.3926991f, false},
        {"cave", new StoryArrivalCavePlanet(), 54.1, 60, -100, -200, 3.5342917f, true},
        {"ice", new StoryArrivalIcePlanet(), 49.1, -60, -100, -200, 2.7488937f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoryPlanetScene& scene = *c.scene;
        // The case before ends with the coverage at 1, which would fail the check just before D +
        // 3.
        rig->streaks().targetCoverage = 0.0f;
        rig->game.audio->playMusic(dynamic_cast<SoundStream*>(rig->game.resources->find(L"musicTheme", false)));
        auto* ship = scene.speaker;
        // Flown in and idling at 10.1 s; the camera followed.
        rig->run(scene, 10.2, 0.1);
        EXPECT_NEAR(ship->position.x, 0.0f, 1e-3f);
        EXPECT_NEAR(ship->position.y, c.targetY, 1e-3f);
        EXPECT_NEAR(scene.getCamera()->eye.x, c.cameraX, 1e-3f);
        EXPECT_NEAR(ship->animThrust.value, 0.25f, 1e-6f);

        // The frame that reaches the dive: the ship leaves and, on the cave
        // and ice planets, the last line shows in the same frame.
        rig->run(scene, c.dive - 0.05, 0.05);
        // Counted 0.05 s before the dive, so the single 0.1 s frame that follows steps across it.
        // For cave that frame goes from 54.05 to 54.15 and passes both the dive and the ninth
        // line, cued at 54.1.
        const size_t lines = scene.linesSaid.size();
        // The target is read here and not the value: the target changes in the very frame that
        // orders the shrinking, while the value needs time to follow.
        EXPECT_FLOAT_EQ(ship->animScale.to, 1.0f);
        rig->frame(scene, 0.1);
        EXPECT_FLOAT_EQ(ship->animScale.to, 0.5f);
        EXPECT_FLOAT_EQ(ship->animThrust.to, 1.0f);
        EXPECT_EQ(scene.linesSaid.size(), lines + (c.bLastLineAtDive ? 1 : 0));
        // For water nothing fresh may show, although its last line, cued at 56.1 for 3 s, is still
        // up at 58.1. An old line on screen does not count as a new one.
        EXPECT_EQ(freshSubtitle(scene, 0.1) != nullptr, c.bLastLineAtDive);

        // Streaks and the music's fade at D + 3; at the dive's target and half scale.
        rig->run(scene, c.dive + 2.95, 0.05);
        EXPECT_FLOAT_EQ(rig->streaks().targetCoverage, 0.0f);
        EXPECT_NE(rig->game.audio->pMusic, nullptr);
        rig->run(scene, c.dive + 3.05, 0.05);
        EXPECT_FLOAT_EQ(rig->streaks().targetCoverage, 1.0f);
        EXPECT_EQ(rig->game.audio->pMusic, nullptr);
        rig->run(scene, c.dive + 4.5, 0.1);
        // D + 4.5 is half a second before the scene's length, so the pose is read while the scene
        // still runs but after the dive has finished.
        EXPECT_NEAR(ship->position.x, c.diveX, 1e-3f);
        EXPECT_NEAR(ship->position.y, 0.0f, 1e-3f);
        EXPECT_NEAR(ship->animAngle.value, c.diveAngle, 1e-5f);
        EXPECT_FLOAT_EQ(ship->animScale.value, 0.5f);
        delete c.scene;
    }
    // The next scene's ship is at full scale again.
    StoryArtifactCavePlanet next;
    rig->frame(next, 0.1);
    // The half scale belongs to the ship that dived, and each scene has its own. The y scale is
    // checked as well because x also depends on the heading.
    EXPECT_FLOAT_EQ(next.speaker->animScale.value, 1.0f);
    EXPECT_FLOAT_EQ(next.speaker->scale.y, 1.0f);
}

// Unlike the dive, the departure keeps the ship at full scale and sends it out to x 1200 or -1200,
// the way it was already heading.
TEST_F(StoryPlanetScenesTest, TheArtifactSceneFliesOffAtItsDeparture) {
    struct Case {
        const char* name;
        StoryPlanetScene* scene;
        // Again 5 s before the scene's length, such as 31.1 of 36.1 for water, so the last check
        // at + 4.5 still falls inside the scene.
        double departure;
        float targetX;
    };
    const Case cases[] = {{"water", new StoryArtifactWaterPlanet(), 31.1, 1200},
                          {"cave", new StoryArtifactCavePlanet(), 42.1, -1200},
                          {"ice", new StoryArtifactIcePlanet(), 33.1, -1200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoryPlanetScene& scene = *c.scene;
        auto* ship = scene.speaker;
        // Waiting in orbit until the departure, then off along y 0.
        rig->run(scene, c.departure - 0.1, 0.1);
        EXPECT_FLOAT_EQ(ship->position.x, 0.0f);
        // The orbit is at y -60 for water and ice but at 60 for cave; the absolute value covers
        // both.
        EXPECT_FLOAT_EQ(std::fabs(ship->position.y), 60.0f);
        EXPECT_FLOAT_EQ(ship->animThrust.value, 0.25f);
        rig->run(scene, c.departure + 4.5, 0.5);
        EXPECT_NEAR(ship->position.x, c.targetX, 1e-3f);
        EXPECT_NEAR(ship->position.y, 0.0f, 1e-3f);
        EXPECT_FLOAT_EQ(ship->animThrust.value, 1.0f);
        EXPECT_FLOAT_EQ(ship->animScale.value, 1.0f);
        delete c.scene;
    }
}

TEST_F(StoryPlanetScenesTest, AShortIceSubtitleIsReplacedByTheNextAfterTwoSeconds) {
    // The short line is cued at 15.1 s.
    StoryArtifactIcePlanet scene;
    rig->run(scene, 15.1, 0.05);
    // Kept only to compare addresses: the same first glyph at 17.05 shows that the line was not
    // rebuilt in between.
    const AnimatedGlyph* first = freshSubtitle(scene, 0.05);
    ASSERT_NE(first, nullptr);
    // Still shown just before 17.1 s, though it had a second left.
    rig->run(scene, 17.05, 0.05);
    EXPECT_EQ(scene.subtitle->firstChild, first);
    rig->run(scene, 17.1, 0.05);
    ASSERT_NE(freshSubtitle(scene, 0.05), nullptr);
    // Ties the fresh glyph to the fifth line; a new subtitle alone would not tell which line it
    // came from.
    EXPECT_EQ(scene.linesSaid.back()->stringID, TEXT_CUTSCENEPLANETSTORMDONE5);
}
