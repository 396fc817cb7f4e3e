// A level being edited, drawn headless from the generated data set: a rail
// trigger (inspected, so its red screen area shows) with its numbered
// arrows to a safe and a danger zone left of that area, each zone's circle
// around it; and paths, a strip, an offsetter and a terrain with their
// editing aids. Read back, saved as PNGs for review and checked where each
// piece stands.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Global.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Quad.h"
#include "engine/language/Language.h"
#include "game/editor/ContextEditor.h"
#include "game/level/ContextParallaxLayer.h"
#include "game/level/EditorBezierOffsetter.h"
#include "game/level/EditorBezierStrip.h"
#include "game/level/EditorCameraRailNode.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorRailSpawner.h"
#include "game/level/EditorTerrain.h"
#include "game/level/EditorZone.h"
#include "platform/WideText.h"
#include "support/DataSetResources.h"
#include "support/EditorPathKnots.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/PngFile.h"

namespace {

const std::string LEVEL_FRAME_APP_DIR = OQA_APP_DIR;

// An application object without screens.
struct LevelFrameGlobal : Global {
    LevelFrameGlobal() { GLOBAL = this; }
    ~LevelFrameGlobal() override { GLOBAL = nullptr; }
    void createMainMenu() override {}

protected:
    ContextManager* createContextManager() override { return nullptr; }
};

// The window, the English texts and the data set's pictures and fonts.
struct LevelFrameRig {
    GraphicsScene scene;
    ResourceManager resources;
    std::unique_ptr<OqaInput> input;
    Language language;
    LevelFrameGlobal global;

    LevelFrameRig() {
        scene.files.useWad(utf8ToWide(LEVEL_FRAME_APP_DIR + "/QV5demo.dat"));
        scene.files.bBypassWad = false;
        OQA->pResourceManager = &resources;
        input = std::make_unique<OqaInput>();
        OQA->pInput = input.get();
        OQA->pLanguage = &language;
        language.setLanguage(0);
        global.rootContainer = new OqaBase();
        loadDataSetResources();
    }
    ~LevelFrameRig() {
        delete global.rootContainer;
        global.rootContainer = nullptr;
        OQA->pLanguage = nullptr;
        OQA->pInput = nullptr;
        input.reset();
        OQA->pResourceManager = nullptr;
    }
    LevelFrameRig(const LevelFrameRig&) = delete;
    LevelFrameRig& operator=(const LevelFrameRig&) = delete;
};

// Pixels of the box (logical, y up) that pass the test.
template <class Test>
int levelPixelsIn(const GraphicsScene::Snapshot& frame, int x0, int x1, int y0, int y1, Test test) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) n += test(frame.pixelAt(x, y)) ? 1 : 0;
    return n;
}

bool isGreen(uint32_t c) { return greenOf(c) > 200 && redOf(c) < 60 && blueOf(c) < 60; }
bool isOrange(uint32_t c) { return redOf(c) > 200 && greenOf(c) > 90 && greenOf(c) < 170 && blueOf(c) < 60; }
bool isYellow(uint32_t c) { return redOf(c) > 200 && greenOf(c) > 200 && blueOf(c) < 60; }
bool isDark(uint32_t c) { return redOf(c) < 50 && greenOf(c) < 50 && blueOf(c) < 50; }

}  // namespace

TEST(LevelObjectsFrame, TriggerAreaArrowsAndZonesWhileEditing) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(LEVEL_FRAME_APP_DIR + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    LevelFrameRig rig;
    EditorLevel level;
    level.local_buildLevelStructure();
    // A rail along y = 0; the trigger fires at (100, 0), so its screen
    // area spans x -300 to 500 and y -240 to 240.
    for (float x : {-400.0f, 0.0f, 400.0f}) {
        auto* node = new EditorCameraRailNode();
        node->position = Vector(x, 0.0f, 0.0f);
        node->nodeType = x == -400.0f ? 2 : 1;
        node->updateVisuals();
        level.cameraRailNodeList->appendChild(node);
    }
    level.numberCameraRail();
    EditorLevel::theLevel = &level;
    auto* safe = new EditorZone();
    safe->position = Vector(-350.0f, 130.0f, 0.0f);
    safe->zoneRadius = 40.0f;
    safe->bIsSafeZone = true;
    auto* danger = new EditorZone();
    danger->position = Vector(-350.0f, -130.0f, 0.0f);
    danger->zoneRadius = 40.0f;
    auto* trigger = new EditorRailSpawner();
    trigger->position = Vector(-100.0f, 0.0f, 0.0f);
    trigger->railActivationLength = 500.0f;
    trigger->pSpawned[0].set(safe);
    trigger->pSpawned[3].set(danger);
    for (EditorObject* o : {static_cast<EditorObject*>(safe), static_cast<EditorObject*>(danger)}) {
        o->updateVisuals();
        level.miscList->appendChild(o);
    }
    trigger->updateVisuals();
    level.triggerList->appendChild(trigger);
    level.editObject(trigger);
    level.setCameraPosition(0.0f, 0.0f, level.pCamera->eye.z);
    level.tick(0.0, 0.0);

    rig.scene.beginFrame(0xFF000000u);
    level.render();
    glFinish();
    std::vector<uint32_t> pixels(800 * 480);
    glReadPixels(0, 0, 800, 480, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const std::string path = testOutputPath("level-trigger-zones.png");
    EXPECT_TRUE(writePng(path, 800, 480, pixels)) << path;
    const GraphicsScene::Snapshot frame = rig.scene.snapshot();
    EditorLevel::theLevel = nullptr;

    // The red screen area from x -300 on, nothing left of it.
    EXPECT_TRUE(sameColour(frame.pixelAt(350, 200), 0xFF000080u, 12));
    EXPECT_TRUE(sameColour(frame.pixelAt(-350, 200), 0xFF000000u, 12));
    EXPECT_TRUE(sameColour(frame.pixelAt(-295, -200), 0xFF000080u, 12));
    EXPECT_TRUE(sameColour(frame.pixelAt(-305, -200), 0xFF000000u, 12));
    // Left of the area: the green circle around the safe zone, the orange one around the danger zone.
    EXPECT_GT(levelPixelsIn(frame, -395, -305, 85, 175, isGreen), 60);
    EXPECT_EQ(levelPixelsIn(frame, -395, -305, 85, 175, isOrange), 0);
    EXPECT_GT(levelPixelsIn(frame, -395, -305, -175, -85, isOrange), 60);
    EXPECT_EQ(levelPixelsIn(frame, -395, -305, -175, -85, isGreen), 0);
    // Nothing of either circle at its centre.
    EXPECT_EQ(levelPixelsIn(frame, -360, -340, 120, 140, isGreen), 0);
    EXPECT_EQ(levelPixelsIn(frame, -360, -340, -140, -120, isOrange), 0);
    // The yellow arrows from the trigger: a quarter of the way out to each zone.
    EXPECT_GT(levelPixelsIn(frame, -168, -157, 27, 38, isYellow), 0);
    EXPECT_GT(levelPixelsIn(frame, -168, -157, -38, -27, isYellow), 0);
    // The slot numbers in black over the red area, at the arrows' midpoints.
    EXPECT_GT(levelPixelsIn(frame, -238, -212, 60, 90, isDark), 5);
    EXPECT_GT(levelPixelsIn(frame, -238, -212, -70, -40, isDark), 5);
    // Nothing dark between them.
    EXPECT_EQ(levelPixelsIn(frame, -238, -212, -5, 5, isDark), 0);
}

namespace {

bool isPathGreen(uint32_t c) { return greenOf(c) > 90 && redOf(c) < greenOf(c) && blueOf(c) < 60; }
bool isFaintGreen(uint32_t c) { return greenOf(c) > 25 && blueOf(c) < 40 && redOf(c) < greenOf(c); }
bool isLit(uint32_t c) { return redOf(c) + greenOf(c) + blueOf(c) > 60; }
bool isMarkerRed(uint32_t c) { return redOf(c) > 50 && greenOf(c) < 20 && blueOf(c) < 20; }
bool isWhite(uint32_t c) { return redOf(c) > 200 && greenOf(c) > 200 && blueOf(c) > 200; }

// Three vertices along x at the height y, from x0 to x0 + 300.
EditorBezierPath* levelFramePath(EditorLevel& level, float x0, float y, float bend) {
    auto* path = new EditorBezierPath();
    shapeEditorPath(path, {{{x0, y, 0}, {50, bend, 0}}, {{x0 + 150, y + bend, 0}, {50, 0, 0}},
                           {{x0 + 300, y, 0}, {50, -bend, 0}}});
    level.bezierList->appendChild(path);
    return path;
}

GraphicsScene::Snapshot levelFrameShot(LevelFrameRig& rig, EditorLevel& level, const char* name) {
    rig.scene.beginFrame(0xFF000000u);
    level.render();
    glFinish();
    std::vector<uint32_t> pixels(800 * 480);
    glReadPixels(0, 0, 800, 480, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const std::string path = testOutputPath(name);
    EXPECT_TRUE(writePng(path, 800, 480, pixels)) << path;
    return rig.scene.snapshot();
}

}  // namespace

TEST(LevelObjectsFrame, PathsStripOffsetterAndTerrainWhileEditing) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(LEVEL_FRAME_APP_DIR + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    LevelFrameRig rig;
    EditorLevel level;
    level.local_buildLevelStructure();
    EditorLevel::theLevel = &level;
    // Upper left: an arch, inspected, with the pointer under its middle.
    EditorBezierPath* arch = levelFramePath(level, -380, 120, 80);
    // Upper right: a swelling strip of underwater rock.
    auto* strip = new EditorBezierStrip();
    Quad* rock = dynamic_cast<Quad*>(rig.resources.find(L"underwaterRock:0", true));
    ASSERT_NE(rock, nullptr);
    shapeEditorPath(strip, {{{60, 150, 0}, {100, 0, 0}}, {{360, 150, 0}, {100, 0, 0}}});
    strip->pRefQuad = rock;
    strip->deformSegments = 24;
    strip->skinBulge = 1.0f;
    strip->skinThicknessScale = 80.0f / rock->size.height;
    level.layers[EditorLevel::LAYER_FRONT]->appendChild(strip);
    strip->netPostReplicate();
    strip->netPostReplicateLate();
    // Lower left: ten paths between two bounds.
    EditorBezierPath* low = levelFramePath(level, -380, -220, 30);
    EditorBezierPath* high = levelFramePath(level, -380, -60, 30);
    auto* offsetter = new EditorBezierOffsetter();
    offsetter->pBezier1.set(low);
    offsetter->pBezier2.set(high);
    level.bezierList->appendChild(offsetter);
    // Lower right: a terrain of 16 columns from x 100 to 340, its upper
    // edit range columns 4 to 8.
    auto* terrain = new EditorTerrain();
    terrain->position = Vector(220.0f, -150.0f, 0.0f);
    terrain->updateVisuals();
    terrain->local_resizeTerrain(16, 16);
    for (int32_t c = 0; c < 16; ++c) terrain->setHeights(c, 40.0f + 30.0f * std::sin(0.5f * float(c)), -60.0f);
    terrain->editRange[0][0] = 4;
    terrain->editRange[0][1] = 8;
    terrain->editRange[1][0] = 999999;
    terrain->editRange[1][1] = -1;
    level.terrainList->appendChild(terrain);

    level.editObject(arch);
    level.setCameraPosition(0.0f, 0.0f, level.pCamera->eye.z);
    level.tick(0.0, 0.0);
    level.pointerPos = Vector(-230.0f, 100.0f, 0.0f);
    const GraphicsScene::Snapshot frame = levelFrameShot(rig, level, "level-paths-strip-terrain.png");
    level.editObject(terrain);
    const GraphicsScene::Snapshot second = levelFrameShot(rig, level, "level-terrain-inspected.png");
    EditorLevel::theLevel = nullptr;

    // The arch's ends and tangent lines in green; the dashed curve in
    // random vivid colours over its top; the cross and its label near the pointer.
    EXPECT_GT(levelPixelsIn(frame, -390, -370, 110, 130, isPathGreen), 5);
    EXPECT_GT(levelPixelsIn(frame, -250, -210, 185, 210, isLit), 10);
    EXPECT_GT(levelPixelsIn(frame, -240, -140, 170, 230, isWhite), 0);
    // The strip: textured in the middle, thin at both ends.
    EXPECT_GT(levelPixelsIn(frame, 200, 220, 120, 180, isLit), 200);
    EXPECT_LT(levelPixelsIn(frame, 62, 66, 120, 180, isLit), levelPixelsIn(frame, 208, 212, 120, 180, isLit));
    // Between the offsetter's bounds the faint preview paths.
    EXPECT_GT(levelPixelsIn(frame, -240, -220, -180, -80, isFaintGreen), 8);
    // The terrain's outline; markers only once it is inspected, red in its range.
    EXPECT_GT(levelPixelsIn(frame, 100, 340, -215, -205, isLit), 100);
    EXPECT_EQ(levelPixelsIn(frame, 100, 340, -140, -50, isMarkerRed), 0);
    EXPECT_GT(levelPixelsIn(second, 150, 240, -150, -70, isMarkerRed), 20);
    EXPECT_EQ(levelPixelsIn(second, 260, 345, -150, -40, isMarkerRed), 0);
}
