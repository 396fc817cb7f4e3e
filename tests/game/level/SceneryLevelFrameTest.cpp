// The generated scenery levels drawn headless from the data set, as a peer
// shows them: the level camera at the middle of sections 0, 5 and 9, every
// layer at its parallax. Read back, saved as PNGs for review, and checked
// for their ground strips (floor, and in the cave the ceiling) or, in the
// earth's sky, its clouds. The backdrops behind a level (water tint, storm,
// sparks) belong to the game's background and are not part of these frames.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Global.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Camera.h"
#include "engine/language/Language.h"
#include "game/level/EditorCameraRailNode.h"
#include "game/level/EditorLevel.h"
#include "game/level/LevelFile.h"
#include "platform/WideText.h"
#include "support/DataSetResources.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/PngFile.h"

namespace {

const std::string SCENERY_FRAME_APP_DIR = OQA_APP_DIR;

struct SceneryFrameGlobal : Global {
    SceneryFrameGlobal() { GLOBAL = this; }
    ~SceneryFrameGlobal() override { GLOBAL = nullptr; }
    void createMainMenu() override {}

protected:
    ContextManager* createContextManager() override { return nullptr; }
};

// Pixels of the box (logical, y up) brighter than the black clear colour.
int sceneryLitPixels(const GraphicsScene::Snapshot& frame, int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; y += 2)
        for (int x = x0; x <= x1; x += 2) {
            const uint32_t c = frame.pixelAt(x, y);
            n += redOf(c) + greenOf(c) + blueOf(c) > 60 ? 1 : 0;
        }
    return n;
}

}  // namespace

TEST(SceneryLevelFrame, SectionsZeroFiveAndNine) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(SCENERY_FRAME_APP_DIR + "/QV5demo.dat.levels"));
    ScopedFontLanguage western(L"1252");
    GraphicsScene scene;
    scene.files.useWad(utf8ToWide(SCENERY_FRAME_APP_DIR + "/QV5demo.dat.levels"));
    scene.files.useWad(utf8ToWide(SCENERY_FRAME_APP_DIR + "/QV5demo.dat"));
    scene.files.bBypassWad = false;
    ResourceManager resources;
    OQA->pResourceManager = &resources;
    Language language;
    OQA->pLanguage = &language;
    language.setLanguage(0);
    SceneryFrameGlobal global;
    global.rootContainer = new OqaBase();
    loadDataSetResources();

    struct Frame {
        const wchar_t* file;
        const char* name;
        int section;
        // Lit pixels expected in the bottom band (the floor) and the top
        // band (a ceiling); -1: none asked. Clouds: anywhere.
        int floorAtLeast;
        int ceilingAtLeast;
        int anywhereAtLeast;
    };
    const Frame frames[] = {
        {L"./levels/water.lev", "water", 0, 400, -1, -1},  {L"./levels/water.lev", "water", 5, 400, -1, -1},
        {L"./levels/water.lev", "water", 9, 400, -1, -1},  {L"./levels/cave.lev", "cave", 0, 400, 150, -1},
        {L"./levels/cave.lev", "cave", 5, 400, 150, -1},   {L"./levels/cave.lev", "cave", 9, 400, 150, -1},
        {L"./levels/storm.lev", "storm", 0, 400, -1, -1},  {L"./levels/storm.lev", "storm", 5, 400, -1, -1},
        {L"./levels/storm.lev", "storm", 9, 400, -1, -1},  {L"./levels/earth.lev", "earth", 0, -1, -1, 400},
        {L"./levels/earth.lev", "earth", 5, -1, -1, 400},  {L"./levels/earth.lev", "earth", 9, 400, -1, -1},
    };
    for (const Frame& f : frames) {
        std::wstring reason;
        std::unique_ptr<EditorLevel> level(LevelFile::load(f.file, &reason));
        ASSERT_TRUE(level) << f.name << ": " << wideToUtf8(reason);
        // The middle of the section.
        const EditorCameraRailNode* start = level->findCameraRailNode(f.section);
        const EditorCameraRailNode* end = level->findCameraRailNode(f.section + 1);
        const Vector p = level->getCameraRailPosition((start->railDistance + end->railDistance) / 2.0f);
        level->setCameraPosition(p.x, p.y, level->pCamera->eye.z);
        level->tick(1.0, 1.0 / 60.0);

        scene.beginFrame(0xFF000000u);
        level->render();
        glFinish();
        std::vector<uint32_t> pixels(800 * 480);
        glReadPixels(0, 0, 800, 480, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        const std::string path = testOutputPath(std::string("scenery-") + f.name + "-" + std::to_string(f.section) + ".png");
        EXPECT_TRUE(writePng(path, 800, 480, pixels)) << path;
        const GraphicsScene::Snapshot frame = scene.snapshot();
        const std::string what = std::string(f.name) + " section " + std::to_string(f.section);
        if (f.floorAtLeast >= 0) {
            EXPECT_GE(sceneryLitPixels(frame, -399, 399, -239, -150), f.floorAtLeast) << what;
        }
        if (f.ceilingAtLeast >= 0) {
            EXPECT_GE(sceneryLitPixels(frame, -399, 399, 170, 239), f.ceilingAtLeast) << what;
        }
        if (f.anywhereAtLeast >= 0) {
            EXPECT_GE(sceneryLitPixels(frame, -399, 399, -239, 239), f.anywhereAtLeast) << what;
        }
    }
    delete global.rootContainer;
    global.rootContainer = nullptr;
    OQA->pLanguage = nullptr;
    OQA->pResourceManager = nullptr;
}
