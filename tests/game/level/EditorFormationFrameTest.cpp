// Headless frames of formations from the generated data set. While a level
// is edited: a grid's lattice preview (lines fading towards each neighbour,
// white knots) and the arrows of a glue and a path command; in the game
// nothing of them, unless the debug bit of the game's helpers is set. In
// the game: twelve chicks on their knots of a waving grid. Read back, saved
// as PNGs for review and checked where each piece stands.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FormationLevel.h"
#include "engine/core/DebugFlags.h"
#include "engine/core/Oqa.h"
#include "engine/gfx/Camera.h"
#include "game/controller/GameController.h"
#include "game/enemies/Chick.h"
#include "game/enemies/HelperGrid.h"
#include "game/level/ContextParallaxLayer.h"
#include "game/level/EditorBezierPath.h"
#include "game/level/EditorHelperGrid.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorNavGlueToGrid.h"
#include "game/level/EditorNavGotoBezier.h"
#include "platform/Color.h"
#include "support/EditorFrameScene.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PlacedObject.h"
#include "support/PngFile.h"
#include "support/ShipRig.h"
#include "support/SnapshotPixels.h"
#include "support/TestLevel.h"
#include "support/TriggerFirer.h"

namespace {

// The knots' white as the frame shows it (0xbf a channel).
bool isFormationWhite(uint32_t c) { return redOf(c) > 150 && greenOf(c) > 150 && blueOf(c) > 150; }
bool isFormationFaint(uint32_t c) { return redOf(c) + greenOf(c) + blueOf(c) > 30; }
bool isFormationGrey(uint32_t c) {
    return redOf(c) > 90 && redOf(c) < 180 && greenOf(c) > 90 && greenOf(c) < 180 && blueOf(c) > 90 && blueOf(c) < 180;
}
// ff00ff80: red 0x80, green 0xff, no blue.
bool isFormationLime(uint32_t c) { return greenOf(c) > 180 && redOf(c) > 60 && redOf(c) < 180 && blueOf(c) < 60; }

}  // namespace

TEST(EditorFormationFrame, LatticePreviewAndCommandArrowsWhileEditing) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(EditorFrameScene::dataSetPath())) << EditorFrameScene::dataSetPath();
    EditorFrameScene frame;

    auto editing = std::make_unique<EditingScope>();
    EditorLevel* level = editing->level;
    OqaBase* front = level->layers[EditorLevel::LAYER_FRONT].get();
    // Right: a 6 x 4 grid of 300 x 200 with a gentle wave, at (150, 0).
    auto* grid = placeObject<EditorHelperGrid>(front, Vector(150.0f, 0.0f, 0.0f));
    grid->knotsX = 6;
    grid->knotsY = 4;
    grid->gridWidth = 300.0f;
    grid->gridHeight = 200.0f;
    grid->postEffectWaveLocal_bEnable = true;
    grid->postEffectWaveLocal_amplitude = 8.0f;
    grid->onEdited();
    // Left: a glue command pointing at the grid, a path command at a path.
    auto* glue = placeObject<EditorNavGlueToGrid>(front, Vector(-250.0f, 150.0f, 0.0f));
    glue->pGrid.set(grid);
    auto* path = placeObject<EditorBezierPath>(front, Vector(-100.0f, -170.0f, 0.0f));
    path->addVertex(Vector(0.0f, 0.0f, 0.0f));
    path->addVertex(Vector(120.0f, 40.0f, 0.0f));
    path->onEdited();
    auto* move = placeObject<EditorNavGotoBezier>(front, Vector(-300.0f, -100.0f, 0.0f));
    move->pBezier.set(path);

    // Knots and the middles of a row line and of a column line.
    std::vector<Vector> knots;
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t c = 0; c < 6; ++c) knots.push_back(grid->evaluateKnot(c, r, nullptr));
    auto knotsLit = [&](const GraphicsScene::Snapshot& shot) {
        int lit = 0;
        for (const Vector& k : knots)
            lit +=
                countSnapshotPixels(shot, int(k.x) - 2, int(k.y) - 2, int(k.x) + 3, int(k.y) + 3, isFormationWhite) > 0;
        return lit;
    };
    const Vector rowMiddle = (knots[7] + knots[8]) * 0.5f;
    const Vector columnMiddle = (knots[7] + knots[13]) * 0.5f;

    frame.draw(level);
    EXPECT_TRUE(frame.save("game-level-editor-grid-frame.png"));
    const GraphicsScene::Snapshot shot = frame.scene.snapshot();
    EXPECT_EQ(knotsLit(shot), 24);
    EXPECT_GT(countSnapshotPixels(shot, int(rowMiddle.x) - 3, int(rowMiddle.y) - 3, int(rowMiddle.x) + 4,
                                  int(rowMiddle.y) + 4, isFormationFaint),
              2);
    EXPECT_GT(countSnapshotPixels(shot, int(columnMiddle.x) - 3, int(columnMiddle.y) - 3, int(columnMiddle.x) + 4,
                                  int(columnMiddle.y) + 4, isFormationFaint),
              2);
    // The glue command's grey arrow half-way to the grid, the path command's
    // lime one half-way to the path.
    EXPECT_GT(countSnapshotPixels(shot, -60, 65, -40, 85, isFormationGrey), 3);
    EXPECT_GT(countSnapshotPixels(shot, -210, -145, -190, -125, isFormationLime), 3);

    // In the game: neither lattice nor arrows.
    EditorLevel::theLevel = nullptr;
    frame.draw(level);
    const GraphicsScene::Snapshot game = frame.scene.snapshot();
    EXPECT_EQ(knotsLit(game), 0);
    EXPECT_EQ(countSnapshotPixels(game, -60, 65, -40, 85, isFormationGrey), 0);
    EXPECT_EQ(countSnapshotPixels(game, -210, -145, -190, -125, isFormationLime), 0);
    // With the game helpers' debug bit the lattice shows, the arrows do not.
    OQA->debugLevel = DEBUG_GAME_HELPERS;
    frame.draw(level);
    const GraphicsScene::Snapshot debug = frame.scene.snapshot();
    OQA->debugLevel = 0;
    EXPECT_EQ(knotsLit(debug), 24);
    EXPECT_EQ(countSnapshotPixels(debug, -60, 65, -40, 85, isFormationGrey), 0);
    EditorLevel::theLevel = editing->level;
    editing.reset();
}

TEST(EditorFormationFrame, ChicksOnTheirKnotsOfAWavingGrid) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(EditorFrameScene::dataSetPath()));
    ScopedFontLanguage western(L"1252");
    HudFrameRig f;
    GameRig& rig = f.rig;
    GameController* controllers[] = {GameRig::controllerOf(rig.server), GameRig::controllerOf(rig.client)};
    f.faceUpAtZoom();
    // Each peer holds the same level in memory.
    for (GameController* gc : controllers) {
        EnemyLevel built{makeTestLevel()};
        buildFormationLevel(built);
        gc->getSceneryLoader().setLevel(built.level);
    }
    rig.onServer([&] { TriggerFirer::fire(controllers[0], FORM_TRIGGER); });
    rig.step(160);
    ASSERT_TRUE(rig.inLockStep(true, false));
    auto* editorGrid = static_cast<A99Object*>(
        EditorLevel::findObjectByUID(controllers[1]->getSceneryLoader().getLevel()->miscList.get(), FORM_GRID));
    auto* grid = dynamic_cast<HelperGrid*>(editorGrid->runtime_getSpawnedObject(0));
    ASSERT_NE(grid, nullptr);
    std::vector<Vector> chicks;
    for (const auto& entry : rig.client->objectMap)
        if (auto* chick = dynamic_cast<Chick*>(entry.second)) chicks.push_back(chick->position);
    ASSERT_EQ(chicks.size(), 12u);

    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("game-level-formation-frame.png")));
    // Each chick shows where it stands, on its knot.
    for (const Vector& at : chicks) {
        const int x = int(at.x), y = int(at.y);
        EXPECT_GT(
            f.countPixels(FrameBox{x - 12, y - 12, x + 12, y + 12}, [](int r, int g, int b) { return r + g + b > 90; }),
            60)
            << x << ", " << y;
    }
}
