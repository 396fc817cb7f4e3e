// The generated scenery levels in a local game drawn headless from the data
// set: on both peers the planet's level loaded from the levels archive, the camera
// put at each trigger of a middle section as it fires, then rolling on for
// a few seconds; and each level's boss brought in section 9 over its
// scenery. Saved as PNGs for review; both peers hold the same enemies.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/controller/GameController.h"
#include "game/level/EditorCameraRailNode.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorRailSpawner.h"
#include "platform/WideText.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"
#include "support/TriggerFirer.h"

namespace {

const std::string CAST_FRAME_APP_DIR = OQA_APP_DIR;

struct CastFrameRow {
    int32_t planet;
    const char* name;
    int32_t section;
    // Triggers of the section fired, in rail order (-1: all of them).
    int32_t triggers;
    // Seconds the camera rolls on after the last one.
    int frames;
};

// The camera on the controller's level at that rail distance, at the speed
// of its node.
void castFramePlace(GameController* gc, float distance) {
    int32_t index = 0;
    for (BasicLink* link = gc->getSceneryLoader().getLevel()->cameraRailNodeList->firstChild; link;
         link = link->next, ++index) {
        auto* node = static_cast<EditorCameraRailNode*>(link);
        if (distance >= node->railDistance && distance < node->railDistance + node->segmentLength) {
            gc->getCameraRail().local_setPosition(index, distance - node->railDistance, distance, node->cameraSpeed,
                                                  false);
            return;
        }
    }
}

std::vector<EditorRailSpawner*> castFrameTriggers(EditorLevel* level, int32_t section) {
    std::vector<EditorRailSpawner*> out;
    const float start = level->findCameraRailNode(section)->railDistance;
    const float end = level->findCameraRailNode(section + 1)->railDistance;
    for (BasicLink* link = level->triggerList->firstChild; link; link = link->next) {
        auto* trigger = static_cast<EditorRailSpawner*>(link);
        if (trigger->railActivationLength >= start && trigger->railActivationLength < end) out.push_back(trigger);
    }
    std::sort(out.begin(), out.end(), [](const EditorRailSpawner* a, const EditorRailSpawner* b) {
        return a->railActivationLength < b->railActivationLength;
    });
    return out;
}

int castFrameEnemies(GameController* gc) {
    OqaBase* layer = gc->getLayer(LAYER_ENEMIES);
    return layer ? static_cast<int>(layer->getChildCount()) : 0;
}

}  // namespace

TEST(SceneryCastFrame, MiddleSectionsAndBossesOverTheirScenery) {
    SKIP_WITHOUT_WINDOW();
    const std::string levels = CAST_FRAME_APP_DIR + "/QV5demo.dat.levels";
    ASSERT_TRUE(std::filesystem::exists(levels));
    const CastFrameRow rows[] = {
        {3, "water", 4, 3, 150}, {5, "cave", 4, 4, 150}, {7, "storm", 5, 3, 150}, {10, "earth", 7, -1, 150},
        {3, "water", 9, 1, 250}, {5, "cave", 9, 1, 250}, {7, "storm", 9, 1, 250}, {10, "earth", 9, 1, 250},
    };
    for (const CastFrameRow& row : rows) {
        ScopedFontLanguage western(L"1252");
        HudFrameRig f;
        f.files.useWad(utf8ToWide(levels));
        GameRig& rig = f.rig;
        GameController* controllers[] = {GameRig::controllerOf(rig.server), GameRig::controllerOf(rig.client)};
        f.faceUpAtZoom();
        // The planet's level loaded on every peer, its layers in the play field.
        for (GameController* gc : controllers) gc->getSceneryLoader().choosePlanet(row.planet);
        rig.onServer([&] { controllers[0]->loadPlanetScenery(); });
        rig.step(2);
        for (GameController* gc : controllers) ASSERT_NE(gc->getSceneryLoader().getLevel(), nullptr) << row.name;
        const std::vector<EditorRailSpawner*> triggers =
            castFrameTriggers(controllers[0]->getSceneryLoader().getLevel(), row.section);
        const int32_t fired = row.triggers < 0 ? static_cast<int32_t>(triggers.size()) : row.triggers;
        ASSERT_GE(static_cast<int32_t>(triggers.size()), fired) << row.name;
        for (int32_t t = 0; t < fired; ++t) {
            // The level's camera follows in the next frame; then the trigger fires.
            for (GameController* gc : controllers) castFramePlace(gc, triggers[t]->railActivationLength);
            rig.step(1);
            const int32_t uid = triggers[t]->editorObjectUID;
            rig.onServer([&] { TriggerFirer::fire(controllers[0], uid); });
            rig.step(t + 1 < fired ? 60 : row.frames);
        }
        const std::string what = std::string(row.name) + " section " + std::to_string(row.section);
        EXPECT_GE(castFrameEnemies(controllers[1]), 1) << what;
        EXPECT_EQ(castFrameEnemies(controllers[0]), castFrameEnemies(controllers[1])) << what;
        f.draw();
        const std::string png = testOutputPath("scenery-cast-" + std::string(row.name) + "-" +
                                               std::to_string(row.section) + ".png");
        EXPECT_TRUE(f.save(png)) << png;
        // Something drawn over much of the frame.
        EXPECT_GT(f.countPixels(FrameBox{-400, -240, 400, 240}, [](int r, int g, int b) { return r + g + b > 90; }),
                  4000)
            << what;
    }
}
