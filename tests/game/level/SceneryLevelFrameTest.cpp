// The generated scenery levels drawn headless from the data set as a local
// game's client shows them: the planet's scenery set by the server as at a
// planet start (the level in the controller's scenery layers, the background
// in the planet's kind), the rail camera put in the middle of sections 0, 5
// and 9 and the game run a few seconds. Each frame is the controller's
// background, play field and foreground (the HUD and the ships left out),
// read back and saved as a PNG for review. The play field alone is checked
// for its ground strips (floor, and in the cave the ceiling) or, in the
// earth's sky, its clouds; the backdrops for what each planet adds: the
// sea darkening with depth, the storm's sky with its rain, the cave's
// black, the earth's sky sliding from night to the haze over the ground;
// and over the level the light of the water and of the storm and the
// earth's rising sparks while the camera is high.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/controller/GameController.h"
#include "game/controller/PlanetData.h"
#include "game/level/EditorCameraRailNode.h"
#include "game/level/EditorLevel.h"
#include "game/scenery/ContextBackground.h"
#include "game/vocabulary/PlayLayer.h"
#include "platform/ProgramRandom.h"
#include "platform/WideText.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"

namespace {

const FrameBox kSceneryWholeScreen{-400, -240, 400, 240};
const FrameBox kSceneryFloorBand{-400, -240, 400, -150};
const FrameBox kSceneryCeilingBand{-400, 170, 400, 240};
// The top and bottom six rows, where the backdrops are measured.
const FrameBox kSceneryTopRows{-400, 234, 400, 240};
const FrameBox kSceneryBottomRows{-400, -240, 400, -234};

struct SceneryRgb {
    int r, g, b;
};

// The controller's contexts behind the HUD, the ships hidden, into a frame
// cleared to the colour.
void drawSceneryContexts(HudFrameRig& f, uint32_t clear, bool background, bool playfield, bool foreground) {
    f.graphics->clearDevice(clear);
    f.graphics->resetWorldTransform();
    GameController* gc = f.gc();
    OqaBase* ships = gc->getLayer(LAYER_SHIPS);
    ships->bInactive = true;
    f.rig.onClient([&] {
        if (background) gc->getBackground()->render();
        if (playfield) gc->getPlayfieldBlender()->render();
        if (foreground) gc->getForeground()->render();
    });
    ships->bInactive = false;
    glFinish();
}

// The backdrops of the background hidden (true) or shown again: the sparks
// and the foreground's light are measured without them.
void hideSceneryBackdrops(GameController* gc, bool hidden) {
    ContextBackground* bg = gc->getBackground();
    for (Renderable* r : {bg->waterOverlay.get(), bg->stormLayer.get(), bg->stormFlashLayer.get(),
                          bg->earthBackdrop.get()}) {
        if (r) r->bHidden = hidden;
    }
}

// Pixels within 5 of the colour on every channel.
int sceneryNearPixels(const HudFrameRig& f, const FrameBox& box, SceneryRgb c) {
    return f.countPixels(box, [c](int r, int g, int b) {
        return std::abs(r - c.r) <= 5 && std::abs(g - c.g) <= 5 && std::abs(b - c.b) <= 5;
    });
}

// Pixels brighter than the black clear colour.
int sceneryLitPixels(const HudFrameRig& f, const FrameBox& box) {
    return f.countPixels(box, [](int r, int g, int b) { return r + g + b > 60; });
}

}  // namespace

TEST(SceneryLevelFrame, SectionsZeroFiveAndNineWithTheirBackdrops) {
    SKIP_WITHOUT_WINDOW();
    const std::string levels = std::string(OQA_APP_DIR) + "/QV5demo.dat.levels";
    ASSERT_TRUE(std::filesystem::exists(levels));

    struct Frame {
        int section;
        // Lit pixels of the play field alone in the bottom band (the floor),
        // the top band (a ceiling) and anywhere (clouds); -1: none asked.
        int floorAtLeast;
        int ceilingAtLeast;
        int anywhereAtLeast;
        // Pixels the foreground brightens by 6 or more.
        int lightAtLeast;
        int lightAtMost;
        // Spark-coloured pixels of the background alone, summed over 50 frames.
        int sparksAtLeast;
        int sparksAtMost;
        // The backdrop's colour along the screen's top and bottom rows (the
        // lightning's light left out).
        SceneryRgb top;
        SceneryRgb bottom;
        // Pale streak pixels of the backdrop, brighter than the storm's sky
        // anywhere: its rain; -1: none asked.
        int rainAtLeast;
        int rainAtMost;
    };
    struct Level {
        const char* name;
        int planet;
        int kind;
        Frame frames[3];
    };
    // The sea, tinted white at the surface (camera y 240) to mid-grey from
    // -1200 down, is light blue (106, 196, 240) at the top and navy (11, 42,
    // 90) at the bottom; the camera is at y 208, -639 and -1289 (tints 252,
    // 177, 128). The storm's sky: (27, 30, 42) at the top, (72, 76, 90) at the
    // bottom. The earth's sky, three screens high, shows its top third while
    // the camera is at 720 or above (728), its bottom third from -720 down
    // (-838), and at -156 the stretch from 0.406 to 0.739 of its height.
    const Level rows[] = {
        {"water",
         3,
         2,
         {{0, 1600, -1, -1, 40000, 200000, 0, 0, {104, 193, 236}, {10, 41, 88}, -1, -1},
          {5, 1600, -1, -1, 40000, 200000, 0, 0, {73, 136, 166}, {7, 29, 62}, -1, -1},
          {9, 1600, -1, -1, 40000, 200000, 0, 0, {53, 98, 120}, {5, 21, 45}, -1, -1}}},
        {"cave",
         5,
         3,
         {{0, 1600, 600, -1, 0, 0, 0, 0, {0, 0, 0}, {0, 0, 0}, -1, -1},
          {5, 1600, 600, -1, 0, 0, 0, 0, {0, 0, 0}, {0, 0, 0}, -1, -1},
          {9, 1600, 600, -1, 0, 0, 0, 0, {0, 0, 0}, {0, 0, 0}, -1, -1}}},
        {"storm",
         7,
         4,
         {{0, 1600, -1, -1, 100000, 250000, 0, 0, {27, 30, 42}, {72, 76, 90}, 3000, 12000},
          {5, 1600, -1, -1, 100000, 250000, 0, 0, {27, 30, 42}, {72, 76, 90}, 3000, 12000},
          {9, 1600, -1, -1, 100000, 250000, 0, 0, {27, 30, 42}, {72, 76, 90}, 3000, 12000}}},
        {"earth",
         10,
         5,
         {{0, -1, -1, 1600, 0, 0, 3000, 100000, {5, 11, 26}, {20, 53, 119}, -1, -1},
          {5, -1, -1, 1600, 0, 0, 3000, 100000, {30, 80, 152}, {107, 188, 255}, -1, -1},
          {9, 1600, -1, -1, 0, 0, 0, 0, {72, 171, 255}, {254, 217, 162}, -1, -1}}},
    };
    for (const Level& row : rows) {
        SCOPED_TRACE(row.name);
        seedProgramRandom(78);
        HudFrameRig f;
        f.files.useWad(utf8ToWide(levels));
        GameController* server = GameRig::controllerOf(f.rig.server);
        GameController* client = f.gc();
        ASSERT_NE(server, nullptr);
        ASSERT_NE(client, nullptr);
        // The planet's scenery as its start sets it.
        client->getSceneryLoader().choosePlanet(row.planet);
        f.rig.onServer([&] {
            server->setPlanet(row.planet);
            server->setSceneryPlanet();
        });
        f.rig.step(2);
        ASSERT_NE(client->getSceneryLoader().getLevel(), nullptr);
        ASSERT_EQ(client->getBackground()->sceneryKind, row.kind);

        for (const Frame& frame : row.frames) {
            const std::string what = std::string(row.name) + " section " + std::to_string(frame.section);
            SCOPED_TRACE(what);
            // The rail camera in the middle of the section, then 4.5 s of play:
            // the camera is still in the section.
            const EditorLevel* level = server->getSceneryLoader().getLevel();
            const EditorCameraRailNode* start = level->findCameraRailNode(frame.section);
            ASSERT_NE(start, nullptr);
            int32_t node = 0;
            for (BasicLink* link = level->cameraRailNodeList->firstChild; link && link != start; link = link->next)
                ++node;
            const float half = start->segmentLength / 2.0f;
            f.rig.onServer(
                [&] { server->getCameraRail().setPosition(node, half, start->railDistance + half, 0.0f, false); });
            f.rig.step(175);
            // The last second's sparks: each lives a fifth of a second or
            // so, a few at a time; pale blue streaks on the background.
            int sparks = 0;
            for (int i = 0; i < 50; ++i) {
                f.rig.step(1);
                hideSceneryBackdrops(client, true);
                drawSceneryContexts(f, 0xFF000000u, true, false, false);
                hideSceneryBackdrops(client, false);
                sparks += f.countPixels(kSceneryWholeScreen, [](int r, int, int b) { return b > 100 && b > r + 30; });
            }
            EXPECT_GE(sparks, frame.sparksAtLeast);
            EXPECT_LE(sparks, frame.sparksAtMost);
            const EditorCameraRailNode* after = level->findCameraRailNode(frame.section + 1);
            EXPECT_GT(client->getCameraRail().distance, start->railDistance + half);
            EXPECT_LT(client->getCameraRail().distance, after->railDistance);

            // The play field alone: the level's ground.
            drawSceneryContexts(f, 0xFF000000u, false, true, false);
            if (frame.floorAtLeast >= 0) {
                EXPECT_GE(sceneryLitPixels(f, kSceneryFloorBand), frame.floorAtLeast);
            }
            if (frame.ceilingAtLeast >= 0) {
                EXPECT_GE(sceneryLitPixels(f, kSceneryCeilingBand), frame.ceilingAtLeast);
            }
            if (frame.anywhereAtLeast >= 0) {
                EXPECT_GE(sceneryLitPixels(f, kSceneryWholeScreen), frame.anywhereAtLeast);
            }

            // The background alone over green: the cave's black and every
            // other kind's backdrop cover the whole screen.
            ContextBackground* bg = client->getBackground();
            if (bg->stormFlashLayer) bg->stormFlashLayer->bHidden = true;
            drawSceneryContexts(f, 0xFF00FF00u, true, false, false);
            const int green =
                f.countPixels(kSceneryWholeScreen, [](int r, int g, int b) { return r < 16 && g > 240 && b < 16; });
            EXPECT_EQ(green, 0);
            // Its colours at the top and bottom (a few sparks or streaks aside),
            // and the rain's pale streaks.
            EXPECT_GE(sceneryNearPixels(f, kSceneryTopRows, frame.top), 800 * 6 * 8 / 10);
            EXPECT_GE(sceneryNearPixels(f, kSceneryBottomRows, frame.bottom), 800 * 6 * 8 / 10);
            if (frame.rainAtLeast >= 0) {
                const int rain =
                    f.countPixels(kSceneryWholeScreen, [](int r, int g, int b) { return r + g + b > 300; });
                EXPECT_GE(rain, frame.rainAtLeast);
                EXPECT_LE(rain, frame.rainAtMost);
            }
            if (bg->stormFlashLayer) bg->stormFlashLayer->bHidden = false;

            // The whole frame, as the game shows it, saved.
            drawSceneryContexts(f, 0xFF000000u, true, true, true);
            const std::string png =
                testOutputPath("scenery-" + std::string(row.name) + "-" + std::to_string(frame.section) + ".png");
            EXPECT_TRUE(writePng(png, 800, 480, f.readFrame())) << png;

            // Without the backdrops, with and without the foreground: its light.
            hideSceneryBackdrops(client, true);
            drawSceneryContexts(f, 0xFF000000u, true, true, false);
            const std::vector<uint32_t> behind = f.readFrame();
            drawSceneryContexts(f, 0xFF000000u, true, true, true);
            const std::vector<uint32_t> whole = f.readFrame();
            hideSceneryBackdrops(client, false);
            int lighter = 0;
            for (size_t i = 0; i < whole.size(); ++i) {
                const uint32_t a = whole[i], b = behind[i];
                const int gain = int(redOf(a)) + int(greenOf(a)) + int(blueOf(a)) -
                                 (int(redOf(b)) + int(greenOf(b)) + int(blueOf(b)));
                lighter += gain >= 6 ? 1 : 0;
            }
            EXPECT_GE(lighter, frame.lightAtLeast);
            EXPECT_LE(lighter, frame.lightAtMost);
        }
    }
}
